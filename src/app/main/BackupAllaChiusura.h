#pragma once

#include "BackupAutomatico.h"

class TMainForm;

/// The program's automatic backups: made when it closes, if one is due, into
/// the backup folder of LUMA.ini (or beside the database), and told on the
/// main window's status bar.
namespace BackupAllaChiusura {

/// The automatic backups of this program folder's database.
BackupAutomatico PerIlProgramma(const ParametriConnessione& parametri, const QString& cartellaProgramma);

/// Shows on the status bar when the newest verified copy was made, in red
/// when there is none younger than a week.
void MostraUltimo(TMainForm& finestra, const BackupAutomatico& automatico);

/// Makes the copy when one is due, showing that it is at work; a failure is
/// shown and written to the day's log, never passed over.
void Esegui(BackupAutomatico& automatico);

} // namespace BackupAllaChiusura

/*
 * Connects the automatic backup to the main window. The backup object is built from the connection
 * parameters and the backup folder that LUMA.ini names for the database. Its newest copy is shown
 * on the status bar at start, and Esegui runs at close. Nothing is shown when no copy is due, and
 * only a Fallito outcome reaches the log and a message box.
 */
#include "BackupAllaChiusura.h"

#include "ErroreSql.h"
#include "LumaIni.h"
#include "Messaggio.h"
#include "TMainForm.h"

#include <QApplication>
#include <QLabel>

namespace BackupAllaChiusura {

BackupAutomatico PerIlProgramma(const ParametriConnessione& parametri, const QString& cartellaProgramma) {
    return BackupAutomatico(parametri, LumaIni(cartellaProgramma).cartellaBackup(parametri.percorsoDB));
}

void MostraUltimo(TMainForm& finestra, const BackupAutomatico& automatico) {
    finestra.mostraStatoBackup(automatico.descrizioneUltimo(), automatico.daSegnalare());
}

void Esegui(BackupAutomatico& automatico) {
    const int giorni = BackupAutomatico::GiorniImpostati();
    if (!automatico.scaduto(giorni))
        return;
    QLabel avviso(QStringLiteral("Backup automatico del database in corso: attendere ....."));
    avviso.setWindowTitle(QStringLiteral("Donatori"));
    avviso.setMargin(24);
    avviso.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each line the copy reports lets Qt repaint the notice. User input is left queued, so the
    // operator cannot act on windows while the copy runs.
    automatico.suRiga = [](const QString&) { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    QString file;
    QString errore;
    const BackupAutomatico::Esito esito = automatico.Esegui(giorni, &file, &errore);
    QApplication::restoreOverrideCursor();
    avviso.hide();
    if (esito != BackupAutomatico::Esito::Fallito)
        return;
    RegistraNelLog(QStringLiteral("Backup automatico non riuscito: ") + errore);
    Messaggio(QStringLiteral("Backup automatico del database NON riuscito:\n%1").arg(errore), QStringLiteral("Donatori"),
              Pulsanti::Ok, Icona::Errore);
}

} // namespace BackupAllaChiusura

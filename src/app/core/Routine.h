#pragma once

#include <QString>

class QSqlTableModel;

/// The decimal text of the number left-padded with "0" to the width; a longer
/// number is returned as it is.
QString ZeriIniziali(qint64 numero, int larghezza);

/// Deletes every plain file directly in the folder; sub-folders stay, and a
/// file that cannot be deleted is skipped. Returns how many were deleted.
int SvuotaCartella(const QString& cartella);

/// Saves the pending changes of the table, if any. Returns false when the
/// save is refused; the changes then stay pending.
bool SalvaSeModifica(QSqlTableModel* tabella);

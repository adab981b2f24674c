#pragma once

#include <QSqlError>
#include <QString>

/// The message of a failed statement for the operator: an Italian sentence
/// for what the operator can act on (another workstation changed the same
/// data, a value too long for its field, the connection lost), with the
/// engine's own text written to the error log; otherwise the engine's own
/// message without the driver's generic prefix.
QString TestoErrore(const QSqlError& errore);

/// The same for a write on a donor or his donations: a conflict with another
/// workstation names the donor.
QString TestoErroreDonatore(const QSqlError& errore);

/// True when the error says the connection to the database is gone.
bool ConnessionePersa(const QSqlError& errore);

/// Appends a line to today's error log ("Logs/<yyyyMMdd>_Errori.log" under
/// the current folder); a log that cannot be written is not an error.
void RegistraNelLog(const QString& testo);

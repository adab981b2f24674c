#pragma once

#include "ServiziDatabase.h"

#include <QSqlDatabase>
#include <QString>

/// Whether a restored copy may take the place of the database: it holds a
/// schema level of at least livelloMinimo (none asked for at 0: the copy of
/// a database older than the levels) and, table by table, exactly the rows
/// that the restore read from the backup. False with the first difference
/// found.
[[nodiscard]] bool VerificaRipristino(QSqlDatabase copia, const ServiziDatabase::RigheRipristinate& righe,
                                      QString* errore, int livelloMinimo = 1);

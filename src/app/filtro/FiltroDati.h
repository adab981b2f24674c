#pragma once

#include "CriterioFiltro.h"

#include <QList>
#include <QMap>
#include <QString>

class QSqlDriver;
class QSqlRecord;

/// Turns the filter dialog's criteria into the condition a table is
/// filtered by. A table filter is SQL text, so every typed value is first
/// converted to its field's type and then written by the database driver
/// as a literal (quotes doubled, dates in the engine's form); field names
/// come from the table's own record.
class FiltroDati {
public:
    /// The condition for the criteria over the fields, empty criteria
    /// skipped. False, with the reason in errore, when a value does not fit
    /// its field (a letter in a number, a date that is not a date).
    /// calcolati: text fields the table does not hold, by name, with the SQL
    /// expression that computes them from a row.
    static bool condizione(const QSqlRecord& campi, const QList<CriterioFiltro>& criteri,
                           const QSqlDriver* driver, QString* condizione, QString* errore,
                           const QMap<QString, QString>& calcolati = {});

    /// Both conditions together; either may be empty.
    static QString unisci(const QString& prima, const QString& seconda);
};

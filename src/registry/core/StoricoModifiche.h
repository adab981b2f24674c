#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

/// The history of changes: a trigger on each table that holds a person's
/// data writes, in the same transaction as the change, one TB_STORICO row
/// per changed column with the operator and workstation the connection
/// declared (ContestoOperatore). The triggers are made from the tables'
/// columns as the database holds them, so a step that adds a column makes
/// them again and the new column is followed too.
namespace StoricoModifiche {

/// A table followed by the history.
struct TabellaSeguita {
    QString nome;
    QStringList chiavi;     ///< the columns that name a row
    bool haTessera = false; ///< ITESSERA names the donor the row belongs to
    QStringList escluse;    ///< counters the engine derives from other rows
    QStringList riservate;  ///< recorded as changed, never with their value
};

/// Every table the history follows.
const QList<TabellaSeguita>& TabelleSeguite();

/// Name of the trigger that follows the table.
QString NomeTrigger(const QString& tabella);

/// True when the database has the history (TB_STORICO).
bool Presente(QSqlDatabase db);

/// Makes (again) the history triggers of every followed table and the guard
/// that keeps TB_STORICO append-only, in the caller's transaction.
bool CreaTrigger(QSqlDatabase db, QString* errore);

/// True when every followed table has its trigger as CreaTrigger would make
/// it now, and the guard is there.
bool TriggerAggiornati(QSqlDatabase db);

/// Switches the history triggers on or off for every connection (each
/// statement commits). Only for filling a database that holds nobody real
/// yet (the demo) and for measuring what the history costs.
bool Attiva(QSqlDatabase db, bool attivo, QString* errore);

} // namespace StoricoModifiche

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

/// SQL scripts in the isql style: statements end with the terminator, ";"
/// at first, changed with "SET TERM x y" so procedural bodies can hold ";";
/// lines starting with "--" are comments.
namespace ScriptSql {

/// Splits a script into its statements, terminators removed.
QStringList dividi(const QString& testo);

/// Runs every statement, each committed on its own (later statements use what
/// earlier ones created). Stops at the first failure and describes it.
[[nodiscard]] bool esegui(QSqlDatabase db, const QStringList& istruzioni, QString* errore);

/// Reads a script from a file or a Qt resource.
QString leggi(const QString& percorso);

} // namespace ScriptSql

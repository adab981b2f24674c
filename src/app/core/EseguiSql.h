#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

/// Runs one statement in a transaction of its own and commits it, reporting
/// an error raised by either. The driver's own autocommit ignores a failed
/// commit, and the engine raises many DDL errors (a duplicate key found while
/// building an index, say) only at commit time.
///
/// With no values the text is sent as it is, so procedural bodies keep their
/// ":variables", in a transaction of its own; with values it is prepared, the
/// values bound in order, and committed with the session's transaction.
bool EseguiEConferma(QSqlDatabase db, const QString& sql, const QVariantList& valori = {},
                     QString* errore = nullptr);

/// Runs the statements, sent as they are, in one transaction of their own on
/// the session's attachment and commits it: all take effect or none, also
/// when the engine refuses the work only at commit time (the driver's own
/// transaction would stay open then). primaDi, when given, is called with the
/// index of each statement before it runs.
[[nodiscard]] bool EseguiInTransazionePropria(QSqlDatabase db, const QStringList& istruzioni,
                                              const std::function<void(int indice)>& primaDi,
                                              QString* errore);

/// Runs one statement with its values bound in order, in the session's
/// current transaction; on failure gives the engine's text.
[[nodiscard]] bool EseguiConValori(QSqlDatabase db, const QString& sql, const QVariantList& valori,
                                   QString* errore);

/// Runs one statement sent as it is, not prepared, in the session's current
/// transaction: procedural bodies keep their ":variables", which preparing
/// would take for placeholders. On failure gives the engine's text.
[[nodiscard]] bool EseguiTesto(QSqlDatabase db, const QString& sql, QString* errore);

/// One statement of a unit of work, with its values in order.
struct IstruzioneSql {
    QString sql;
    QVariantList valori;
};

/// Runs the statements in one transaction: all of them take effect or none.
[[nodiscard]] bool EseguiTutteONessuna(QSqlDatabase db, const QList<IstruzioneSql>& istruzioni,
                                       QString* errore);

/*
 * Marks the current transaction so that the TB_DONAZIONI counter triggers skip it, using
 * Firebird's transaction-scoped context variables.
 */
#include "ContatoriDonazioni.h"

#include "ErroreSql.h"

#include <QSqlQuery>

namespace ContatoriDonazioni {

bool Sospendi(QSqlDatabase db, QString* errore) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', ?, '1') FROM RDB$DATABASE"));
    q.addBindValue(kContesto);
    if (q.exec() && q.next())
        return true;
    // errore may be null.
    if (errore)
        *errore = TestoErrore(q.lastError());
    return false;
}

} // namespace ContatoriDonazioni

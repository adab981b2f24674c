/*
 * Keeps the process's operator in a function-local string and sends it, with the host name, to
 * each connection as two USER_SESSION context variables in one query.
 */
#include "ContestoOperatore.h"

#include "ErroreSql.h"

#include <QSqlQuery>
#include <QSysInfo>
#include <QVariant>

namespace ContestoOperatore {

namespace {
QString& operatoreProcesso() {
    static QString operatore;
    return operatore;
}
} // namespace

void Imposta(const QString& operatore) {
    // Stored trimmed, so a name made only of spaces means nobody.
    operatoreProcesso() = operatore.trimmed();
}

QString Operatore() {
    return operatoreProcesso();
}

QString Postazione() {
    return QSysInfo::machineHostName();
}

bool Applica(QSqlDatabase db, QString* errore) {
    // An empty operator clears the variable: a logout must not leave the
    // previous operator signing what follows.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', ?, ?), "
                             "RDB$SET_CONTEXT('USER_SESSION', ?, ?) FROM RDB$DATABASE"));
    const QString operatore = Operatore();
    q.addBindValue(QString::fromLatin1(kOperatore));
    // A null QVariant typed as QString binds SQL NULL, which clears the variable.
    q.addBindValue(operatore.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(operatore));
    q.addBindValue(QString::fromLatin1(kPostazione));
    q.addBindValue(Postazione());
    // The query returns one row from RDB$DATABASE; fetching that row confirms the calls ran.
    if (q.exec() && q.next())
        return true;
    if (errore)
        *errore = TestoErrore(q.lastError());
    return false;
}

} // namespace ContestoOperatore

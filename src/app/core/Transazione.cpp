/*
 * Nested Transazione objects on one connection share a single database transaction through a
 * per-connection count of open units. The first unit begins the real transaction, and each later
 * unit sets a savepoint named after its depth. conferma or the destructor lowers the count again,
 * so units must end in reverse order of creation.
 */
#include "Transazione.h"

#include <QHash>
#include <QSqlQuery>

namespace {
// Open units per connection name: the program runs on one thread.
QHash<QString, int>& profondita() {
    // Keyed by connection name, so units on different connections never see each other's depth.
    static QHash<QString, int> livelli;
    return livelli;
}
} // namespace

Transazione::Transazione(QSqlDatabase db) : m_db(db) {
    // operator[] starts a new connection name at 0. Example: an outer unit at depth 0 opens the
    // transaction, and a unit made inside it at depth 1 sets savepoint LUMA_UNITA_1.
    int& livello = profondita()[m_db.connectionName()];
    if (livello == 0) {
        m_attiva = m_db.transaction();
    } else {
        m_puntoSalvataggio = QStringLiteral("LUMA_UNITA_%1").arg(livello);
        m_attiva = eseguiSuPunto(QStringLiteral("SAVEPOINT %1"));
    }
    // Counted only when the start succeeded, so a failed unit leaves the depth as it found it.
    if (m_attiva)
        ++livello;
}

Transazione::~Transazione() {
    if (m_attiva)
        annulla();
}

bool Transazione::eseguiSuPunto(const QString& comando) {
    QSqlQuery q(m_db);
    if (q.exec(comando.arg(m_puntoSalvataggio)))
        return true;
    m_errore = q.lastError();
    return false;
}

void Transazione::annulla() {
    m_attiva = false;
    --profondita()[m_db.connectionName()];
    if (m_puntoSalvataggio.isEmpty())
        m_db.rollback();
    else
        eseguiSuPunto(QStringLiteral("ROLLBACK TO SAVEPOINT %1"));
}

bool Transazione::conferma() {
    if (!m_attiva)
        return false;
    if (!m_puntoSalvataggio.isEmpty()) {
        m_attiva = false;
        --profondita()[m_db.connectionName()];
        return eseguiSuPunto(QStringLiteral("RELEASE SAVEPOINT %1 ONLY"));
    }
    m_attiva = false;
    --profondita()[m_db.connectionName()];
    if (m_db.commit())
        return true;
    m_db.rollback();
    return false;
}

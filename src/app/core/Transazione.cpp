#include "Transazione.h"

#include <QSqlError>

Transazione::Transazione(QSqlDatabase db) : m_db(db) {
    m_attiva = m_db.transaction();
}

Transazione::~Transazione() {
    if (m_attiva)
        m_db.rollback();
}

bool Transazione::conferma() {
    if (!m_attiva)
        return false;
    m_attiva = false;
    if (m_db.commit())
        return true;
    m_db.rollback();
    return false;
}

#pragma once

#include <QSqlDatabase>
#include <QSqlError>

/// One unit of work: begun on construction, rolled back on destruction
/// unless conferma() committed it. Statements run between the two either all
/// take effect or none does.
class Transazione {
public:
    explicit Transazione(QSqlDatabase db);
    ~Transazione();
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;

    /// False when the transaction could not even start.
    bool attiva() const { return m_attiva; }
    /// Commits; false (and the work rolled back) when the commit fails.
    bool conferma();
    QSqlError errore() const { return m_db.lastError(); }

private:
    QSqlDatabase m_db;
    bool m_attiva = false;
};

#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

/// One unit of work: begun on construction, rolled back on destruction
/// unless conferma() committed it. Statements run between the two either all
/// take effect or none does.
///
/// A unit begun while another is open on the same connection becomes part of
/// it, under a savepoint: its conferma() keeps the work for the outer unit to
/// commit, its rollback undoes only its own statements.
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
    QSqlError errore() const { return m_errore.isValid() ? m_errore : m_db.lastError(); }

private:
    bool eseguiSuPunto(const QString& comando);
    void annulla();

    QSqlDatabase m_db;
    bool m_attiva = false;
    QString m_puntoSalvataggio; ///< empty for the outermost unit
    QSqlError m_errore;
};

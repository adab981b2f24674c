#pragma once

#include <QSqlDatabase>
#include <QString>

/// Makes sure one upgrade at a time runs against a database, from any
/// workstation. The holder keeps, on an attachment of its own, a transaction
/// that has written the TB_SYSSQL row 0 and never commits it: a second
/// runner writing the same key is refused until the first one ends, and a
/// runner that dies takes its transaction, and so the lock, with it. Nothing
/// is ever left in the table.
class BloccoAggiornamento {
public:
    explicit BloccoAggiornamento(QSqlDatabase db);
    ~BloccoAggiornamento();
    BloccoAggiornamento(const BloccoAggiornamento&) = delete;
    BloccoAggiornamento& operator=(const BloccoAggiornamento&) = delete;

    enum class Esito {
        Preso,         ///< this runner holds the lock
        Occupato,      ///< another runner holds it: wait and try again
        NonDisponibile ///< no lock can be had here (no TB_SYSSQL yet): go on without
    };

    /// One attempt, without waiting.
    Esito prova();
    QString errore() const { return m_errore; }

private:
    void rilascia();

    QString m_nomeConnessione;
    QSqlDatabase m_db;
    void* m_transazione = nullptr;
    QString m_errore;
};

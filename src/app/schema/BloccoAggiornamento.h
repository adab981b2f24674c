#pragma once

#include <QSqlDatabase>
#include <QString>

/// Makes sure one upgrade at a time runs against a database, from any
/// workstation. The holder writes and commits the TB_SYSSQL row 0, signed with
/// its own attachment (number and connection time) and workstation in its
/// description, and
/// deletes it when it ends. A second runner that finds the row asks the
/// engine whether that attachment still lives: if so it waits and can say who
/// and since when; if not (the runner was killed) it takes the row over.
///
/// The lock holds no transaction open while the steps run: a transaction of
/// the lock could otherwise be taken by the engine for one that a killed run
/// left behind, and the steps would wait on it for ever.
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
    /// After Occupato: the workstation holding the lock and since when, in Italian.
    QString detentore() const { return m_detentore; }
    QString errore() const { return m_errore; }

private:
    struct Firma {
        qint64 connessione = 0;
        QString testo;
    };
    bool scriviRiga();
    bool leggiRiga(Firma* firma, bool* trovata);
    bool connessioneViva(const Firma& firma);
    void rilascia();

    QString m_nomeConnessione;
    QSqlDatabase m_db;
    bool m_preso = false;
    Firma m_firma;
    QString m_detentore;
    QString m_errore;
};

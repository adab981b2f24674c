#pragma once

#include "PassiAggiornamento.h"
#include "Sessione.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <functional>

/// The outcome of one step in a run.
struct PassoEseguito {
    int numero = 0;
    QString descrizione;
    bool riuscito = false;
    QString errore;
};

struct EsitoAggiornamento {
    bool nessunoDaEseguire = false;
    bool successo = true;
    /// The connection went away mid-run: the run stopped there.
    bool connessionePersa = false;
    QString erroreConnessione;
    /// Why the run did not start its first step (no safe copy of the
    /// database could be made); empty when it started.
    QString rifiuto;
    /// What went wrong once the steps were over (an engine setting that
    /// could not be put back); empty when nothing did.
    QString erroreFinale;
    QList<PassoEseguito> passi;
    QList<int> falliti() const;
};

/// Runs the built-in steps: first the pending ones, then every step above the
/// database's level, each marked "S" or "E" in TB_SYSSQL. A failed step does
/// not stop the run. After a run without failures the schema version becomes
/// the highest of the steps'.
///
/// One runner at a time works on a database: a second one waits for the
/// first to end (suAttesa tells), then reads the state again and runs only
/// what is still pending. Each step's data work, statement, mark and level
/// commit together, so a run that dies leaves every step done and marked or
/// not done at all; a step found already applied is marked done.
class EsecutoreAggiornamento {
public:
    EsecutoreAggiornamento(QSqlDatabase db, int livelloDB, QList<int> pendenti,
                           int livelloAtteso = PassiAggiornamento::kUltimo);

    /// Share of the progress bar for each step (at least 1).
    int quotaPerPasso() const;
    /// Folder of the error log; "Logs" under the current folder by default.
    void impostaCartellaLog(const QString& cartella) { m_cartellaLog = cartella; }
    /// Full path of the error log of today's run.
    QString percorsoLog() const;

    std::function<void(int percentuale)> suAvanzamento;
    std::function<void(const PassoEseguito&)> suPasso;
    /// Called about twice a second while another runner holds the database,
    /// with the workstation holding it and since when.
    std::function<void(const QString& detentore)> suAttesa;
    /// Called inside each step's transaction, after its statement and before
    /// its mark: lets the tests stop a run there (by throwing) as a crash would.
    std::function<void(int numero)> primaDelSegno;
    /// Called once this runner holds the database and has steps to run,
    /// before the first one: false (with the reason) ends the run there,
    /// nothing done.
    std::function<bool(QString* motivo)> primaDelPrimoPasso;
    /// Called after the last step, or when a step throws, while the database
    /// is still held: whatever primaDelPrimoPasso set up is undone here. An
    /// error goes into the outcome's erroreFinale.
    std::function<void(QString* errore)> dopoLUltimoPasso;

    EsitoAggiornamento esegui();

private:
    void eseguiPassi(EsitoAggiornamento* esito);
    PassoEseguito eseguiPasso(int numero, bool aggiornaLivello);
    [[nodiscard]] bool applicaPasso(int numero, bool aggiornaLivello, QString* errore);
    void segnaFallito(int numero);
    bool connessioneViva() const;
    void avanza(int quota);
    void aggiornaVersione();
    void assicuraRigaSysdb();
    void rileggiStato();
    void registraErrore(const PassoEseguito& passo);

    QSqlDatabase m_db;
    int m_livelloDB;
    QList<int> m_pendenti;
    QSet<int> m_eseguiti;
    int m_livelloAtteso;
    QString m_cartellaLog;
    int m_avanzamento = 0;
};

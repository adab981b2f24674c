#pragma once

#include "PassiAggiornamento.h"
#include "Sessione.h"

#include <QList>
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
    QList<PassoEseguito> passi;
    QList<int> falliti() const;
};

/// Runs the built-in steps: first the pending ones, then every step above the
/// database's level, each executed and committed on its own and marked "S"
/// or "E" in TB_SYSSQL. A failed step does not stop the run. After a run
/// without failures the schema version becomes the highest of the steps'.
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

    EsitoAggiornamento esegui();

private:
    PassoEseguito eseguiPasso(int numero);
    void marca(int numero, const QString& esito);
    void avanza(int quota);
    void aggiornaLivello();
    void aggiornaVersione();
    void assicuraRigaSysdb();
    void registraErrore(const PassoEseguito& passo);

    QSqlDatabase m_db;
    int m_livelloDB;
    QList<int> m_pendenti;
    int m_livelloAtteso;
    QString m_cartellaLog;
    int m_avanzamento = 0;
};

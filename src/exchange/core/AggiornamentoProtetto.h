#pragma once

#include "Connessione.h"
#include "EsecutoreAggiornamento.h"
#include "StatoSchema.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

/// The schema upgrade as the program and luma run it. Once the runner holds
/// the database and has steps to run, and before the first of them, a
/// verified backup of the database goes into the backup folder
/// ("prima-aggiornamento-20261213-183005.gbk"): without it the upgrade does
/// not start, unless told to go without.
///
/// With that copy in hand and no other connection to the database, the steps
/// run with the engine's forced writes off, and they are turned on again
/// after the last step, also when a step failed or threw. The upgrade
/// rewrites most rows of the largest tables (their records grow), and with
/// forced writes on every page the engine writes waits for the disk: the
/// 2.0 upgrade spent nearly all of its time there. Off, the pages go through
/// the system's cache; what a power cut or a crash of the system could then
/// leave half-written is exactly what the copy made a moment earlier holds,
/// and nobody else's work is at stake, since nobody else is connected. A
/// run killed midway leaves them off until the next run (the next start of
/// the program), which upgrades the rest, turns them on again: on is the
/// engine's default for a new database and the only state this program
/// leaves one in. The reserve of
/// space on each page for old versions stays as it is: the steps update
/// rows in place, and an old version that finds room on its own page saves
/// a page write.
class AggiornamentoProtetto {
public:
    /// cartellaBackup: where the copy goes (LumaIni::cartellaBackup).
    AggiornamentoProtetto(QSqlDatabase db, ParametriConnessione parametri, const StatoSchema& stato,
                          QString cartellaBackup, int livelloAtteso = PassiAggiornamento::kUltimo);

    /// The runner itself, for its progress callbacks.
    EsecutoreAggiornamento& esecutore() { return m_esecutore; }

    /// Runs without the copy, and so with the engine's settings untouched.
    bool senzaBackup = false;
    /// The backup's and the trial restore's progress lines.
    std::function<void(const QString&)> suRiga;
    /// Called when the copy has been made and verified, before the first step.
    std::function<void(const QString& copia)> suCopia;
    /// Lets the tests damage the copy before its verification.
    std::function<void(const QString& copia)> primaDellaVerifica;

    EsitoAggiornamento esegui();
    /// The verified copy made by this run; empty when none was.
    QString copia() const { return m_copia; }

    static QString NomeCopia(const QDateTime& momento);
    /// The refusal's advice, for the screen and the command line.
    static QString ComeSenzaBackup();

private:
    bool preparaPassi(QString* motivo);
    void ripristina(QString* errore);
    bool copiaVerificata(QString* motivo);
    int altreConnessioni() const;

    QSqlDatabase m_db;
    ParametriConnessione m_parametri;
    QString m_cartellaBackup;
    EsecutoreAggiornamento m_esecutore;
    int m_livelloPrima;
    QString m_copia;
    bool m_veloce = false;
};

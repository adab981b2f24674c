/*
 * Creates a new database file and fills it. creaCon checks the destination, asks FileDatabase for
 * the file, opens a throwaway TDataMod connection under a unique name and hands it to a building
 * function; if connecting or building fails, the file is deleted again. crea runs the version-2.0
 * script, then the same upgrade steps an existing database goes through via
 * EsecutoreAggiornamento, then the initial-data script; creaVersione20 stops after the first
 * script. The building steps are chained with &&, so the first failure stops the chain and its
 * message is the one returned.
 */
#include "CreazioneDatabase.h"

#include "FileDatabase.h"
#include "ScriptSql.h"
#include "StatoSchema.h"
#include "TDataMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace CreazioneDatabase {

namespace {

// For an embedded database the path is checked locally: it must not exist yet, and its folder must
// exist and be writable; for a server only a non-empty path is required.
bool verificaDestinazione(const ParametriConnessione& parametri, QString* errore) {
    if (parametri.percorsoDB.trimmed().isEmpty()) {
        *errore = QStringLiteral("Percorso del database mancante.");
        return false;
    }
    if (!parametri.incorporato())
        return true; // the server checks its own file system
    const QFileInfo file(parametri.percorsoDB);
    if (file.exists()) {
        *errore =
            QStringLiteral("Il file \"%1\" esiste già: non viene sovrascritto.").arg(parametri.percorsoDB);
        return false;
    }
    const QFileInfo cartella(file.absolutePath());
    if (!cartella.isDir()) {
        *errore = QStringLiteral("La cartella \"%1\" non esiste.").arg(file.absolutePath());
        return false;
    }
    if (!cartella.isWritable()) {
        *errore = QStringLiteral("La cartella \"%1\" non è scrivibile.").arg(file.absolutePath());
        return false;
    }
    return true;
}

// An empty text from ScriptSql::leggi counts as a missing resource; otherwise the script is split
// into statements and run on the connection, and ScriptSql::esegui fills errore.
bool eseguiScript(TDataMod& dataMod, const QString& risorsa, QString* errore) {
    const QString testo = ScriptSql::leggi(risorsa);
    if (testo.isEmpty()) {
        *errore = QStringLiteral("Script interno %1 mancante.").arg(risorsa);
        return false;
    }
    return ScriptSql::esegui(dataMod.DB(), ScriptSql::dividi(testo), errore);
}

// Reads the level and pending rows from the database that was just built and runs every step up to
// the executor's default expected level.
bool aggiorna(TDataMod& dataMod, QString* errore, const std::function<void(const PassoEseguito&)>& suPasso) {
    const StatoSchema stato = LeggiStatoSchema(dataMod.DB());
    EsecutoreAggiornamento esecutore(dataMod.DB(), stato.livello, stato.pendenti);
    // Failures come back in the message; the log goes in a folder of this run only.
    const QTemporaryDir cartellaLog;
    esecutore.impostaCartellaLog(cartellaLog.path());
    esecutore.suPasso = suPasso;
    const EsitoAggiornamento esito = esecutore.esegui();
    if (esito.successo)
        return true;
    QStringList dettagli;
    for (const PassoEseguito& passo : esito.passi) {
        if (!passo.riuscito)
            dettagli << QStringLiteral("Agg. n° %1: %2").arg(passo.numero).arg(passo.errore);
    }
    *errore =
        QStringLiteral("Aggiornamento del nuovo database non riuscito.\n") + dettagli.join(QLatin1Char('\n'));
    return false;
}

// Creates the file and runs `costruisci` on it; drops the file if anything fails.
bool creaCon(const ParametriConnessione& parametri, QString* errore,
             const std::function<bool(TDataMod&, QString*)>& costruisci) {
    QString messaggio;
    if (!verificaDestinazione(parametri, &messaggio)) {
        if (errore)
            *errore = messaggio;
        return false;
    }
    if (!FileDatabase::crea(parametri, &messaggio)) {
        if (errore)
            *errore = QStringLiteral("Impossibile creare il database %1.\n%2")
                          .arg(parametri.descrizione(), messaggio);
        return false;
    }
    // The TDataMod lives in its own block so it is destroyed before the file is deleted below; the
    // UUID keeps its connection name distinct from any other open connection.
    bool riuscito;
    {
        TDataMod dataMod(QStringLiteral("creazione-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        riuscito = dataMod.Connetti(parametri, false);
        if (!riuscito)
            messaggio = dataMod.errore();
        else
            riuscito = costruisci(dataMod, &messaggio);
    }
    if (!riuscito) {
        QString nonEliminato;
        // If FileDatabase::elimina fails on an embedded database, the file is removed directly
        // instead; the text in nonEliminato is not used, so errore keeps the build failure.
        if (!FileDatabase::elimina(parametri, &nonEliminato) && parametri.incorporato())
            QFile::remove(parametri.percorsoDB);
        if (errore)
            *errore = messaggio;
    }
    return riuscito;
}

} // namespace

// Only the 2.0 layout and its day-one data, with no upgrade steps.
bool creaVersione20(const ParametriConnessione& parametri, QString* errore) {
    return creaCon(parametri, errore, [](TDataMod& dataMod, QString* messaggio) {
        return eseguiScript(dataMod, QStringLiteral(":/schema/schema-2.0.sql"), messaggio);
    });
}

// The order matters: the steps expect the 2.0 layout, and dati-iniziali.sql needs the layout they
// leave. suPasso is captured by reference, which works because creaCon calls the lambda before
// returning.
bool crea(const ParametriConnessione& parametri, QString* errore,
          const std::function<void(const PassoEseguito&)>& suPasso) {
    return creaCon(parametri, errore, [&suPasso](TDataMod& dataMod, QString* messaggio) {
        return eseguiScript(dataMod, QStringLiteral(":/schema/schema-2.0.sql"), messaggio) &&
               aggiorna(dataMod, messaggio, suPasso) &&
               eseguiScript(dataMod, QStringLiteral(":/schema/dati-iniziali.sql"), messaggio);
    });
}

} // namespace CreazioneDatabase

/*
 * Defines the commands that create, upgrade and inspect the database and store the installation's
 * secrets. ComandiDb returns the table that ties each pair of command words to a help line,
 * options and a handler. Each handler writes results to c.out and problems to c.err, and returns
 * kRiuscito or kFallito. The upgrade goes through the same AggiornamentoProtetto as the window,
 * with callbacks that print lines instead of updating widgets. Secrets are read without echo and
 * checked. The section code is saved in the database; the others go to the reserved ini file.
 */
#include "ComandiDb.h"

#include "Accesso.h"
#include "AggiornamentoProtetto.h"
#include "CartellaProgramma.h"
#include "CreazioneDatabase.h"
#include "ErroreSql.h"
#include "EsecutoreAggiornamento.h"
#include "Installazione.h"
#include "LetturaRiservata.h"
#include "LumaIni.h"
#include "ParametriDaRiga.h"
#include "StatoSchema.h"
#include "TDataMod.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// For example, a step 50 that succeeded prints "Agg. n° 50 <description>: OK". A failed step
// prints "ERRORE - " followed by its error instead of OK.
QString rigaPasso(const PassoEseguito& passo) {
    return QStringLiteral("Agg. n° %1 %2: %3")
        .arg(passo.numero)
        .arg(passo.descrizione,
             passo.riuscito ? QStringLiteral("OK") : QStringLiteral("ERRORE - ") + passo.errore);
}

int creaDatabase(Contesto& c) {
    const ParametriConnessione parametri = ParametriDaRiga(c);
    QString errore;
    // Only failed steps are printed during creation, so a clean creation prints just the final
    // line.
    const bool riuscito = CreazioneDatabase::crea(parametri, &errore, [&c](const PassoEseguito& passo) {
        if (!passo.riuscito)
            c.err << rigaPasso(passo) << Qt::endl;
    });
    if (!riuscito) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    c.out << "Database creato: " << parametri.descrizione() << Qt::endl;
    return kRiuscito;
}

int aggiornaDatabase(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    const ParametriConnessione parametri = ParametriDaRiga(c);
    // The connection comes first: the schema state read from it decides what the upgrade has to
    // run.
    if (!dataMod.Connetti(parametri)) {
        c.err << dataMod.errore() << Qt::endl;
        return kFallito;
    }
    const StatoSchema stato = LeggiStatoSchema(dataMod.DB());
    // The cartella option takes precedence. Otherwise the program's ini file, in the program's
    // folder, gives the backup folder for this database path.
    const QString cartellaBackup = c.ha(QStringLiteral("cartella"))
                                       ? c.valore(QStringLiteral("cartella"))
                                       : LumaIni(CartellaProgramma::Percorso())
                                             .cartellaBackup(parametri.percorsoDB);
    AggiornamentoProtetto protetto(dataMod.DB(), parametri, stato, cartellaBackup);
    // senza-backup is only tested for presence and takes no value.
    protetto.senzaBackup = c.ha(QStringLiteral("senza-backup"));
    protetto.suCopia = [&c](const QString& copia) {
        c.out << "Copia di sicurezza verificata: " << copia << Qt::endl;
    };
    EsecutoreAggiornamento& esecutore = protetto.esecutore();
    int percentuale = 0;
    // suAvanzamento only records the percentage. suPasso prints it before each step line, padded
    // to three characters, for example "[ 42%] ".
    esecutore.suAvanzamento = [&percentuale](int valore) { percentuale = valore; };
    esecutore.suPasso = [&c, &percentuale](const PassoEseguito& passo) {
        c.out << QStringLiteral("[%1%] ").arg(percentuale, 3) << rigaPasso(passo) << Qt::endl;
    };
    bool attesaDetta = false;
    // The flag prints the message on the first call only, however often suAttesa is called while
    // another workstation holds the upgrade.
    esecutore.suAttesa = [&c, &attesaDetta](const QString& detentore) {
        if (!attesaDetta)
            c.out << "Aggiornamento DB in corso da un'altra postazione (" << detentore
                  << "): attendo che finisca..." << Qt::endl;
        attesaDetta = true;
    };
    const EsitoAggiornamento esito = protetto.esegui();
    // A refusal is printed with the way to run without the copy, and the command fails.
    if (!esito.rifiuto.isEmpty()) {
        c.err << esito.rifiuto << Qt::endl << AggiornamentoProtetto::ComeSenzaBackup() << Qt::endl;
        return kFallito;
    }
    // A final error is printed, but the exit code is decided by the checks that follow.
    if (!esito.erroreFinale.isEmpty())
        c.err << esito.erroreFinale << Qt::endl;
    if (esito.connessionePersa) {
        c.err << "Connessione al database persa: aggiornamento interrotto (" << esito.erroreConnessione
              << ")." << Qt::endl;
        return kFallito;
    }
    if (esito.nessunoDaEseguire) {
        c.out << "Nessun Aggiornamento DB da eseguire!" << Qt::endl;
        return kRiuscito;
    }
    if (esito.successo) {
        c.out << "Aggiornamento DB eseguito con successo!" << Qt::endl;
        return kRiuscito;
    }
    c.err << "Aggiornamento DB eseguito con problemi!" << Qt::endl;
    // When no step of this run failed there is no list to show, and the exit is still a failure.
    if (esito.falliti().isEmpty())
        return kFallito;
    // The list is read back from the database, so it also holds failed steps left by earlier runs.
    // Its carriage return becomes a newline for the terminal.
    const QString avviso = AvvisoPassiFalliti(PassiFalliti(dataMod.DB()));
    c.err << QString(avviso).replace(QLatin1Char('\r'), QLatin1Char('\n')) << Qt::endl;
    return kFallito;
}

// Reads what "db info" shows and tells which parts could not be read: a
// damaged database must not look healthy with some lines silently missing.
class LetturaInfo {
public:
    explicit LetturaInfo(QSqlDatabase db) : m_db(db) {}

    // The rows of the query, first column; an error is noted under the name.
    QList<QVariantList> righe(const QString& sql, const QString& nome) {
        QList<QVariantList> risultato;
        QSqlQuery q(m_db);
        // Both a statement that fails and an error met while fetching are recorded under the name.
        // In the second case the rows read before the error are still returned.
        if (!q.exec(sql)) {
            m_errori << QStringLiteral("%1 (%2)").arg(nome, TestoErrore(q.lastError()));
            return risultato;
        }
        while (q.next()) {
            QVariantList campi;
            // Every column of the row is kept, in order.
            for (int i = 0; i < q.record().count(); ++i)
                campi << q.value(i);
            risultato << campi;
        }
        if (q.lastError().isValid())
            m_errori << QStringLiteral("%1 (%2)").arg(nome, TestoErrore(q.lastError()));
        return risultato;
    }
    const QStringList& errori() const { return m_errori; }

private:
    QSqlDatabase m_db;
    QStringList m_errori;
};

int infoDatabase(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    LetturaInfo lettura(dataMod.DB());
    // Only tables found in RDB$RELATIONS are queried below. A missing TB_SYSDB, TB_SYSSQL or data
    // table skips its lines instead of adding an error.
    QSet<QString> esistenti;
    for (const QVariantList& riga :
         lettura.righe(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS"),
                       QStringLiteral("elenco delle tabelle")))
        esistenti.insert(riga.value(0).toString());
    // Joins the first column of each row with commas, for example "14,50"; no rows give "nessuno".
    const auto elenco = [](const QList<QVariantList>& righe) {
        QStringList testi;
        for (const QVariantList& riga : righe)
            testi << riga.value(0).toString();
        return testi.isEmpty() ? QStringLiteral("nessuno") : testi.join(QLatin1Char(','));
    };
    c.out << "Database: " << dataMod.parametri().descrizione() << Qt::endl;
    if (esistenti.contains(QStringLiteral("TB_SYSDB"))) {
        const QList<QVariantList> sysdb =
            lettura.righe(QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB"),
                          QStringLiteral("TB_SYSDB"));
        // With no row in TB_SYSDB, value(0) gives an empty list and every field reads as 0.
        const QVariantList riga = sysdb.value(0);
        c.out << "Versione: "
              << VersioneSchema{riga.value(0).toInt(), riga.value(1).toInt(), riga.value(2).toInt()}.testo()
              << Qt::endl
              << "Livello: " << riga.value(3).toInt() << " (atteso " << PassiAggiornamento::kUltimo << ")"
              << Qt::endl;
    }
    if (esistenti.contains(QStringLiteral("TB_SYSSQL"))) {
        c.out << "Passi in sospeso: "
              << elenco(lettura.righe(
                     QStringLiteral("SELECT IDSQL FROM TB_SYSSQL WHERE (BESEGUITO <> 'S') ORDER BY IDSQL"),
                     QStringLiteral("TB_SYSSQL")))
              << Qt::endl
              << "Passi falliti: "
              << elenco(lettura.righe(
                     QStringLiteral("SELECT IDSQL FROM TB_SYSSQL WHERE (BESEGUITO = 'E') ORDER BY IDSQL"),
                     QStringLiteral("TB_SYSSQL")))
              << Qt::endl;
    }
    const char* const tabelle[] = {"TB_DONATORI",    "TB_DONAZIONI",    "TB_SIMPATIZZANTI", "TB_TRAGUARDI",
                                   "TB_BENEMERENZE", "TB_ESPORTAZIONI", "TB_PASSWORD"};
    for (const char* tabella : tabelle) {
        if (!esistenti.contains(QLatin1String(tabella)))
            continue;
        // COUNT(*) gives one row. If it fails, the error is recorded and the table's line is left
        // out.
        const QList<QVariantList> conteggio = lettura.righe(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella)), QLatin1String(tabella));
        if (!conteggio.isEmpty())
            c.out << "Righe " << tabella << ": " << conteggio.first().value(0).toLongLong() << Qt::endl;
    }
    // Any unreadable part makes the command fail, after everything readable has been printed.
    if (lettura.errori().isEmpty())
        return kRiuscito;
    c.err << "Impossibile leggere: " << lettura.errori().join(QStringLiteral("; ")) << Qt::endl;
    return kFallito;
}

// One of the installation's secrets, read from standard input and stored in
// LUMA-riservato.ini; `valido` tells what is wrong with a value, or nothing.
struct Segreto {
    QString chiave;
    QString domanda;
    std::function<QString(const QString&)> valido;
};

int impostaSegreto(Contesto& c, const Segreto& segreto) {
    // The flush makes the prompt appear before input is read.
    c.out << segreto.domanda << ": " << Qt::flush;
    const QString valore = LeggiSenzaEco();
    // An empty read fails and saves nothing, so a stored secret is never replaced by an empty
    // value.
    if (valore.isEmpty()) {
        c.err << "Nessun valore letto: nulla è cambiato." << Qt::endl;
        return kFallito;
    }
    // A secret with no check, such as the database password, accepts any non-empty value.
    if (segreto.valido) {
        const QString motivo = segreto.valido(valore);
        if (!motivo.isEmpty()) {
            c.err << motivo << " Nulla è cambiato." << Qt::endl;
            return kFallito;
        }
    }
    QString errore;
    // The value is saved under the secret's key in the program's folder; an error stops the
    // command.
    if (!Installazione::salva(CartellaProgramma::Percorso(), segreto.chiave, valore, &errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    c.out << Qt::endl
          << segreto.chiave << " salvato in " << Installazione::nomeFile()
          << " (leggibile solo dal proprietario)." << Qt::endl;
    return kRiuscito;
}

// Builds a check that requires exactly that many characters, as counted by QString::size(). For
// example, lunghezza(8, "La chiave") rejects "abc" with "La chiave deve avere 8 caratteri.".
std::function<QString(const QString&)> lunghezza(int caratteri, const QString& cosa) {
    return [caratteri, cosa](const QString& valore) {
        return valore.size() == caratteri
                   ? QString()
                   : QStringLiteral("%1 deve avere %2 caratteri.").arg(cosa).arg(caratteri);
    };
}

const Segreto kPasswordDb{
    QStringLiteral("PasswordDB"), QStringLiteral("Password dell'amministratore del database (SYSDBA)"), {}};
const Segreto kCodiceServizio{QStringLiteral("CodiceServizio"),
                              QStringLiteral("Codice di servizio (sei lettere)"), [](const QString& valore) {
                                  // Exactly six ASCII letters, in either case; the expression is
                                  // built once and reused.
                                  static const QRegularExpression seiLettere(QStringLiteral("^[A-Za-z]{6}$"));
                                  return seiLettere.match(valore).hasMatch()
                                             ? QString()
                                             : QStringLiteral(
                                                   "Il codice di servizio deve avere sei lettere.");
                              }};
const Segreto kChiaveCodifica{
    QStringLiteral("ChiaveCodifica"),
    QStringLiteral("Chiave che codifica l'account FTP nel database (otto caratteri)"),
    lunghezza(8, QStringLiteral("La chiave"))};
const Segreto kPasswordFtp{QStringLiteral("PasswordFTP"),
                           QStringLiteral("Password FTP scritta dall'aggiornamento (nove caratteri)"),
                           lunghezza(9, QStringLiteral("La password FTP"))};

// The section's own service code, kept as a hash in the database: read
// from standard input, never from the command line.
int impostaCodiceSezione(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    c.out << "Codice di servizio della sezione (almeno " << Accesso::kLunghezzaMinimaCodice
          << " caratteri): " << Qt::flush;
    const QString codice = LeggiSenzaEco();
    QString errore;
    // The code is passed to Accesso::ScegliCodiceServizio only when it is not empty. Its error
    // text explains a refusal, and either way the stored code is unchanged.
    if (codice.isEmpty() || !Accesso::ScegliCodiceServizio(dataMod.DB(), codice, &errore)) {
        c.err << (codice.isEmpty() ? QStringLiteral("Nessun valore letto.") : errore) << " Nulla è cambiato."
              << Qt::endl;
        return kFallito;
    }
    c.out << Qt::endl << "Codice di servizio della sezione salvato nel database." << Qt::endl;
    return kRiuscito;
}

} // namespace

// Each entry gives the command words, the help line, the options and the handler. The cartella
// option is marked true and is read with its value; senza-backup is marked false and only tested
// for presence. The secret commands wrap impostaSegreto with their Segreto.
QList<Comando> ComandiDb() {
    return {
        {{QStringLiteral("db"), QStringLiteral("create")},
         QStringLiteral(
             "crea un nuovo database aggiornato all'ultima versione (non sovrascrive un file esistente)"),
         {},
         creaDatabase},
        {{QStringLiteral("db"), QStringLiteral("upgrade")},
         QStringLiteral("esegue i passi di aggiornamento in sospeso, dopo una copia di sicurezza verificata del "
                        "database; esce con errore se la copia o qualche passo fallisce"),
         {{QStringLiteral("cartella"), true,
           QStringLiteral("cartella della copia di sicurezza (predefinita: PercorsoBackup di LUMA.ini, altrimenti "
                          "quella del database)")},
          {QStringLiteral("senza-backup"), false,
           QStringLiteral("aggiorna senza la copia di sicurezza (e senza disattivare le scritture forzate)")}},
         aggiornaDatabase},
        {{QStringLiteral("db"), QStringLiteral("info")},
         QStringLiteral("versione, livello, passi in sospeso e falliti, righe delle tabelle principali"),
         {},
         infoDatabase},
        {{QStringLiteral("config"), QStringLiteral("password-db")},
         QStringLiteral("legge da standard input la password SYSDBA e la salva in LUMA-riservato.ini"),
         {},
         [](Contesto& c) { return impostaSegreto(c, kPasswordDb); }},
        {{QStringLiteral("config"), QStringLiteral("codice-servizio")},
         QStringLiteral("legge da standard input il codice di servizio (sei lettere) e lo salva in "
                        "LUMA-riservato.ini"),
         {},
         [](Contesto& c) { return impostaSegreto(c, kCodiceServizio); }},
        {{QStringLiteral("config"), QStringLiteral("codice-sezione")},
         QStringLiteral("legge da standard input il codice di servizio della sezione (almeno 8 caratteri) e "
                        "lo salva nel database come impronta; sostituisce il precedente"),
         {},
         impostaCodiceSezione},
        {{QStringLiteral("config"), QStringLiteral("chiave-codifica")},
         QStringLiteral(
             "legge da standard input la chiave (otto caratteri) che codifica l'account FTP e la salva "
             "in LUMA-riservato.ini; l'account FTP già salvato va poi reinserito nelle opzioni"),
         {},
         [](Contesto& c) { return impostaSegreto(c, kChiaveCodifica); }},
        {{QStringLiteral("config"), QStringLiteral("password-ftp")},
         QStringLiteral(
             "legge da standard input la password FTP (nove caratteri) scritta dall'aggiornamento e "
             "la salva in LUMA-riservato.ini"),
         {},
         [](Contesto& c) { return impostaSegreto(c, kPasswordFtp); }},
    };
}

/*
 * Runs the numbered upgrade steps on one connection. esegui waits on BloccoAggiornamento, polling
 * every 500 ms, then rereads the level, the pending rows and the rows marked done, calls the setup
 * hook and lets eseguiPassi run first the pending numbers, then every number from the level plus
 * one up to the expected level. applicaPasso runs each step either as plain text in a transaction
 * of its own or through the session's Transazione with PreparaAggiornamento's data work. A failed
 * step is marked 'E' and appended to a dated log, and the run goes on; a failure that comes with a
 * dead connection stops it. m_livelloDB, m_pendenti and m_eseguiti are set by rileggiStato and
 * read by eseguiPassi, and m_avanzamento adds up the progress.
 */
#include "EsecutoreAggiornamento.h"

#include "BloccoAggiornamento.h"
#include "CartellaProgramma.h"
#include "ErroreSql.h"
#include "EseguiSql.h"
#include "PassoGiaApplicato.h"
#include "PreparaAggiornamento.h"
#include "StatoSchema.h"
#include "Transazione.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <QVariant>

namespace {

// The level is the highest IDSQL marked 'S', so it can pass a gap: with rows 1–5 and 7 at 'S' and
// row 6 at 'E', DB_UPDATE becomes 7.
const QString kSegnaEseguito = QStringLiteral("UPDATE TB_SYSSQL\nSET BESEGUITO = 'S'\nWHERE IDSQL = %1");
const QString kAggiornaLivello = QStringLiteral("UPDATE TB_SYSDB\nSET DB_UPDATE = \n"
                                                "(SELECT MAX(IDSQL) FROM TB_SYSSQL WHERE BESEGUITO = 'S')");

// The row rewrite of PreparaAggiornamento, as text for a transaction of our
// own: number, version and description are the program's own constants.
QStringList righeRiscrittura(int numero) {
    // trova is dereferenced without a check: the only caller has already refused unknown numbers.
    // Quotes are doubled so that a description such as O'Brien becomes the SQL literal 'O''Brien'.
    const PassoAggiornamento* passo = PassiAggiornamento::trova(numero);
    QString descrizione = passo->descrizione;
    descrizione.replace(QLatin1Char('\''), QLatin1String("''"));
    // Deleting and then inserting leaves the row at 'N' whatever it held before; the mark later in
    // the same transaction turns it 'S'.
    return {QStringLiteral("DELETE FROM TB_SYSSQL WHERE IDSQL = %1").arg(numero),
            QStringLiteral("INSERT INTO TB_SYSSQL "
                           "(IDSQL,IDB_MAJOR,IDB_MINOR,IDB_RELEASE,STIPOSQL,SDESCRIZIONE,BESEGUITO) "
                           "VALUES (%1, %2, %3, %4, 'DB', '%5', 'N')")
                .arg(numero)
                .arg(passo->versione.major)
                .arg(passo->versione.minor)
                .arg(passo->versione.release)
                .arg(descrizione)};
}

} // namespace

// Failed step numbers in run order; an empty list is what eseguiPassi counts as success.
QList<int> EsitoAggiornamento::falliti() const {
    QList<int> numeri;
    for (const PassoEseguito& passo : passi) {
        if (!passo.riuscito)
            numeri << passo.numero;
    }
    return numeri;
}

EsecutoreAggiornamento::EsecutoreAggiornamento(QSqlDatabase db, int livelloDB, QList<int> pendenti,
                                               int livelloAtteso)
    : m_db(db), m_livelloDB(livelloDB), m_pendenti(std::move(pendenti)), m_livelloAtteso(livelloAtteso),
      m_cartellaLog(CartellaProgramma::Log()) {}

// Example: expected level 40, database level 35 and 3 pending rows give 8 steps, so 100/8 = 12
// each; 150 steps would give 0, which qMax raises to 1; no steps give 100.
int EsecutoreAggiornamento::quotaPerPasso() const {
    // A database ahead of the program (level above the expected one) would
    // make the count zero or negative: then only the pending rows count.
    const int mancanti = qMax(0, m_livelloAtteso - m_livelloDB);
    const int passi = m_pendenti.size() + mancanti;
    return passi > 0 ? qMax(1, 100 / passi) : 100;
}

// Year, month and day go in as plain, not zero-padded, numbers, followed by _AggiornaDBErrors;
// every run on the same day appends to the same file.
QString EsecutoreAggiornamento::percorsoLog() const {
    const QDate oggi = QDate::currentDate();
    return QDir(m_cartellaLog)
        .filePath(
            QStringLiteral("%1%2%3_AggiornaDBErrors").arg(oggi.year()).arg(oggi.month()).arg(oggi.day()));
}

EsitoAggiornamento EsecutoreAggiornamento::esegui() {
    EsitoAggiornamento esito;
    // The lock lives until esegui returns, so it is released after dopoLUltimoPasso has run. Both
    // Preso and NonDisponibile end the wait, so where no lock can be had the run goes on without
    // one.
    BloccoAggiornamento blocco(m_db);
    while (blocco.prova() == BloccoAggiornamento::Esito::Occupato) {
        if (suAttesa)
            suAttesa(blocco.detentore());
        QThread::msleep(500);
    }
    // Another runner may have done some or all of the work meanwhile.
    rileggiStato();
    // Nothing to do: successo stays true and no hook is called.
    if (m_pendenti.isEmpty() && m_livelloDB >= m_livelloAtteso) {
        esito.nessunoDaEseguire = true;
        return esito;
    }
    if (primaDelPrimoPasso) {
        QString motivo;
        // A refusal ends the run before any step, with the reason in rifiuto.
        if (!primaDelPrimoPasso(&motivo)) {
            esito.successo = false;
            esito.rifiuto = motivo;
            return esito;
        }
    }
    {
        // Inside the lock's life: a runner waiting for it must find the
        // database as it was before ours, whatever happened to our steps.
        const auto fine = qScopeGuard([this, &esito] {
            if (!dopoLUltimoPasso)
                return;
            QString errore;
            dopoLUltimoPasso(&errore);
            if (!errore.isEmpty()) {
                esito.erroreFinale = errore;
                esito.successo = false;
            }
        });
        eseguiPassi(&esito);
    }
    return esito;
}

void EsecutoreAggiornamento::eseguiPassi(EsitoAggiornamento* risultato) {
    EsitoAggiornamento& esito = *risultato;
    QDir().mkpath(m_cartellaLog);
    // The TB_SYSDB row must exist before the first step can write the level.
    assicuraRigaSysdb();
    const int quota = quotaPerPasso();
    m_avanzamento = 0;

    QSet<int> giaEseguiti;
    // A failed step followed by a failed connection probe counts as a lost connection: the step is
    // neither recorded, marked nor logged, and false stops both loops. Any other failure is
    // recorded, marked 'E' and logged, and the run goes on.
    const auto eseguiUno = [&](int numero, bool aggiornaLivello) {
        const PassoEseguito passo = eseguiPasso(numero, aggiornaLivello);
        if (!passo.riuscito && !connessioneViva()) {
            esito.connessionePersa = true;
            esito.erroreConnessione = passo.errore;
            return false;
        }
        esito.passi << passo;
        if (!passo.riuscito) {
            segnaFallito(numero);
            registraErrore(passo);
        }
        if (suPasso)
            suPasso(passo);
        return true;
    };
    // Pending rows run first, in the order they were read, without writing the level.
    for (int numero : std::as_const(m_pendenti)) {
        if (!eseguiUno(numero, false))
            break;
        giaEseguiti.insert(numero);
        avanza(quota);
    }
    for (int numero = m_livelloDB + 1; numero <= m_livelloAtteso && !esito.connessionePersa; ++numero) {
        // A pending row above the level was just run by the first loop, and a
        // step marked done above the level (its run died before the level was
        // written) is done: running either again would fail on what it made.
        if (!giaEseguiti.contains(numero) && !m_eseguiti.contains(numero)) {
            if (!eseguiUno(numero, true))
                break;
        } else {
            // A number skipped here still has the level recomputed, so DB_UPDATE catches up with
            // rows already marked; the query's result is not checked.
            QSqlQuery(m_db).exec(kAggiornaLivello);
        }
        // Skipped numbers take their share too, so the bar moves once for every number either loop
        // goes through.
        avanza(quota);
    }
    if (esito.connessionePersa) {
        esito.successo = false;
        return;
    }
    // Forced to 100 because integer shares can fall short: 8 steps at 12 each reach only 96.
    m_avanzamento = 100;
    if (suAvanzamento)
        suAvanzamento(m_avanzamento);

    // Only a run with no failed step updates the version and removes today's log.
    esito.successo = esito.falliti().isEmpty();
    if (esito.successo) {
        aggiornaVersione();
        QFile::remove(percorsoLog());
    }
}

// If the query for done rows fails, m_eseguiti stays empty and every number above the level is run
// again.
void EsecutoreAggiornamento::rileggiStato() {
    const StatoSchema stato = LeggiStatoSchema(m_db);
    m_livelloDB = stato.livello;
    m_pendenti = stato.pendenti;
    m_eseguiti.clear();
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("SELECT IDSQL FROM TB_SYSSQL WHERE BESEGUITO = 'S'"))) {
        while (q.next())
            m_eseguiti.insert(q.value(0).toInt());
    }
}

PassoEseguito EsecutoreAggiornamento::eseguiPasso(int numero, bool aggiornaLivello) {
    PassoEseguito passo;
    passo.numero = numero;
    // An unknown number keeps an empty description; applicaPasso then fails it with its own
    // message.
    if (const PassoAggiornamento* definizione = PassiAggiornamento::trova(numero))
        passo.descrizione = definizione->descrizione;
    passo.riuscito = applicaPasso(numero, aggiornaLivello, &passo.errore);
    return passo;
}

bool EsecutoreAggiornamento::applicaPasso(int numero, bool aggiornaLivello, QString* errore) {
    const PassoAggiornamento* definizione = PassiAggiornamento::trova(numero);
    if (!definizione) {
        *errore = QStringLiteral("Passo di aggiornamento %1 sconosciuto.").arg(numero);
        return false;
    }
    const QString segna = kSegnaEseguito.arg(numero);
    const bool giaApplicato = PassoGiaApplicato(m_db, numero);

    // Text-only path, for steps already applied or with no data work. Example: a step not yet
    // applied with a statement gives DELETE, INSERT, statement, mark, level, so indiceSegno is 3
    // and primaDelSegno fires just before the mark runs.
    if (giaApplicato || !PassoConLavoro(numero)) {
        // Row, statement, mark and level in one transaction of our own, which
        // the engine may still refuse at commit (a duplicate key, say).
        QStringList istruzioni = righeRiscrittura(numero);
        if (!giaApplicato && !definizione->istruzione().trimmed().isEmpty())
            istruzioni << definizione->istruzione();
        const int indiceSegno = int(istruzioni.size());
        istruzioni << segna;
        if (aggiornaLivello)
            istruzioni << kAggiornaLivello;
        return EseguiInTransazionePropria(
            m_db, istruzioni,
            [this, numero, indiceSegno](int indice) {
                if (indice == indiceSegno && primaDelSegno)
                    primaDelSegno(numero);
            },
            errore);
    }

    // Data work and bound values go through the session: one unit of work.
    Transazione transazione(m_db);
    if (!transazione.attiva()) {
        *errore = TestoErrore(transazione.errore());
        return false;
    }
    // Session path: PreparaAggiornamento does the step's data work inside this transaction and
    // returns the statement still to run, with or without bound values.
    const EsitoPreparazione preparazione = PreparaAggiornamento(m_db, numero);
    if (!preparazione.riuscita) {
        *errore = preparazione.errore;
        return false;
    }
    if (!preparazione.istruzione.vuota()) {
        QSqlQuery q(m_db);
        const bool eseguita = preparazione.istruzione.valori.isEmpty()
                                  ? q.exec(preparazione.istruzione.testo)
                                  : EseguiConValori(m_db, preparazione.istruzione.testo,
                                                    preparazione.istruzione.valori, errore);
        if (!eseguita) {
            // EseguiConValori writes its own error text; a plain exec leaves errore empty, so the
            // query's error is used.
            if (errore->isEmpty())
                *errore = TestoErrore(q.lastError());
            return false;
        }
    }
    if (primaDelSegno)
        primaDelSegno(numero);
    QSqlQuery marca(m_db);
    // Mark and level share one query object, so lastError describes whichever of the two failed.
    if (!marca.exec(segna) || (aggiornaLivello && !marca.exec(kAggiornaLivello))) {
        *errore = TestoErrore(marca.lastError());
        return false;
    }
    // Only a successful commit makes the step count as done; every earlier return skips conferma.
    if (!transazione.conferma()) {
        *errore = TestoErrore(transazione.errore());
        return false;
    }
    return true;
}

// The row is rewritten and set to 'E' in one transaction; any failure goes only to RegistraNelLog.
// For an unknown number the rewrite is skipped and the UPDATE changes only a row that already
// exists.
void EsecutoreAggiornamento::segnaFallito(int numero) {
    // The step's own transaction left nothing: write its row again, failed.
    // Best effort: the failure itself is already being reported; a mark that
    // cannot be written is only logged.
    Transazione transazione(m_db);
    QString errore;
    if (PassiAggiornamento::trova(numero) && !RiscriviRigaPasso(m_db, numero, &errore))
        RegistraNelLog(QStringLiteral("Passo %1 non segnato come fallito: %2").arg(numero).arg(errore));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE TB_SYSSQL\nSET BESEGUITO = 'E'\nWHERE IDSQL = ?"));
    q.addBindValue(numero);
    if (!q.exec() || !transazione.conferma())
        RegistraNelLog(QStringLiteral("Passo %1 non segnato come fallito: %2")
                           .arg(numero)
                           .arg(q.lastError().text() + transazione.errore().text()));
}

bool EsecutoreAggiornamento::connessioneViva() const {
    QSqlQuery q(m_db);
    // A trivial query on the one-row system table: it fails only when the connection cannot
    // answer.
    return q.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")) && q.next();
}

void EsecutoreAggiornamento::avanza(int quota) {
    // Capped at 100 however many shares are added.
    m_avanzamento = qMin(100, m_avanzamento + quota);
    if (suAvanzamento)
        suAvanzamento(m_avanzamento);
}

// Each of major, minor and release is the maximum of its own column over the rows marked 'S'; when
// no such row has a version (NULL), TB_SYSDB is left as it is.
void EsecutoreAggiornamento::aggiornaVersione() {
    QSqlQuery massimi(m_db);
    if (!massimi.exec(
            QStringLiteral("SELECT MAX(IDB_MAJOR) iDbMajor,\n MAX(IDB_MINOR) iDbMinor,\n"
                           " MAX(IDB_RELEASE) iDbRelease\nFROM TB_SYSSQL\nWHERE BESEGUITO = 'S'")) ||
        !massimi.next() || massimi.value(0).isNull())
        return;
    QSqlQuery aggiorna(m_db);
    aggiorna.prepare(QStringLiteral("UPDATE TB_SYSDB\nSET DB_MAJOR = ?,\nDB_MINOR = ?,\nDB_RELEASE = ?"));
    aggiorna.addBindValue(massimi.value(0).toInt());
    aggiorna.addBindValue(massimi.value(1).toInt());
    aggiorna.addBindValue(massimi.value(2).toInt());
    // No WHERE clause: every TB_SYSDB row gets the version, and the result is not checked.
    aggiorna.exec();
}

void EsecutoreAggiornamento::assicuraRigaSysdb() {
    // Without its one row the level could never be recorded, and every start
    // would run all the steps again.
    QSqlQuery q(m_db);
    // Inserts a row of zeros only when the table is empty; an error in either query is ignored.
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM TB_SYSDB")) && q.next() && q.value(0).toInt() == 0)
        q.exec(QStringLiteral(
            "INSERT INTO TB_SYSDB (DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE) VALUES (0, 0, 0, 0)"));
}

void EsecutoreAggiornamento::registraErrore(const PassoEseguito& passo) {
    QFile log(percorsoLog());
    // A log file that cannot be opened is skipped without a word: the failure is still in the
    // outcome.
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&log);
    out << "Agg. n° " << passo.numero << " - " << passo.descrizione << "\n" << passo.errore << "\n\n";
}

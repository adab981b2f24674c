/*
 * Runs one send of the export journal. esegui() first journals donors and donations marked
 * BERRESPORT, then stamps every unsent TB_ESPORTAZIONI row with the in-sending marker and a new
 * batch number. It writes those rows to a file named from the clock and the section, uploads it
 * through the caller's SessioneFtp and renames it locally to its .OK twin. It then marks the rows
 * with the file's name and uploads the .OK. nomeUsato() checks names against the server listing
 * and the journal, and scegliNome() retries on later seconds; every step is reported through
 * scrivi() to suRiga.
 */
#include "InvioDati.h"

#include "CodificaAnsi.h"
#include "ContoFtp.h"
#include "ErroreSql.h"
#include "GiornaleEsportazioni.h"
#include "SessioneFtp.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVariant>

namespace {

// The 19 columns of the file, in the office's order.
const QString kColonne = QStringLiteral(
    "IPROGESPORTAZIONE, IDSEZIONE, IDGRUPPO, STIPO, IDDON, IDESPORTAZIONE, SDATA, STIPODONAZIONE, SSESSO, "
    "SSTATO, SDATANASCITA, SGRUPPO, SRH, DDATAULTIMA, DDATAPRIMA, SOPERAZ, SINVIATO, SPRESIDENTE, "
    "SCELLULARE");

// A null becomes an empty field, and dates and date-times are written as day/month/year with no
// time, so 2 March 2024 at 09:05 gives "02/03/2024"; every other type uses QVariant's own text.
QString testoValore(const QVariant& valore) {
    if (valore.isNull())
        return {};
    if (valore.metaType().id() == QMetaType::QDate)
        return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valore.metaType().id() == QMetaType::QDateTime)
        return valore.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    return valore.toString();
}

} // namespace

InvioDati::InvioDati(QSqlDatabase db, int idSezione, QString cartellaEsportazioni, SessioneFtp& sessione)
    : m_db(db), m_idSezione(idSezione), m_cartella(std::move(cartellaEsportazioni)), m_sessione(sessione) {
    // The session outlives this run and reports progress from its first
    // step on, the closing of an earlier session included.
    m_sessione.suAvanzamento = [this](qint64 inviati, qint64 totale) {
        if (suInvio)
            suInvio(inviati, totale);
        if (suAttesa)
            suAttesa();
    };
}

// The session's progress hook captures this, so it is cleared here because the session outlives
// the object.
InvioDati::~InvioDati() {
    m_sessione.suAvanzamento = nullptr;
}

// The width of three is a minimum: section 42 gives "_042.avs" while section 1234 keeps all four
// digits, "_1234.avs".
QString InvioDati::NomeFile(const QDateTime& momento, int idSezione) {
    return momento.toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('_') +
           QStringLiteral("%1").arg(idSezione, 3, 10, QLatin1Char('0')) + QStringLiteral(".avs");
}

// Only rows carrying the in-sending marker are read, forward only, so the file holds exactly the
// batch esegui() stamped; each row is its values passed through CodificaAnsi, joined by ';' and
// ended by CR LF.
bool InvioDati::ScriviFile(QSqlDatabase db, const QString& percorso, const std::function<void()>& attesa,
                           QString* errore) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM TB_ESPORTAZIONI WHERE SINVIATO = ?").arg(kColonne));
    q.addBindValue(GiornaleEsportazioni::kInInvio);
    if (!q.exec()) {
        *errore = TestoErrore(q.lastError());
        return false;
    }
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *errore = file.errorString();
        return false;
    }
    CodificaAnsi codifica;
    // The column count comes from the result record, so the loop matches whatever the SELECT
    // returned.
    const int colonne = q.record().count();
    QByteArray riga;
    while (q.next()) {
        riga.clear();
        for (int i = 0; i < colonne; ++i) {
            if (i > 0)
                riga += ';';
            riga += codifica.codifica(testoValore(q.value(i)));
        }
        riga += "\r\n";
        // A short write counts as a failure and is reported with the file's error text.
        if (file.write(riga) != riga.size()) {
            *errore = file.errorString();
            return false;
        }
        // attesa runs once per row, so a caller's window stays responsive during a long file.
        if (attesa)
            attesa();
    }
    // Buffered bytes can still fail to reach the disk, so the flush is checked before success is
    // reported.
    if (!file.flush()) {
        *errore = file.errorString();
        return false;
    }
    return true;
}

void InvioDati::scrivi(int rientro, const QString& testo, Colore colore) {
    if (suRiga)
        suRiga({rientro, testo, colore});
}

// A failure with one reason: the message indented once, then the interrupted banner at level 0.
void InvioDati::fallisci(const QString& testo) {
    scrivi(1, testo, Colore::Rosso);
    scrivi(0, kInterrotta, Colore::Rosso);
}

// The reason comes before the closing line, so the log ends with the verdict.
void InvioDati::fallisciPerche(const QString& testo, const QString& motivo) {
    scrivi(1, testo, Colore::Rosso);
    scrivi(2, motivo, Colore::Rosso);
    scrivi(0, kInterrotta, Colore::Rosso);
}

// Donors and donations whose journal row could not be written when they
// changed carry a mark: their rows are written now, so they reach the office.
bool InvioDati::recuperaRigheMancanti() {
    GiornaleEsportazioni giornale(m_db, {m_idSezione, 0, {}});
    int scritte = 0;
    // Two passes with the same steps: donors keyed by INUMDONATORE and donations by INUMDONAZIONE,
    // each journaled as a modification.
    for (const auto& [tabella, chiave, tipo] :
         {std::tuple{QStringLiteral("TB_DONATORI"), QStringLiteral("INUMDONATORE"), TipoRiga::Donatore},
          std::tuple{QStringLiteral("TB_DONAZIONI"), QStringLiteral("INUMDONAZIONE"), TipoRiga::Donazione}}) {
        QSqlQuery q(m_db);
        // A failed read makes esegui() stop with Interrotto before any journal row is stamped.
        if (!q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE BERRESPORT = 'S'").arg(chiave, tabella)))
            return false;
        // The numbers are gathered first, so the reading query is finished before the updates
        // below run.
        QList<int> numeri;
        while (q.next())
            numeri << q.value(0).toInt();
        for (int numero : std::as_const(numeri)) {
            // A row whose journal entry fails keeps its mark and is tried again on the next run;
            // the mark is cleared only after a successful entry.
            if (!giornale.RegistraEsportazione(tipo, numero, Operazione::Modifica))
                continue;
            QSqlQuery pulisci(m_db);
            pulisci.prepare(
                QStringLiteral("UPDATE %1 SET BERRESPORT = 'N' WHERE %2 = ?").arg(tabella, chiave));
            pulisci.addBindValue(numero);
            pulisci.exec();
            ++scritte;
        }
    }
    // The count logged is of rows journaled, and the line appears only when it is nonzero.
    if (scritte > 0)
        scrivi(1, QStringLiteral("righe di giornale mancanti recuperate: %1").arg(scritte));
    return true;
}

// A name counts as used if the server listing holds it or its .OK twin, ignoring case, or if any
// journal row carries it in SINVIATO. For example, for "20240302090503_042.avs" the twin checked
// is "20240302090503_042.OK".
bool InvioDati::nomeUsato(const QString& nome, const QStringList& sulServer) const {
    const QString conferma = nome.chopped(4) + QStringLiteral(".OK");
    if (sulServer.contains(nome, Qt::CaseInsensitive) || sulServer.contains(conferma, Qt::CaseInsensitive))
        return true;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI WHERE SINVIATO = ?"));
    q.addBindValue(nome);
    // A journal that cannot be read cannot vouch for the name either.
    return !q.exec() || !q.next() || q.value(0).toInt() > 0;
}

// Polls the clock every 20 ms, calling suAttesa, until it shows a later whole second than momento;
// the 2-second deadline bounds the wait if the clock stands still or goes back.
void InvioDati::attendiSecondoDopo(const QDateTime& momento) {
    QDeadlineTimer limite(2000);
    while (orologio().toSecsSinceEpoch() <= momento.toSecsSinceEpoch() && !limite.hasExpired()) {
        if (suAttesa)
            suAttesa();
        QThread::msleep(20);
    }
}

// The first name, from now on, that neither the server nor the journal
// knows; empty when the clock stays on used names.
QString InvioDati::scegliNome(const QStringList& sulServer) {
    // There are up to five clock readings, and after a used name the next reading waits for a
    // later second. An empty result therefore means all five readings gave used names.
    constexpr int kTentativi = 5;
    for (int tentativo = 0; tentativo < kTentativi; ++tentativo) {
        const QDateTime momento = orologio();
        const QString nome = NomeFile(momento, m_idSezione);
        if (!nomeUsato(nome, sulServer))
            return nome;
        attendiSecondoDopo(momento);
    }
    return {};
}

// Removes the files directly inside the export folder, hidden ones included, then the folder;
// rmdir only removes an empty folder, so a subfolder leaves it in place.
void InvioDati::svuotaCartella() {
    QDir cartella(m_cartella);
    if (!cartella.exists())
        return;
    for (const QString& nome : cartella.entryList(QDir::Files | QDir::Hidden))
        cartella.remove(nome);
    QDir().rmdir(m_cartella);
}

InvioDati::Esito InvioDati::esegui() {
    scrivi(0, QStringLiteral("---------- INIZIO PROCEDURA ----------"));
    scrivi(1, QStringLiteral("inizio preparazione dati per invio ..."));
    // Without a section code nothing can be told apart at the office.
    if (m_idSezione == 0) {
        scrivi(1, QStringLiteral("Sezione non impostata (Utility > Opzioni): nessun dato inviato!"),
               Colore::Rosso);
        scrivi(0, kAnnullata, Colore::Rosso);
        return Esito::Interrotto;
    }
    if (!recuperaRigheMancanti())
        return Esito::Interrotto;

    QSqlQuery q(m_db);
    // The batch is one more than the largest number in the journal; an empty table gives NULL,
    // which toInt() turns into 0, so the batch falls back to 1.
    if (!q.exec(QStringLiteral("SELECT MAX(IDESPORTAZIONE)+1 AS IDESPORTAZIONE\nFROM TB_ESPORTAZIONI")))
        return Esito::Interrotto;
    const int lotto = q.next() && q.value(0).toInt() > 0 ? q.value(0).toInt() : 1;
    q.finish();
    QSqlQuery segna(m_db);
    // Stamps every unsent row with the in-sending marker and the batch number. Rows already
    // in-sending from an earlier run that stopped keep their old batch number but still go into
    // this file, because ScriviFile selects by the marker alone.
    segna.prepare(
        QStringLiteral("UPDATE TB_ESPORTAZIONI SET SINVIATO = ?, IDESPORTAZIONE = ? WHERE SINVIATO = ?"));
    segna.addBindValue(GiornaleEsportazioni::kInInvio);
    segna.addBindValue(lotto);
    segna.addBindValue(GiornaleEsportazioni::kNonInviato);
    if (!segna.exec())
        return Esito::Interrotto;
    QSqlQuery conta(m_db);
    conta.prepare(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI WHERE SINVIATO = ?"));
    conta.addBindValue(GiornaleEsportazioni::kInInvio);
    if (!conta.exec() || !conta.next())
        return Esito::Interrotto;
    // With zero rows there is nothing to send, and no folder, file or connection is made.
    if (conta.value(0).toInt() == 0) {
        scrivi(1, QStringLiteral("nessuna dato da esportare presente!"), Colore::Rosso);
        scrivi(0, kAnnullata, Colore::Rosso);
        return Esito::NienteDaInviare;
    }
    conta.finish();

    if (!QDir().mkpath(m_cartella)) {
        fallisci(QStringLiteral("Impossibile creare cartella esportazione dati!"));
        return Esito::Interrotto;
    }
    // The first choice is checked only against the journal, since the server is not reachable yet;
    // it is checked again against the listing once connected.
    QString nome = scegliNome({});
    if (nome.isEmpty()) {
        fallisciPerche(QStringLiteral("Impossibile creare file esportazione dati!"),
                       QStringLiteral("nessun nome di file libero: l'orologio non avanza"));
        svuotaCartella();
        return Esito::Interrotto;
    }
    QString percorso = QDir(m_cartella).filePath(nome);
    scrivi(1, QStringLiteral("... fine preparazione dati per invio"));
    QString errore;
    if (!ScriviFile(m_db, percorso, suAttesa, &errore)) {
        fallisciPerche(QStringLiteral("Impossibile creare file esportazione dati!"), errore);
        svuotaCartella();
        return Esito::Interrotto;
    }

    scrivi(1, QStringLiteral("Avvio connessione al server Sezione Provinciale ..."));
    // A session left open by an earlier run is closed before the account is read and a new session
    // opened.
    m_sessione.chiudi();
    const std::optional<ContoFtp> conto = ContoFtp::Leggi(m_db, &errore);
    if (!conto || !m_sessione.apri(*conto, &errore)) {
        scrivi(1,
               QStringLiteral("Impossibile connettersi al server Sezione Provinciale!\rPROCEDURA ANNULLATA!"),
               Colore::Rosso);
        scrivi(2, errore, Colore::Rosso);
        scrivi(0, kInterrotta, Colore::Rosso);
        return Esito::Interrotto;
    }
    scrivi(2, QStringLiteral("connessione al server Sezione Provinciale avvenuta"));
    scrivi(2,
           m_sessione.cifrata() ? QStringLiteral("connessione cifrata (FTPS, TLS esplicito)")
                                : QStringLiteral("connessione NON cifrata (FTP): il server non offre TLS"),
           m_sessione.cifrata() ? Colore::Verde : Colore::Rosso);
    QStringList sulServer;
    // A listing that cannot be read is logged and left empty, so the name check falls back to the
    // journal alone.
    if (!m_sessione.elenco(&sulServer, &errore))
        scrivi(2,
               QStringLiteral("elenco dei file sul server non letto (%1): il nome si controlla sul giornale")
                   .arg(errore),
               Colore::Rosso);
    // A name found on the server is replaced by one free in both sources, and the local file is
    // renamed to it before uploading.
    if (nomeUsato(nome, sulServer)) {
        const QString nuovo = scegliNome(sulServer);
        const QString nuovoPercorso = QDir(m_cartella).filePath(nuovo);
        if (nuovo.isEmpty() || !QFile::rename(percorso, nuovoPercorso)) {
            fallisciPerche(QStringLiteral("Impossibile inviare il file esportazione dati!"),
                           QStringLiteral("il file %1 è già sul server").arg(nome));
            svuotaCartella();
            return Esito::Interrotto;
        }
        scrivi(2, QStringLiteral("%1 è già sul server: il file si chiama %2").arg(nome, nuovo));
        nome = nuovo;
        percorso = nuovoPercorso;
    }
    if (!m_sessione.invia(percorso, nome, &errore)) {
        fallisciPerche(QStringLiteral("Impossibile inviare il file esportazione dati!"), errore);
        svuotaCartella();
        return Esito::Interrotto;
    }
    // The local data file itself becomes the .OK file, so the confirmation uploaded later carries
    // the same bytes as the data file, under the twin name.
    const QString conferma = percorso.left(percorso.size() - 4) + QStringLiteral(".OK");
    if (!QFile::rename(percorso, conferma)) {
        fallisci(QStringLiteral("Impossibile confermare invio dati!"));
        svuotaCartella();
        return Esito::Interrotto;
    }
    // The data file is complete on the server: its rows are sent, whatever
    // becomes of the confirmation, and never go out again in a later file.
    QSqlQuery inviate(m_db);
    // Marking the rows with the file name also feeds nomeUsato(), so this name is never chosen
    // again.
    inviate.prepare(QStringLiteral("UPDATE TB_ESPORTAZIONI SET SINVIATO = ? WHERE SINVIATO = ?"));
    inviate.addBindValue(nome);
    inviate.addBindValue(GiornaleEsportazioni::kInInvio);
    if (!inviate.exec()) {
        fallisci(TestoErrore(inviate.lastError()));
        svuotaCartella();
        return Esito::Interrotto;
    }
    // The remote .OK name is derived from nome, not from the local path, so it matches the data
    // file as uploaded.
    if (!m_sessione.invia(conferma, nome.left(nome.size() - 4) + QStringLiteral(".OK"), &errore)) {
        fallisciPerche(QStringLiteral("Impossibile inviare il file esportazione dati!"), errore);
        svuotaCartella();
        return Esito::Interrotto;
    }
    m_sessione.chiudi();
    scrivi(1, QStringLiteral("Chiusura connessione al server Sezione Provinciale avvenuta"));
    svuotaCartella();
    scrivi(0, QStringLiteral("---------- PROCEDURA TERMINATA CORRETTAMENTE -----------"));
    return Esito::Inviato;
}

/*
 * Writes rows into the export journal TB_ESPORTAZIONI, mostly as INSERT … SELECT statements that
 * read donor and donation values from the stored tables in the same statement. The column list
 * kInserisci is followed by kRigaDonatore, by the text built by sqlRigaDonazione, or by a VALUES
 * list for deleted donors and the section row. Bind values are added positionally, so the order of
 * addBindValue calls must follow the order of the ? marks. A failed single-row write goes through
 * segnalaErrore, which flags the donor or donation and shows a message. The section row instead
 * runs inside a Transazione and hands its error back to the caller.
 */
#include "GiornaleEsportazioni.h"

#include "ErroreSql.h"
#include "Messaggio.h"
#include "Sessione.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// There are fifteen columns, from IDSEZIONE to SOPERAZ. Every SELECT or VALUES appended here must
// yield exactly fifteen values in this order.
const QString kInserisci = QStringLiteral(
    "INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, IDESPORTAZIONE, SDATA, STIPODONAZIONE, "
    "SSESSO, SSTATO, SDATANASCITA, SGRUPPO, SRH, DDATAULTIMA, DDATAPRIMA, SOPERAZ) ");

// Donor values as stored at this moment; the latest and first donation
// leave out suspensions. Missing texts go out as empty texts, a missing
// birth date or donation date as NULL.
const QString kRigaDonatore = QStringLiteral(
    "SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), 'T', D.INUMDONATORE, 0, CAST(? AS DATE), NULL, "
    "COALESCE(D.SSESSO, ''), COALESCE(D.IDSTATO, ''), D.DNATO_IL, COALESCE(D.IDSGRUPPO, ''), "
    "COALESCE(D.SRH, ''), "
    "(SELECT MAX(Z.SDATA) FROM TB_DONAZIONI Z WHERE Z.ITESSERA = D.ITESSERA AND Z.IDTIPO IS DISTINCT FROM "
    "'S'), "
    "(SELECT MIN(Z.SDATA) FROM TB_DONAZIONI Z WHERE Z.ITESSERA = D.ITESSERA AND Z.IDTIPO IS DISTINCT FROM "
    "'S'), "
    "CAST(? AS VARCHAR(1)) FROM TB_DONATORI D");

const QString kTesto =
    QStringLiteral("Attenzione: problemi su registrazione dati per trasmissione a sede Provinciale");
const QString kTitolo = QStringLiteral("Contattare Assistenza!");

// Each Operazione maps to its one-letter code. The empty return is reached only by a value outside
// the three listed cases.
QString codice(Operazione operazione) {
    switch (operazione) {
    case Operazione::Inserimento:
        return QStringLiteral("I");
    case Operazione::Modifica:
        return QStringLiteral("E");
    case Operazione::Cancellazione:
        return QStringLiteral("D");
    }
    return {};
}

// On failure this writes the driver's text into *errore, so errore must not be null.
bool esegui(QSqlQuery& q, QString* errore) {
    if (q.exec())
        return true;
    *errore = TestoErrore(q.lastError());
    return false;
}

// The single-row writers read the stored row in the same statement: no row
// read means the donor or donation is not there, and nothing can be sent.
bool scrittaUnaRiga(QSqlQuery& q, const QString& mancante, QString* errore) {
    if (!esegui(q, errore))
        return false;
    // An INSERT whose SELECT finds no row still succeeds, with zero rows affected. That case is
    // turned into the mancante text.
    if (q.numRowsAffected() > 0)
        return true;
    *errore = mancante;
    return false;
}

} // namespace

// Both markers are thirty characters long: all '0' for not sent, all '1' for a sending in
// progress.
const QString GiornaleEsportazioni::kNonInviato = QString(30, QLatin1Char('0'));
const QString GiornaleEsportazioni::kInInvio = QString(30, QLatin1Char('1'));

ContestoGiornale ContestoGiornale::dallaSessione() {
    // oggi is left invalid, so each write takes the workstation date at that moment.
    return {sessione().IdSezione, sessione().IdGruppoSezione, {}};
}

GiornaleEsportazioni::GiornaleEsportazioni(QSqlDatabase db, const ContestoGiornale& contesto)
    : m_db(db), m_contesto(contesto) {}

QDate GiornaleEsportazioni::dataScrittura() const {
    // For example, a context with oggi set to 1 March dates every row 1 March. Without it, rows
    // carry the current date.
    return m_contesto.oggi.isValid() ? m_contesto.oggi : QDate::currentDate();
}

bool GiornaleEsportazioni::RegistraEsportazione(TipoRiga tipo, int id, Operazione operazione) {
    QString errore;
    // Any kind other than Donatore takes the donation path, dated with the date of writing rather
    // than the donation's own date.
    const bool scritta = tipo == TipoRiga::Donatore ? scriviDonatore(id, operazione, &errore)
                                                    : scriviDonazione(id, operazione, false, &errore);
    if (!scritta)
        segnalaErrore(tipo, id, errore);
    return scritta;
}

bool GiornaleEsportazioni::ScriviTabEsportazioni(int numDonazione) {
    QString errore;
    // Passing true dates the row with the donation's SDATA instead of the date of writing.
    const bool scritta = scriviDonazione(numDonazione, Operazione::Inserimento, true, &errore);
    if (!scritta)
        segnalaErrore(TipoRiga::Donazione, numDonazione, errore);
    return scritta;
}

int GiornaleEsportazioni::EsportaTuttiIDonatori() {
    QSqlQuery q(m_db);
    q.prepare(kInserisci + kRigaDonatore);
    // Placeholders follow kRigaDonatore: section, group, date, operation. With no WHERE clause,
    // every donor gets a row.
    q.addBindValue(m_contesto.idSezione);
    q.addBindValue(m_contesto.idGruppo);
    q.addBindValue(dataScrittura());
    q.addBindValue(codice(Operazione::Inserimento));
    // With no donors, the statement succeeds and 0 is returned.
    if (q.exec())
        return q.numRowsAffected();

    // One statement: nothing was written, so every donor misses his row.
    const QString errore = TestoErrore(q.lastError());
    QSqlQuery segna(m_db);
    // After a failure, every donor gets BERRESPORT = 'S', and a single message follows.
    segna.exec(QStringLiteral("UPDATE TB_DONATORI SET BERRESPORT = 'S'"));
    MessaggioConDettagli(kTesto, kTitolo, errore, Icona::Errore);
    return -1;
}

bool GiornaleEsportazioni::ScriviRigaSezione(const QString& presidente, const QString& cellulare,
                                             QString* errore) {
    Transazione transazione(m_db);
    // A transaction that could not be opened stops before anything is deleted.
    if (!transazione.attiva()) {
        // The driver says nothing when a transaction is already open.
        const QString motivo = TestoErrore(transazione.errore());
        *errore = motivo.isEmpty() ? QStringLiteral("Una transazione è già aperta sul database") : motivo;
        return false;
    }
    QSqlQuery elimina(m_db);
    // The section's earlier "P" row is matched by group 0 and IDDON 0, and removed whatever its
    // SINVIATO.
    elimina.prepare(QStringLiteral("DELETE FROM TB_ESPORTAZIONI WHERE IDSEZIONE = ? AND IDGRUPPO = 0 "
                                   "AND STIPO = 'P' AND IDDON = 0"));
    elimina.addBindValue(m_contesto.idSezione);
    if (!esegui(elimina, errore))
        return false;

    QSqlQuery inserisci(m_db);
    // Group, IDDON and IDESPORTAZIONE are fixed at 0 and the type at "P". Columns not listed,
    // SINVIATO among them, take their defaults.
    inserisci.prepare(QStringLiteral("INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, "
                                     "IDESPORTAZIONE, SDATA, SPRESIDENTE, SCELLULARE, SOPERAZ) "
                                     "VALUES (?, 0, 'P', 0, 0, ?, ?, ?, ?)"));
    inserisci.addBindValue(m_contesto.idSezione);
    inserisci.addBindValue(dataScrittura());
    inserisci.addBindValue(presidente);
    inserisci.addBindValue(cellulare);
    // The section row always carries the "E" code.
    inserisci.addBindValue(codice(Operazione::Modifica));
    if (!esegui(inserisci, errore))
        return false;
    // A commit that fails is reported like a failed statement, with the transaction's error text.
    if (!transazione.conferma()) {
        *errore = TestoErrore(transazione.errore());
        return false;
    }
    return true;
}

bool GiornaleEsportazioni::scriviDonatore(int numDonatore, Operazione operazione, QString* errore) {
    QSqlQuery q(m_db);
    if (operazione == Operazione::Cancellazione) {
        // Written after the delete: nothing of the donor is left to read.
        q.prepare(kInserisci +
                  QStringLiteral("VALUES (?, ?, 'T', ?, 0, ?, NULL, NULL, NULL, NULL, NULL, NULL, "
                                 "NULL, NULL, ?)"));
        q.addBindValue(m_contesto.idSezione);
        q.addBindValue(m_contesto.idGruppo);
        q.addBindValue(numDonatore);
        q.addBindValue(dataScrittura());
        q.addBindValue(codice(operazione));
        return esegui(q, errore);
    }
    // Bind order: section, group, date and operation from kRigaDonatore, then the donor number for
    // the WHERE clause.
    q.prepare(kInserisci + kRigaDonatore + QStringLiteral(" WHERE D.INUMDONATORE = ?"));
    q.addBindValue(m_contesto.idSezione);
    q.addBindValue(m_contesto.idGruppo);
    q.addBindValue(dataScrittura());
    q.addBindValue(codice(operazione));
    q.addBindValue(numDonatore);
    return scrittaUnaRiga(q, QStringLiteral("Donatore n. %1 non trovato").arg(numDonatore), errore);
}

namespace {

// A donation row: a deleted donation goes out with its type only; the others
// with the donor's sex, group and Rh.
QString sqlRigaDonazione(bool dataDellaDonazione, bool cancellazione, const QString& condizione) {
    // For example, (true, false, "Z.SDATA >= ?") puts Z.SDATA in %1 and the donor join in %5. That
    // leaves the binds section, group, operation and the date bound. For a deletion, the donor
    // columns become NULL and no join is made, so only the donation must exist.
    return kInserisci +
           QStringLiteral("SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), 'Z', Z.INUMDONAZIONE, 0, %1, "
                          "COALESCE(Z.IDTIPO, ''), %2, NULL, NULL, %3, %4, NULL, NULL, CAST(? AS VARCHAR(1)) "
                          "FROM TB_DONAZIONI Z %5 WHERE ")
               .arg(dataDellaDonazione ? QStringLiteral("Z.SDATA") : QStringLiteral("CAST(? AS DATE)"),
                    cancellazione ? QStringLiteral("NULL") : QStringLiteral("COALESCE(D.SSESSO, '')"),
                    cancellazione ? QStringLiteral("NULL") : QStringLiteral("COALESCE(D.IDSGRUPPO, '')"),
                    cancellazione ? QStringLiteral("NULL") : QStringLiteral("COALESCE(D.SRH, '')"),
                    cancellazione ? QString()
                                  : QStringLiteral("JOIN TB_DONATORI D ON D.ITESSERA = Z.ITESSERA")) +
           condizione;
}

} // namespace

int GiornaleEsportazioni::RegistraDonazioniDal(const QDate& dal) {
    QSqlQuery q(m_db);
    // The date is the donation's own SDATA, so no date placeholder comes before the operation
    // code.
    q.prepare(sqlRigaDonazione(true, false, QStringLiteral("Z.SDATA >= ?")));
    q.addBindValue(m_contesto.idSezione);
    q.addBindValue(m_contesto.idGruppo);
    q.addBindValue(codice(Operazione::Inserimento));
    q.addBindValue(dal);
    // A failure here returns -1 with no flagging and no message, unlike the single-row writers.
    return q.exec() ? q.numRowsAffected() : -1;
}

bool GiornaleEsportazioni::scriviDonazione(int numDonazione, Operazione operazione, bool dataDellaDonazione,
                                           QString* errore) {
    QSqlQuery q(m_db);
    // A deletion drops the join. Any other operation needs the donor to exist as well, hence the
    // "o il suo donatore" text.
    q.prepare(sqlRigaDonazione(dataDellaDonazione, operazione == Operazione::Cancellazione,
                               QStringLiteral("Z.INUMDONAZIONE = ?")));
    q.addBindValue(m_contesto.idSezione);
    q.addBindValue(m_contesto.idGruppo);
    // The date is bound only when %1 holds a placeholder, which keeps binds in step with the ?
    // marks.
    if (!dataDellaDonazione)
        q.addBindValue(dataScrittura());
    q.addBindValue(codice(operazione));
    q.addBindValue(numDonazione);
    return scrittaUnaRiga(
        q, QStringLiteral("Donazione n. %1 o il suo donatore non trovati").arg(numDonazione), errore);
}

void GiornaleEsportazioni::segnalaErrore(TipoRiga tipo, int id, const QString& errore) {
    QSqlQuery segna(m_db);
    // The flag goes on the donor or the donation named by id, according to the row's kind.
    segna.prepare(tipo == TipoRiga::Donatore
                      ? QStringLiteral("UPDATE TB_DONATORI SET BERRESPORT = 'S' WHERE INUMDONATORE = ?")
                      : QStringLiteral("UPDATE TB_DONAZIONI SET BERRESPORT = 'S' WHERE INUMDONAZIONE = ?"));
    segna.addBindValue(id);
    segna.exec();
    // The message shows the fixed text and title, with the engine's error as details.
    MessaggioConDettagli(kTesto, kTitolo, errore, Icona::Errore);
}

#include "BloccoAggiornamento.h"
#include "ErroreSql.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QVariant>

namespace {

// The row's description signs it: prefix, attachment number, its connection
// time and the workstation, separated by "|". Any other row 0 is not ours.
const QString kPrefisso = QStringLiteral("Aggiornamento in corso|");
const QString kFormatoMomento = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
constexpr int kLunghezzaDescrizione = 100;

QStringList parti(const QString& descrizione) {
    return descrizione.mid(kPrefisso.size()).split(QLatin1Char('|'));
}

QString nomeNuovaConnessione() {
    static QAtomicInt contatore;
    return QStringLiteral("blocco-aggiornamento-%1").arg(contatore.fetchAndAddRelaxed(1));
}

// The connection time of an attachment as the engine reports it, to the
// millisecond: together with its number it names one attachment for good.
QString testoMomento(const QVariant& momento) {
    return momento.toDateTime().toString(kFormatoMomento);
}

} // namespace

BloccoAggiornamento::BloccoAggiornamento(QSqlDatabase db) : m_nomeConnessione(nomeNuovaConnessione()) {
    m_db = QSqlDatabase::cloneDatabase(db, m_nomeConnessione);
}

BloccoAggiornamento::~BloccoAggiornamento() {
    rilascia();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nomeConnessione);
}

void BloccoAggiornamento::rilascia() {
    if (!m_preso)
        return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("DELETE FROM TB_SYSSQL WHERE IDSQL = 0 AND SDESCRIZIONE = ?"));
    q.addBindValue(m_firma.testo);
    q.exec();
    m_preso = false;
}

bool BloccoAggiornamento::scriviRiga() {
    QSqlQuery propria(m_db);
    if (!propria.exec(QStringLiteral("SELECT MON$ATTACHMENT_ID, MON$TIMESTAMP FROM MON$ATTACHMENTS "
                                     "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")) ||
        !propria.next()) {
        m_errore = TestoErrore(propria.lastError());
        return false;
    }
    Firma firma;
    firma.connessione = propria.value(0).toLongLong();
    firma.testo = (kPrefisso + QString::number(firma.connessione) + QLatin1Char('|') +
                   testoMomento(propria.value(1)) + QLatin1Char('|') + QSysInfo::machineHostName())
                      .left(kLunghezzaDescrizione);
    propria.finish();
    QSqlQuery inserisci(m_db);
    inserisci.prepare(QStringLiteral("INSERT INTO TB_SYSSQL (IDSQL, STIPOSQL, SDESCRIZIONE, BESEGUITO) "
                                     "VALUES (0, 'DB', ?, 'S')"));
    inserisci.addBindValue(firma.testo);
    if (!inserisci.exec()) {
        m_errore = TestoErrore(inserisci.lastError());
        return false;
    }
    m_firma = firma;
    return true;
}

bool BloccoAggiornamento::leggiRiga(Firma* firma, bool* trovata) {
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT SDESCRIZIONE FROM TB_SYSSQL WHERE IDSQL = 0"))) {
        m_errore = TestoErrore(q.lastError());
        return false;
    }
    *trovata = q.next();
    if (*trovata) {
        firma->testo = q.value(0).toString();
        bool numero = false;
        firma->connessione = firma->testo.startsWith(kPrefisso) ? parti(firma->testo).value(0).toLongLong(&numero) : 0;
        if (!numero)
            firma->connessione = -1;
    }
    return true;
}

bool BloccoAggiornamento::connessioneViva(const Firma& firma) {
    // Each statement runs in a transaction of its own, so the engine's
    // monitoring picture is taken afresh every time.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT MON$TIMESTAMP FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"));
    q.addBindValue(firma.connessione);
    if (!q.exec() || !q.next())
        return false;
    return parti(firma.testo).value(1) == testoMomento(q.value(0));
}

BloccoAggiornamento::Esito BloccoAggiornamento::prova() {
    if (m_preso)
        return Esito::Preso;
    if (!m_db.isOpen() && !m_db.open()) {
        m_errore = TestoErrore(m_db.lastError());
        return Esito::NonDisponibile;
    }
    // Three rounds: the row may vanish or be taken over between our reads.
    for (int tentativo = 0; tentativo < 3; ++tentativo) {
        if (scriviRiga()) {
            m_preso = true;
            return Esito::Preso;
        }
        Firma firma;
        bool trovata = false;
        if (!leggiRiga(&firma, &trovata))
            return Esito::NonDisponibile;
        if (!trovata)
            continue;
        // A row 0 that no runner of ours wrote would hold the key for ever: no lock then.
        if (!firma.testo.startsWith(kPrefisso) || firma.connessione < 0)
            return Esito::NonDisponibile;
        if (connessioneViva(firma)) {
            const QStringList campi = parti(firma.testo);
            const QDateTime dal = QDateTime::fromString(campi.value(1), kFormatoMomento);
            m_detentore = QStringLiteral("postazione %1, dalle %2")
                              .arg(campi.value(2).isEmpty() ? QStringLiteral("sconosciuta") : campi.value(2),
                                   dal.toString(QStringLiteral("hh:mm 'del' dd/MM/yyyy")));
            return Esito::Occupato;
        }
        // Its runner was killed: the row is an orphan. Only that very row goes.
        QSqlQuery orfana(m_db);
        orfana.prepare(QStringLiteral("DELETE FROM TB_SYSSQL WHERE IDSQL = 0 AND SDESCRIZIONE = ?"));
        orfana.addBindValue(firma.testo);
        if (!orfana.exec()) {
            m_errore = TestoErrore(orfana.lastError());
            return Esito::NonDisponibile;
        }
    }
    return Esito::NonDisponibile;
}

/*
 * Works out, for each counting donation type, the first date a donor may give it again. One query
 * fetches all the counting types together with the enablement, the count of "D" enablements, the
 * latest donation, the year's "D" donations and IINDDONAZIONI. After that, each type asks
 * ControlliDonazione for its interval. For "P" without a "D" enablement, the 91st day after the
 * latest donation is added as a further lower bound. Testo turns one result into the line shown to
 * the user.
 */
#include "ProssimaDonazione.h"

#include "ControlliDonazione.h"
#include "ErroreSql.h"

#include <QSqlQuery>

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");

// Counting types with the donor's enablement, his enablement for "D", his
// latest donation and the year's whole-blood donations.
const QString kTipi = QStringLiteral(
    "SELECT T.IDTIPODONAZ, T.SDESCRIZIONE, A.BABILITATO, "
    "(SELECT COUNT(*) FROM TB_ABILITAZIONI X WHERE X.ITESSERA = D.ITESSERA AND X.IDTIPODONAZ = 'D' "
    "AND X.BABILITATO = 'S'), "
    "(SELECT MAX(Z.SDATA) FROM TB_DONAZIONI Z WHERE Z.ITESSERA = D.ITESSERA), "
    "(SELECT COUNT(*) FROM TB_DONAZIONI Z WHERE Z.ITESSERA = D.ITESSERA AND Z.IDTIPO = 'D' "
    "AND Z.SDATA BETWEEN ? AND ?), COALESCE(D.IINDDONAZIONI, 0) "
    "FROM TB_DONATORI D JOIN TB_TIPODONAZIONI T ON T.BINCREMENTA = 'S' "
    "LEFT JOIN TB_ABILITAZIONI A ON A.ITESSERA = D.ITESSERA AND A.IDTIPODONAZ = T.IDTIPODONAZ "
    "WHERE D.ITESSERA = ? ORDER BY T.IDTIPODONAZ");

// An invalid date means "no limit", so the other date wins. Two valid dates give the later one.
QDate piuTardi(const QDate& a, const QDate& b) {
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return qMax(a, b);
}

} // namespace

ProssimaDonazione::ProssimaDonazione(QSqlDatabase db) : m_db(db) {}

ProssimeDonazioni ProssimaDonazione::Leggi(int tessera, const QDate& oggi) {
    ProssimeDonazioni esito;
    QSqlQuery q(m_db);
    q.prepare(kTipi);
    // The first two values bind the BETWEEN bounds of the year's "D" count, taken as 1 January to
    // 31 December of oggi's year. The card number comes last.
    q.addBindValue(QDate(oggi.year(), 1, 1));
    q.addBindValue(QDate(oggi.year(), 12, 31));
    q.addBindValue(tessera);
    if (!q.exec()) {
        esito.errore = TestoErrore(q.lastError());
        return esito;
    }
    // A single checker is reused for every type in the loop.
    ControlliDonazione controlli(m_db, ProfiloDonazione::Scheda);
    while (q.next()) {
        DataPossibile data;
        data.tipo = q.value(0).toString().trimmed();
        data.descrizione = q.value(1).toString().trimmed();
        const QString abilitato = q.value(2).toString().trimmed();
        // A missing enablement row (a NULL from the LEFT JOIN) or a blank value counts as not
        // enabled; any stored value other than "N" counts as enabled.
        data.abilitato = !abilitato.isEmpty() && abilitato != QLatin1String("N");
        const bool abilitatoD = q.value(3).toInt() > 0;
        const QDate ultima = q.value(4).toDate();
        // These two values are the same on every row and are simply overwritten each time. If no
        // donor matches, there are no rows, both stay 0 and letto still becomes true.
        esito.nellAnno = q.value(5).toInt();
        esito.consentite = q.value(6).toInt();

        std::optional<IntervalloApplicato> intervallo;
        QSqlError errore;
        if (!controlli.LeggiIntervallo(tessera, data.tipo, QDate(9999, 12, 31), 0,
                                       VersoIntervallo::Precedenti, &intervallo, &errore)) {
            esito.errore = TestoErrore(errore);
            return esito;
        }
        if (intervallo) {
            data.dal = intervallo->primaDataConDomanda();
            data.senzaDomanda = intervallo->primaData();
        }
        // The rule counts from the server's today: day 91 after the latest
        // donation is the first it lets through. Without any donation it
        // never does, as the check stands.
        if (data.tipo == QLatin1String("P") && !abilitatoD) {
            if (ultima.isValid()) {
                // Example: a latest donation on 01/03 gives 31/05 as day 91. That date replaces
                // both dates when it is later than what the interval allowed.
                data.dal = piuTardi(data.dal, ultima.addDays(91));
                data.senzaDomanda = piuTardi(data.senzaDomanda, ultima.addDays(91));
            } else {
                // With no donation at all, "P" is refused outright instead of being given a date.
                data.abilitato = false;
            }
        }
        esito.tipi << data;
    }
    esito.letto = true;
    return esito;
}

// Example outputs: "da subito"; "dal X" when both dates match; "dal X (senza conferma dal Y)" when
// the date without the question differs. A disabled type returns its text before any date is
// looked at.
QString ProssimaDonazione::Testo(const DataPossibile& data) {
    if (!data.abilitato)
        return QStringLiteral("non abilitato");
    QString testo = data.dal.isValid() ? QStringLiteral("dal ") + data.dal.toString(kFormato)
                                       : QStringLiteral("da subito");
    if (data.senzaDomanda.isValid() && data.senzaDomanda != data.dal)
        testo += QStringLiteral(" (senza conferma dal %1)").arg(data.senzaDomanda.toString(kFormato));
    return testo;
}

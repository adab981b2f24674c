/*
 * Checks a donation request against the database before it is written. Controlla runs the donor
 * rules, the known type, the date, the same-day clash, the intervals before and after, and the
 * enablement, in that order, and returns the first refusal or nullopt. The profile chosen at
 * construction, Scheda or Lotto, picks the interval query and how strictly the enablement is read.
 * Every SQL failure becomes a guasto refusal, so no check is skipped silently. AvvisoAnnuale is a
 * separate warning about the yearly allowance.
 */
#include "ControlliDonazione.h"

#include "ErroreSql.h"
#include "RegoleDonazione.h"

#include <QSqlQuery>

namespace {

// The sex value that turns on the women's margin.
const QString kDonna = QStringLiteral("F");

// The closest donation on one side whose pair of types has an interval row;
// the donor's own row of the pair replaces the general one. {G} and {P} join
// the pair in the order of time, {LATO} and {ORDINE} pick the side.
const QString kIntervalloScheda = QStringLiteral(
    "SELECT FIRST 1 D.SDATA, "
    "CASE WHEN P.ITESSERA IS NULL THEN COALESCE(G.IGIORNI, 0) ELSE COALESCE(P.IGIORNI, 0) END, "
    "CASE WHEN P.ITESSERA IS NULL THEN COALESCE(G.NDIFFDONNE, 0) ELSE COALESCE(P.NDIFFDONNE, 0) END, "
    "(SELECT UPPER(SSESSO) FROM TB_DONATORI WHERE ITESSERA = D.ITESSERA) "
    "FROM TB_DONAZIONI D "
    "LEFT JOIN TB_INTERVALLI G ON {G} AND G.ITESSERA = 0 "
    "LEFT JOIN TB_INTERVALLI P ON {P} AND P.ITESSERA = ? "
    "WHERE D.ITESSERA = ? AND D.SDATA {LATO} ? AND D.INUMDONAZIONE IS DISTINCT FROM ? "
    "AND (G.ITESSERA IS NOT NULL OR P.ITESSERA IS NOT NULL) ORDER BY D.SDATA {ORDINE}");

// Batch entry: the general row only, always a hard limit.
const QString kIntervalloLotto = QStringLiteral(
    "SELECT FIRST 1 D.SDATA, COALESCE(G.IGIORNI, 0), 0, '' "
    "FROM TB_DONAZIONI D "
    "JOIN TB_INTERVALLI G ON {G} AND G.ITESSERA = 0 "
    "WHERE D.ITESSERA = ? AND D.SDATA {LATO} ? AND D.INUMDONAZIONE IS DISTINCT FROM ? "
    "ORDER BY D.SDATA {ORDINE}");

// Joins an interval row to the pair of types in time order. Looking back, the stored donation D is
// the earlier type and the requested type, bound here, is the later one; looking forward, the
// roles are swapped.
QString coppia(const QString& tabella, VersoIntervallo verso) {
    return verso == VersoIntervallo::Precedenti
               ? QStringLiteral("%1.IDTIPODONAZOLD = D.IDTIPO AND %1.IDTIPODONAZNEW = ?").arg(tabella)
               : QStringLiteral("%1.IDTIPODONAZOLD = ? AND %1.IDTIPODONAZNEW = D.IDTIPO").arg(tabella);
}

// The 90-day rule of "P": enabled for "D", or more than 90 days past the
// latest stored donation, by the server's date.
const QString kAbilitazione = QStringLiteral(
    "SELECT T.BINCREMENTA, A.BABILITATO, "
    "CASE WHEN EXISTS (SELECT 1 FROM TB_ABILITAZIONI X WHERE X.ITESSERA = ? AND X.IDTIPODONAZ = 'D' "
    "AND X.BABILITATO = 'S') "
    "OR CURRENT_DATE - (SELECT MAX(Z.SDATA) FROM TB_DONAZIONI Z WHERE Z.ITESSERA = ?) > 90 THEN 1 ELSE 0 END "
    "FROM TB_TIPODONAZIONI T "
    "LEFT JOIN TB_ABILITAZIONI A ON A.ITESSERA = ? AND A.IDTIPODONAZ = T.IDTIPODONAZ "
    "WHERE T.IDTIPODONAZ = ?");

} // namespace

const QString ControlliDonazione::kStessoGiorno =
    QStringLiteral("ATTENZIONE: E'già presente una donazione per la data selezionata!");
const QString ControlliDonazione::kIntervalloInsufficiente =
    QStringLiteral("Intervallo di tempo trascorso dall''ultima donazione di questo tipo insufficiente! "
                   "Impossibile proseguire.");
const QString ControlliDonazione::kIntervalloDomanda =
    QStringLiteral("Intervallo di tempo trascorso dall''ultima donazione di questo tipo "
                   "insufficiente,PROSEGUIRE COMUNQUE?");
const QString ControlliDonazione::kSuccessivaInsufficiente =
    QStringLiteral("Intervallo di tempo fino alla donazione successiva del %1 insufficiente! "
                   "Impossibile proseguire.");
const QString ControlliDonazione::kSuccessivaDomanda =
    QStringLiteral("Intervallo di tempo fino alla donazione successiva del %1 insufficiente,"
                   "PROSEGUIRE COMUNQUE?");
const QString ControlliDonazione::kNonAbilitato =
    QStringLiteral("ATTENZIONE: Donatore non abilitato per questo tipo di donazione");
const QString ControlliDonazione::kPlasmaferesiRecente =
    QStringLiteral(" (o ultima plasmaferesi troppo recente per donatore non abilitato ad effettuare "
                   "donazioni (min. 90 gg.))");
const QString ControlliDonazione::kAnnuale =
    QStringLiteral("ATTENZIONE: N° Donazioni Effettuate superiore alle consntite per l'anno in corso!");

// The profile stays fixed for the object's whole life and chooses between the record and batch
// queries and rules.
ControlliDonazione::ControlliDonazione(QSqlDatabase db, ProfiloDonazione profilo)
    : m_db(db), m_profilo(profilo) {}

// A failed query ends the check with a refusal that carries the engine's text, so nothing is
// written on a check that did not run.
RifiutoDonazione ControlliDonazione::guasto(const QSqlError& errore) {
    return {QStringLiteral("Controllo della donazione non riuscito: nulla è stato scritto.\n") +
                TestoErrore(errore),
            QStringLiteral("Donazioni")};
}

// The checks run in this order, and the first refusal wins, so later queries do not run: an
// unreadable donor, the donor rules, the type, the date against birth and today, the same day, the
// intervals, and last the enablement. A request numbered 0 is a new donation; any other number
// edits that donation.
std::optional<RifiutoDonazione> ControlliDonazione::Controlla(const RichiestaDonazione& richiesta) {
    RifiutoDonazione rifiuto;
    const auto donatore = RegoleDonazione::Leggi(m_db, richiesta.tessera, &rifiuto);
    if (!donatore)
        return rifiuto;
    const AzioneDonazione azione =
        richiesta.numero == 0 ? AzioneDonazione::Aggiungi : AzioneDonazione::Modifica;
    if (auto no = RegoleDonazione::Consentita(*donatore, azione, m_profilo))
        return no;
    if (auto no = tipoConosciuto(richiesta.tipo))
        return no;
    if (auto no = RegoleDonazione::DataAmmessa(richiesta.data, donatore->nascita, QDate::currentDate()))
        return no;
    if (auto no = StessoGiorno(richiesta))
        return no;
    if (auto no = Intervallo(richiesta))
        return no;
    return Abilitazione(richiesta);
}

// An exec failure gives guasto; no row means the type is not in TB_TIPODONAZIONI.
std::optional<RifiutoDonazione> ControlliDonazione::tipoConosciuto(const QString& tipo) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT 1 FROM TB_TIPODONAZIONI WHERE IDTIPODONAZ = ?"));
    q.addBindValue(tipo);
    if (!q.exec())
        return guasto(q.lastError());
    if (q.next())
        return std::nullopt;
    return RifiutoDonazione{QStringLiteral("Tipo di donazione sconosciuto: \"%1\".").arg(tipo),
                            QStringLiteral("Donazioni")};
}

std::optional<RifiutoDonazione> ControlliDonazione::StessoGiorno(const RichiestaDonazione& richiesta) {
    // An edited donation does not meet itself, but does meet any other
    // donation of the day it moves to.
    QSqlQuery q(m_db);
    // IS DISTINCT FROM leaves out the edited donation by its number and, unlike <>, keeps rows
    // whose INUMDONAZIONE is NULL.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE ITESSERA = ? AND SDATA = ? "
                             "AND INUMDONAZIONE IS DISTINCT FROM ?"));
    q.addBindValue(richiesta.tessera);
    q.addBindValue(richiesta.data);
    q.addBindValue(richiesta.numero);
    // A query that returns no row is reported as a failure too.
    if (!q.exec() || !q.next())
        return guasto(q.lastError());
    if (q.value(0).toInt() == 0)
        return std::nullopt;
    RifiutoDonazione rifiuto{kStessoGiorno, QStringLiteral("Donazioni")};
    rifiuto.svuotaData = true;
    return rifiuto;
}

// A woman's limit adds the margin: giorni 90 and margine 30 give riferimento plus 120 days. A
// limit of 0 means no limit and returns an invalid date.
QDate IntervalloApplicato::primaData() const {
    const int limite = donna ? giorni + margine : giorni;
    return limite == 0 ? QDate() : riferimento.addDays(limite);
}

// The earliest date at which a woman's donation only raises a question instead of a refusal: with
// 90 and 30 this is riferimento plus 90, while primaData stays at plus 120. For a man, without a
// positive margin, or with no limit, it equals primaData.
QDate IntervalloApplicato::primaDataConDomanda() const {
    if (!donna || margine <= 0 || giorni + margine == 0)
        return primaData();
    return riferimento.addDays(giorni);
}

// Days between the two donations in time order, so the result is positive when they lie on the
// expected sides of each other.
int IntervalloApplicato::trascorsi(const QDate& data) const {
    return verso == VersoIntervallo::Precedenti ? riferimento.daysTo(data) : data.daysTo(riferimento);
}

// Finds the nearest donation on one side of data that has an applicable interval row, leaving
// intervallo empty when there is none; it returns false only when the query fails, setting errore.
// Placeholders are filled in text order: with the record query, the {G} type, the {P} type and the
// card for P come first, then, in both queries, the card, the date and the excluded number.
bool ControlliDonazione::LeggiIntervallo(int tessera, const QString& tipo, const QDate& data, int escluso,
                                         VersoIntervallo verso,
                                         std::optional<IntervalloApplicato>* intervallo, QSqlError* errore) {
    const bool scheda = m_profilo == ProfiloDonazione::Scheda;
    const bool prima = verso == VersoIntervallo::Precedenti;
    QSqlQuery q(m_db);
    // The markers are replaced only with fixed text, never with request values.
    QString sql = scheda ? kIntervalloScheda : kIntervalloLotto;
    sql.replace(QStringLiteral("{G}"), coppia(QStringLiteral("G"), verso))
        .replace(QStringLiteral("{P}"), coppia(QStringLiteral("P"), verso))
        .replace(QStringLiteral("{LATO}"), prima ? QStringLiteral("<") : QStringLiteral(">"))
        .replace(QStringLiteral("{ORDINE}"), prima ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    q.prepare(sql);
    q.addBindValue(tipo);
    if (scheda) {
        q.addBindValue(tipo);
        q.addBindValue(tessera);
    }
    q.addBindValue(tessera);
    q.addBindValue(data);
    q.addBindValue(escluso);
    if (!q.exec()) {
        *errore = q.lastError();
        return false;
    }
    // Reset first, so a call that finds no row never leaves an earlier result in place.
    intervallo->reset();
    // Batch rows carry a margin of 0 and an empty sex, so they are never read as a woman's
    // interval.
    if (q.next())
        *intervallo = IntervalloApplicato{q.value(0).toDate(), q.value(1).toInt(), q.value(2).toInt(),
                                          q.value(3).toString().trimmed() == kDonna, verso};
    return true;
}

std::optional<RifiutoDonazione> ControlliDonazione::Intervallo(const RichiestaDonazione& richiesta) {
    // A refusal on either side outweighs a question on the other.
    const auto prima = intervalloDaUnLato(richiesta, VersoIntervallo::Precedenti);
    if (prima && !prima->domanda)
        return prima;
    // The later side is queried only when the earlier side gave nothing or a question; when both
    // sides give a question, the earlier one is returned.
    const auto dopo = intervalloDaUnLato(richiesta, VersoIntervallo::Successive);
    if (dopo && !dopo->domanda)
        return dopo;
    return prima ? prima : dopo;
}

// Judges one side: no row, a limit of 0 or enough days elapsed all pass. With giorni 90 and a
// woman's margin of 30, 80 days is a refusal, 100 days a question unless margineConfermato is set,
// and 120 days passes; for a man, 100 days passes. The forward message names the later donation's
// date.
std::optional<RifiutoDonazione> ControlliDonazione::intervalloDaUnLato(const RichiestaDonazione& richiesta,
                                                                       VersoIntervallo verso) {
    std::optional<IntervalloApplicato> intervallo;
    QSqlError errore;
    if (!LeggiIntervallo(richiesta.tessera, richiesta.tipo, richiesta.data, richiesta.numero, verso,
                         &intervallo, &errore))
        return guasto(errore);
    if (!intervallo)
        return std::nullopt;
    const int limite = intervallo->donna ? intervallo->giorni + intervallo->margine : intervallo->giorni;
    const int trascorsi = intervallo->trascorsi(richiesta.data);
    if (limite == 0 || trascorsi >= limite)
        return std::nullopt;
    const bool successiva = verso == VersoIntervallo::Successive;
    const QString data = intervallo->riferimento.toString(QStringLiteral("dd/MM/yyyy"));
    const RifiutoDonazione rifiuto{successiva ? kSuccessivaInsufficiente.arg(data) : kIntervalloInsufficiente,
                                   QStringLiteral("ATTENZIONE")};
    // A question is possible only for a woman with a positive margin who is past the plain days;
    // anything shorter is a refusal.
    if (!intervallo->donna || intervallo->margine <= 0 || trascorsi < intervallo->giorni)
        return rifiuto;
    // Once the margin is confirmed, the same request passes on the second call.
    if (richiesta.margineConfermato)
        return std::nullopt;
    RifiutoDonazione domanda{successiva ? kSuccessivaDomanda.arg(data) : kIntervalloDomanda,
                             QStringLiteral("ATTENZIONE!!"), Icona::Domanda};
    domanda.domanda = true;
    return domanda;
}

// Types whose BINCREMENTA is not 'S' are never refused here. Otherwise, the batch profile refuses
// only an explicit 'N', while the record profile also refuses a missing enablement row and, for
// "P", a donor who fails the 90-day rule.
std::optional<RifiutoDonazione> ControlliDonazione::Abilitazione(const RichiestaDonazione& richiesta) {
    QSqlQuery q(m_db);
    q.prepare(kAbilitazione);
    // The three card binds feed X, Z and A in the order they appear in the query text; the last
    // bind is the type.
    q.addBindValue(richiesta.tessera);
    q.addBindValue(richiesta.tessera);
    q.addBindValue(richiesta.tessera);
    q.addBindValue(richiesta.tipo);
    if (!q.exec())
        return guasto(q.lastError());
    if (!q.next())
        return RifiutoDonazione{QStringLiteral("Tipo di donazione sconosciuto: \"%1\".").arg(richiesta.tipo),
                                QStringLiteral("Donazioni")};
    if (q.value(0).toString().trimmed() != QLatin1String("S"))
        return std::nullopt;

    const QString abilitato = q.value(1).toString().trimmed();
    if (m_profilo == ProfiloDonazione::Lotto) {
        if (abilitato != QLatin1String("N"))
            return std::nullopt;
        return RifiutoDonazione{kNonAbilitato + QLatin1Char('!'), QStringLiteral("Donazioni Anno")};
    }
    const bool plasmaferesi = richiesta.tipo == QLatin1String("P");
    // Types other than "P" skip the 90-day rule. A donor with no stored donation has a NULL day
    // difference, which is not above 90, so he fails the rule unless he is enabled for "D".
    const bool regola90 = !plasmaferesi || q.value(2).toInt() == 1;
    if (!abilitato.isEmpty() && abilitato != QLatin1String("N") && regola90)
        return std::nullopt;
    return RifiutoDonazione{kNonAbilitato + (plasmaferesi ? kPlasmaferesiRecente : QString()) +
                                QLatin1Char('!'),
                            QStringLiteral("Abilitazione")};
}

// Warns only for types counted by BINCREMENTA, and only when the donor's allowance IINDDONAZIONI
// (0 when NULL) is below this year's whole-blood donations plus the one being made: with an
// allowance of 4, three stored donations pass and four warn. A missing type or donor row gives no
// warning.
std::optional<RifiutoDonazione> ControlliDonazione::AvvisoAnnuale(int tessera, const QString& tipo,
                                                                  const QDate& oggi, int escluso) {
    // Only whole-blood donations count against the allowance, whatever
    // counting type was picked.
    QSqlQuery q(m_db);
    q.prepare(
        QStringLiteral("SELECT T.BINCREMENTA, COALESCE(D.IINDDONAZIONI, 0), "
                       "(SELECT COUNT(*) FROM TB_DONAZIONI Z WHERE Z.IDTIPO = 'D' AND Z.ITESSERA = ? "
                       "AND Z.SDATA BETWEEN ? AND ? AND Z.INUMDONAZIONE IS DISTINCT FROM ?) "
                       "FROM TB_TIPODONAZIONI T, TB_DONATORI D WHERE T.IDTIPODONAZ = ? AND D.ITESSERA = ?"));
    q.addBindValue(tessera);
    // The whole calendar year of oggi, with the first and last day both included by BETWEEN.
    q.addBindValue(QDate(oggi.year(), 1, 1));
    q.addBindValue(QDate(oggi.year(), 12, 31));
    // escluso leaves the edited donation out of the count, since the one being made is added as
    // the +1.
    q.addBindValue(escluso);
    q.addBindValue(tipo);
    q.addBindValue(tessera);
    if (!q.exec())
        return guasto(q.lastError());
    if (!q.next() || q.value(0).toString().trimmed() != QLatin1String("S"))
        return std::nullopt;
    if (q.value(1).toInt() >= q.value(2).toInt() + 1)
        return std::nullopt;
    return RifiutoDonazione{kAnnuale, QStringLiteral("Donazioni Anno")};
}

#include "ControlliDonazione.h"

#include "ErroreSql.h"

#include <QSqlQuery>

namespace {

const QString kDonna = QStringLiteral("F");

// The closest earlier donation whose pair of types has an interval row; the
// donor's own row of the pair replaces the general one.
const QString kIntervalloScheda = QStringLiteral(
    "SELECT FIRST 1 D.SDATA, "
    "CASE WHEN P.ITESSERA IS NULL THEN COALESCE(G.IGIORNI, 0) ELSE COALESCE(P.IGIORNI, 0) END, "
    "CASE WHEN P.ITESSERA IS NULL THEN COALESCE(G.NDIFFDONNE, 0) ELSE COALESCE(P.NDIFFDONNE, 0) END, "
    "(SELECT UPPER(SSESSO) FROM TB_DONATORI WHERE ITESSERA = D.ITESSERA) "
    "FROM TB_DONAZIONI D "
    "LEFT JOIN TB_INTERVALLI G ON G.IDTIPODONAZOLD = D.IDTIPO AND G.IDTIPODONAZNEW = ? AND G.ITESSERA = 0 "
    "LEFT JOIN TB_INTERVALLI P ON P.IDTIPODONAZOLD = D.IDTIPO AND P.IDTIPODONAZNEW = ? AND P.ITESSERA = ? "
    "WHERE D.ITESSERA = ? AND D.SDATA < ? AND (G.ITESSERA IS NOT NULL OR P.ITESSERA IS NOT NULL)");

// Batch entry: the general row only, always a hard limit.
const QString kIntervalloLotto = QStringLiteral(
    "SELECT FIRST 1 D.SDATA, COALESCE(G.IGIORNI, 0), 0, '' "
    "FROM TB_DONAZIONI D "
    "JOIN TB_INTERVALLI G ON G.IDTIPODONAZOLD = D.IDTIPO AND G.IDTIPODONAZNEW = ? AND G.ITESSERA = 0 "
    "WHERE D.ITESSERA = ? AND D.SDATA < ?");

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
const QString ControlliDonazione::kNonAbilitato =
    QStringLiteral("ATTENZIONE: Donatore non abilitato per questo tipo di donazione");
const QString ControlliDonazione::kPlasmaferesiRecente =
    QStringLiteral(" (o ultima plasmaferesi troppo recente per donatore non abilitato ad effettuare "
                   "donazioni (min. 90 gg.))");
const QString ControlliDonazione::kAnnuale =
    QStringLiteral("ATTENZIONE: N° Donazioni Effettuate superiore alle consntite per l'anno in corso!");

ControlliDonazione::ControlliDonazione(QSqlDatabase db, ProfiloDonazione profilo)
    : m_db(db), m_profilo(profilo) {}

RifiutoDonazione ControlliDonazione::guasto(const QSqlError& errore) {
    return {QStringLiteral("Controllo della donazione non riuscito: nulla è stato scritto.\n") +
                TestoErrore(errore),
            QStringLiteral("Donazioni")};
}

std::optional<RifiutoDonazione> ControlliDonazione::Controlla(const RichiestaDonazione& richiesta,
                                                              const QDate& dataPrecedente) {
    if (auto rifiuto = StessoGiorno(richiesta))
        return rifiuto;
    if (auto rifiuto = Intervallo(richiesta, dataPrecedente))
        return rifiuto;
    return Abilitazione(richiesta);
}

std::optional<RifiutoDonazione> ControlliDonazione::StessoGiorno(const RichiestaDonazione& richiesta) {
    // An edited donation does not meet itself, but does meet any other
    // donation of the day it moves to.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE ITESSERA = ? AND SDATA = ? "
                             "AND INUMDONAZIONE IS DISTINCT FROM ?"));
    q.addBindValue(richiesta.tessera);
    q.addBindValue(richiesta.data);
    q.addBindValue(richiesta.numero);
    if (!q.exec() || !q.next())
        return guasto(q.lastError());
    if (q.value(0).toInt() == 0)
        return std::nullopt;
    RifiutoDonazione rifiuto{kStessoGiorno, QStringLiteral("Donazioni")};
    rifiuto.svuotaData = true;
    return rifiuto;
}

QDate IntervalloApplicato::primaData() const {
    const int limite = donna ? giorni + margine : giorni;
    return limite == 0 ? QDate() : riferimento.addDays(limite);
}

QDate IntervalloApplicato::primaDataConDomanda() const {
    if (!donna || margine <= 0 || giorni + margine == 0)
        return primaData();
    return riferimento.addDays(giorni);
}

bool ControlliDonazione::LeggiIntervallo(int tessera, const QString& tipo, const QDate& prima,
                                         const QDate& dataPrecedente,
                                         std::optional<IntervalloApplicato>* intervallo, QSqlError* errore) {
    const bool scheda = m_profilo == ProfiloDonazione::Scheda;
    QString sql = scheda ? kIntervalloScheda : kIntervalloLotto;
    if (dataPrecedente.isValid())
        sql += QStringLiteral(" AND D.SDATA <> ?");
    sql += QStringLiteral(" ORDER BY D.SDATA DESC");
    QSqlQuery q(m_db);
    q.prepare(sql);
    q.addBindValue(tipo);
    if (scheda) {
        q.addBindValue(tipo);
        q.addBindValue(tessera);
    }
    q.addBindValue(tessera);
    q.addBindValue(prima);
    if (dataPrecedente.isValid())
        q.addBindValue(dataPrecedente);
    if (!q.exec()) {
        *errore = q.lastError();
        return false;
    }
    intervallo->reset();
    if (q.next())
        *intervallo = IntervalloApplicato{q.value(0).toDate(), q.value(1).toInt(), q.value(2).toInt(),
                                          q.value(3).toString().trimmed() == kDonna};
    return true;
}

std::optional<RifiutoDonazione> ControlliDonazione::Intervallo(const RichiestaDonazione& richiesta,
                                                               const QDate& dataPrecedente) {
    std::optional<IntervalloApplicato> intervallo;
    QSqlError errore;
    if (!LeggiIntervallo(richiesta.tessera, richiesta.tipo, richiesta.data, dataPrecedente, &intervallo,
                         &errore))
        return guasto(errore);
    if (!intervallo)
        return std::nullopt;
    const QDate senzaDomanda = intervallo->primaData();
    if (!senzaDomanda.isValid() || senzaDomanda <= richiesta.data)
        return std::nullopt;
    const RifiutoDonazione rifiuto{kIntervalloInsufficiente, QStringLiteral("ATTENZIONE")};
    if (intervallo->primaDataConDomanda() > richiesta.data)
        return rifiuto;
    if (richiesta.margineConfermato)
        return std::nullopt;
    RifiutoDonazione domanda{kIntervalloDomanda, QStringLiteral("ATTENZIONE!!"), Icona::Domanda};
    domanda.domanda = true;
    return domanda;
}

std::optional<RifiutoDonazione> ControlliDonazione::Abilitazione(const RichiestaDonazione& richiesta) {
    QSqlQuery q(m_db);
    q.prepare(kAbilitazione);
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
    const bool regola90 = !plasmaferesi || q.value(2).toInt() == 1;
    if (!abilitato.isEmpty() && abilitato != QLatin1String("N") && regola90)
        return std::nullopt;
    return RifiutoDonazione{kNonAbilitato + (plasmaferesi ? kPlasmaferesiRecente : QString()) +
                                QLatin1Char('!'),
                            QStringLiteral("Abilitazione")};
}

std::optional<RifiutoDonazione> ControlliDonazione::AvvisoAnnuale(int tessera, const QString& tipo,
                                                                  const QDate& oggi) {
    // Only whole-blood donations count against the allowance, whatever
    // counting type was picked.
    QSqlQuery q(m_db);
    q.prepare(
        QStringLiteral("SELECT T.BINCREMENTA, COALESCE(D.IINDDONAZIONI, 0), "
                       "(SELECT COUNT(*) FROM TB_DONAZIONI Z WHERE Z.IDTIPO = 'D' AND Z.ITESSERA = ? "
                       "AND Z.SDATA BETWEEN ? AND ?) "
                       "FROM TB_TIPODONAZIONI T, TB_DONATORI D WHERE T.IDTIPODONAZ = ? AND D.ITESSERA = ?"));
    q.addBindValue(tessera);
    q.addBindValue(QDate(oggi.year(), 1, 1));
    q.addBindValue(QDate(oggi.year(), 12, 31));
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

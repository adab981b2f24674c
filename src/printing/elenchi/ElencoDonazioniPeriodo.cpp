/*
 * Composes the per-donor donations list as one statement. Each row is a donation of the chosen
 * types in the period, carrying NEL_PERIODO: the donor's count of such donations. The same count,
 * as a correlated subquery, leaves out donors below a minimum. The visibility of the detail
 * section follows the options.
 */
#include "ElencoDonazioniPeriodo.h"

#include <QStringList>

using namespace CriteriElenco;

StampaElenco ElencoDonazioniPeriodo::Componi(const Opzioni& o) {
    StampaElenco e;
    e.modello = QStringLiteral("ElencoDonazioniPeriodo");
    e.finestra = QStringLiteral("frTipoStampaDonazioniPeriodo");
    e.didascalia = QStringLiteral("Stampa Donazioni");
    e.intestazione = o.intestazione;

    QVariantMap valori{{QStringLiteral("DAL"), o.dal}, {QStringLiteral("AL"), o.al}};
    QString stato;
    // "T" adds no state filter; any other value is bound as STATO and applied both in the count
    // and in the main condition.
    if (o.stato != QLatin1String("T")) {
        stato = QStringLiteral(" AND (IDSTATO = :STATO)");
        valori.insert(QStringLiteral("STATO"), o.stato);
    }
    // The donor's donations of the chosen types in the period: shown on the
    // donor's line, which comes before them, and the threshold of "minimo".
    const QString nelPeriodo = QStringLiteral("(SELECT COUNT(*) FROM TB_DONAZIONI CONTATE WHERE "
                                              "(CONTATE.SDATA >= :DAL AND CONTATE.SDATA <= :AL)") +
                               CondizioneTipi(o.tipi, QStringLiteral("CONTATE.IDTIPO"), valori) + stato +
                               QStringLiteral(" AND CONTATE.ITESSERA = TB_DONATORI.ITESSERA)");
    QStringList righe{
        QStringLiteral("SELECT TB_DONAZIONI.*,TB_TIPODONAZIONI.SDESCRIZIONE, "),
        QStringLiteral("TB_DONATORI.ITESSERA,TB_DONATORI.ICODICE,TB_DONATORI.SCOGNOME,TB_DONATORI.SNOME,"),
        QStringLiteral("IDSGRUPPO,SRH,IDSOTTOGR1_1,IDSOTTOGR1_2,IDSOTTOGR1_3,IDSOTTOGR1_4,IDSOTTOGR1_5,"),
        QStringLiteral(
            "SSOTTOGR2,SSOTTOGR3,SSOTTOGR4,1 AS CONTA, TB_DONATORI.IDONAZIONI_TOT, TB_DONATORI.IDSTATO,"),
        nelPeriodo + QStringLiteral(" AS NEL_PERIODO"),
        QStringLiteral("FROM TB_DONAZIONI"),
        QStringLiteral("INNER JOIN TB_DONATORI ON TB_DONAZIONI.ITESSERA = TB_DONATORI.ITESSERA"),
        QStringLiteral("INNER JOIN TB_TIPODONAZIONI ON TB_DONAZIONI.IDTIPO = TB_TIPODONAZIONI.IDTIPODONAZ"),
        QStringLiteral("WHERE"),
        QStringLiteral("(TB_DONAZIONI.SDATA >= :DAL AND TB_DONAZIONI.SDATA <= :AL)"),
        CondizioneTipi(o.tipi, QStringLiteral("TB_DONAZIONI.IDTIPO"), valori) + stato};
    // A minimum of 1 needs no filter: the row's own donation already meets the subquery's
    // conditions, so NEL_PERIODO is at least 1. With a minimum of 3, donors with only two matching
    // donations are left out.
    if (o.minimo > 1) {
        righe << QStringLiteral("AND ") + nelPeriodo + QStringLiteral(" >= :MINIMO");
        valori.insert(QStringLiteral("MINIMO"), o.minimo);
    }
    if (o.gruppo.id != 0) {
        righe << QStringLiteral("AND IDGRUPPOSEZIONE = :GRUPPO");
        valori.insert(QStringLiteral("GRUPPO"), o.gruppo.id);
    }
    righe << (o.ordine == Ordine::Tessera
                  ? QStringLiteral(" ORDER BY TB_DONATORI.ITESSERA,TB_DONAZIONI.SDATA")
                  : QStringLiteral(" ORDER BY SCOGNOME,TB_DONATORI.ITESSERA,TB_DONAZIONI.SDATA"));
    e.dati.append({QStringLiteral("sqlStampa"), righe.join(QLatin1Char('\n')), valori, true, true});

    // The title carries the day or the period and, with a group, the group's name; the subtitle
    // carries only the types and the order.
    e.titolo = QStringLiteral("DONAZIONI EFFETTUATE") +
               (o.dal == o.al ? QStringLiteral(" nel Giorno ") + DataTitolo(o.dal)
                              : QStringLiteral(" dal %1 al %2").arg(DataTitolo(o.dal), DataTitolo(o.al)));
    if (o.gruppo.id != 0)
        *e.titolo += QStringLiteral(" - ") + o.gruppo.nome;
    e.sottotitolo = QStringLiteral("Tipo ") + DescrizioniTipi(o.tipi) + TestoOrdine(o.ordine);
    // Shows or hides the template's "Donazioni" object as dettaglio asks.
    e.visibili.insert(QStringLiteral("Donazioni"), o.dettaglio);
    return e;
}

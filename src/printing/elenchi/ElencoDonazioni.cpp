/*
 * Composes the donations list from the dialog's options as a detail statement and a totals
 * statement. Both share one condition text and one parameter map, so they count the same
 * donations. The period and the donation types are always applied; the section group only when its
 * id is not 0. The title and subtitle repeat the chosen criteria.
 */
#include "ElencoDonazioni.h"

#include <QStringList>

using namespace CriteriElenco;

StampaElenco ElencoDonazioni::Componi(const Opzioni& o) {
    StampaElenco e;
    e.modello = QStringLiteral("ElencoDonazioni");
    e.finestra = QStringLiteral("frTipoStampaDonazioni");
    e.didascalia = QStringLiteral("Stampa Donazioni");
    e.intestazione = o.intestazione;

    // DAL and AL are bound here; CondizioneTipi adds TIPO1… to the same map, and GRUPPO follows
    // only when a group is chosen.
    QVariantMap valori{{QStringLiteral("DAL"), o.dal}, {QStringLiteral("AL"), o.al}};
    const QString periodoETipi = QStringLiteral("(SDATA >= :DAL AND SDATA <= :AL)") +
                                 CondizioneTipi(o.tipi, QStringLiteral("IDTIPO"), valori);
    const QString gruppo = QStringLiteral("AND IDGRUPPOSEZIONE = :GRUPPO");
    if (o.gruppo.id != 0)
        valori.insert(QStringLiteral("GRUPPO"), o.gruppo.id);

    // The group, Rh and sub-group columns are selected so that ColonneGruppo can find them by
    // these names when it adds the group in words.
    QStringList righe{
        QStringLiteral("SELECT TB_DONAZIONI.*,TB_TIPODONAZIONI.SDESCRIZIONE, "),
        QStringLiteral("TB_DONATORI.ITESSERA,TB_DONATORI.ICODICE,TB_DONATORI.SCOGNOME,TB_DONATORI.SNOME,"),
        QStringLiteral("IDSGRUPPO,SRH,IDSOTTOGR1_1,IDSOTTOGR1_2,IDSOTTOGR1_3,IDSOTTOGR1_4,IDSOTTOGR1_5,"),
        QStringLiteral("SSOTTOGR2,SSOTTOGR3,SSOTTOGR4"),
        QStringLiteral("FROM TB_DONAZIONI"),
        QStringLiteral("INNER JOIN TB_DONATORI ON TB_DONAZIONI.ITESSERA = TB_DONATORI.ITESSERA"),
        QStringLiteral("INNER JOIN TB_TIPODONAZIONI ON TB_DONAZIONI.IDTIPO = TB_TIPODONAZIONI.IDTIPODONAZ"),
        QStringLiteral("WHERE"),
        periodoETipi};
    if (o.gruppo.id != 0)
        righe << gruppo;
    righe << (o.ordine == Ordine::Tessera
                  ? QStringLiteral("ORDER BY SDATA,SDESCRIZIONE,TB_DONATORI.ITESSERA")
                  : QStringLiteral("ORDER BY SDATA,SDESCRIZIONE,SCOGNOME,TB_DONATORI.ITESSERA"));
    e.dati.append({QStringLiteral("sqlStampa"), righe.join(QLatin1Char('\n')), valori, true, false});

    // The totals count the same donations the list shows, group included.
    QStringList totali{
        QStringLiteral("SELECT COUNT(TB_DONAZIONI.ITESSERA) AS TOTALE,TB_DONAZIONI.SDATA "
                       ",TB_TIPODONAZIONI.SDESCRIZIONE"),
        QStringLiteral("FROM TB_DONAZIONI"),
        QStringLiteral("INNER JOIN TB_TIPODONAZIONI ON TB_DONAZIONI.IDTIPO = TB_TIPODONAZIONI.IDTIPODONAZ")};
    // The donors' table is joined only for the group filter, which reads IDGRUPPOSEZIONE through
    // it; without a group the totals need only donations and types.
    if (o.gruppo.id != 0)
        totali << QStringLiteral("INNER JOIN TB_DONATORI ON TB_DONAZIONI.ITESSERA = TB_DONATORI.ITESSERA");
    totali << QStringLiteral("WHERE") << periodoETipi;
    if (o.gruppo.id != 0)
        totali << gruppo;
    totali << QStringLiteral("GROUP BY TB_DONAZIONI.SDATA,TB_TIPODONAZIONI.SDESCRIZIONE")
           << QStringLiteral("ORDER BY TB_DONAZIONI.SDATA,TB_TIPODONAZIONI.SDESCRIZIONE");
    e.dati.append({QStringLiteral("sqlStampaTotali"), totali.join(QLatin1Char('\n')), valori, false, false});

    e.titolo = QStringLiteral("ELENCO DONAZIONI");
    if (o.gruppo.id != 0)
        *e.titolo += QStringLiteral(" - ") + o.gruppo.nome;
    // A single day reads "Del Giorno dd/MM/yyyy", otherwise "Periodo dal … al …". Types Sangue and
    // Plasma ordered by card then add " - Tipo Sangue,Plasma - Ordinati per Tessera".
    e.sottotitolo =
        (o.dal == o.al ? QStringLiteral("Del Giorno ") + DataTitolo(o.dal)
                       : QStringLiteral("Periodo dal %1 al %2").arg(DataTitolo(o.dal), DataTitolo(o.al))) +
        QStringLiteral(" - Tipo ") + DescrizioniTipi(o.tipi) + TestoOrdine(o.ordine);
    return e;
}

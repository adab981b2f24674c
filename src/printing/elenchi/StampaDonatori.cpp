/*
 * Builds the StampaElenco for the donor register's printouts. The chosen printout decides the
 * template, the main statement on TB_DONATORI and the permissions statement; the donations
 * statement is the same for every choice. Sottotitolo and the ordering helpers turn the options
 * into the list's heading and its ORDER BY text, so the subtitle names the order the statement
 * actually uses.
 */
#include "StampaDonatori.h"

#include <QStringList>

namespace StampaDonatori {

namespace {

// The leading space lets the clause be appended straight to the statement; Tessera falls through
// to ordering by card after the switch.
QString clausolaOrdine(Ordine ordine) {
    switch (ordine) {
    case Ordine::Codice:
        return QStringLiteral(" ORDER BY ICODICE, SCOGNOME, SNOME");
    case Ordine::Nominativo:
        return QStringLiteral(" ORDER BY SCOGNOME, SNOME, ICODICE");
    case Ordine::Gruppo:
        return QStringLiteral(" ORDER BY IDSGRUPPO, SRH, SCOGNOME, SNOME, ICODICE");
    case Ordine::Tessera:
        break;
    }
    return QStringLiteral(" ORDER BY ITESSERA");
}

// Paired with clausolaOrdine: each text names the first key of the matching clause.
QString testoOrdine(Ordine ordine) {
    switch (ordine) {
    case Ordine::Codice:
        return QStringLiteral(" - Ordinati per Codice");
    case Ordine::Nominativo:
        return QStringLiteral(" - Ordinati per Cognome");
    case Ordine::Gruppo:
        return QStringLiteral(" - Ordinati per Gruppo Sanguigno");
    case Ordine::Tessera:
        break;
    }
    return QStringLiteral(" - Ordinati per Tessera");
}

// One donor's donations by date, read through the named parameter ITESSERA; the statement has no
// values of its own in valori.
const QString kSottostampa =
    QStringLiteral("SELECT * FROM TB_DONAZIONI WHERE ITESSERA = :ITESSERA ORDER BY ITESSERA,SDATA");

} // namespace

// Pairs of column name and label, in the order the filter offers them.
QList<QPair<QString, QString>> CampiFiltro() {
    return {{QStringLiteral("ICODICE"), QStringLiteral("Codice :")},
            {QStringLiteral("ITESSERA"), QStringLiteral("Tessera :")},
            {QStringLiteral("SCOGNOME"), QStringLiteral("Cognome :")},
            {QStringLiteral("SNOME"), QStringLiteral("Nome :")},
            {QStringLiteral("SIN"), QStringLiteral("In :")},
            {QStringLiteral("SCAP"), QStringLiteral("C.A.P. :")},
            {QStringLiteral("SCITTA"), QStringLiteral("Città :")},
            {QStringLiteral("SPROVINCIA"), QStringLiteral("Provincia :")},
            {QStringLiteral("SSESSO"), QStringLiteral("Sesso :")},
            {QStringLiteral("DNATO_IL"), QStringLiteral("Nato il :")},
            {QStringLiteral("SNATO_A"), QStringLiteral("Nato a :")},
            {QStringLiteral("SPROFESSIONE"), QStringLiteral("Professione :")},
            {QStringLiteral("IDSGRUPPO"), QStringLiteral("Gruppo :")},
            {QStringLiteral("SRH"), QStringLiteral("Rh :")},
            {QStringLiteral("IINDDONAZIONI"), QStringLiteral("Indice Donazioni :")},
            {QStringLiteral("IDONAZIONI_INI"), QStringLiteral("Donazioni Iniziali :")},
            {QStringLiteral("IDONAZIONI_NEW"), QStringLiteral("Nuove Donazioni :")},
            {QStringLiteral("IDONAZIONI_TOT"), QStringLiteral("Donazioni Totali :")},
            {QStringLiteral("IDSTATO"), QStringLiteral("Stato :")}};
}

// With campo SCOGNOME, valore "ROSSI" gives SCOGNOME = a "ROSSI", and "ROSS*" gives SCOGNOME
// inizia con "ROSS". An empty valore with da A and a M gives SCOGNOME > di A < di M. Any other
// pattern with * leaves just SCOGNOME. With no criteria, the result starts with " - Ordinati per".
QString Sottotitolo(const QList<CriterioFiltro>& criteri, Ordine ordine) {
    QStringList parti;
    for (const CriterioFiltro& criterio : criteri) {
        if (criterio.vuoto())
            continue;
        QString parte = criterio.campo;
        const QString valore = criterio.valore.trimmed();
        if (valore.isEmpty())
            parte += QStringLiteral(" > di ") + criterio.da.trimmed() + QStringLiteral(" < di ") +
                     criterio.a.trimmed();
        else if (!valore.contains(QLatin1Char('*')))
            parte += QStringLiteral(" = a \"%1\"").arg(valore);
        else if (valore.endsWith(QLatin1Char('*')) && valore.count(QLatin1Char('*')) == 1)
            parte += QStringLiteral(" inizia con \"%1\"").arg(valore.chopped(1));
        parti << parte;
    }
    return parti.join(QStringLiteral(" - ")) + testoOrdine(ordine);
}

StampaElenco Componi(const Opzioni& o) {
    StampaElenco e;
    e.finestra = QStringLiteral("frDonatori");
    e.didascalia = QStringLiteral("Stampa Anagrafica Donatori");
    e.intestazione = o.intestazione;
    // The main data set is the only one flagged for the group columns; none is flagged for the
    // state column.
    StampaElenco::Dati stampa{QStringLiteral("sqlStampa"), {}, {}, true, false};
    QString abilitazioni;
    // A single card is fetched by TESSERA and printed landscape whatever the group, filter or
    // order; only its title depends on pensionati.
    if (o.scelta == kScheda) {
        e.modello = QStringLiteral("SchedaDonatore");
        e.orizzontale = true;
        stampa.sql = QStringLiteral("SELECT * FROM TB_DONATORI WHERE ITESSERA = :TESSERA");
        stampa.valori.insert(QStringLiteral("TESSERA"), o.tessera);
        abilitazioni = QStringLiteral(
            "SELECT TB_TIPODONAZIONI.IDTIPODONAZ, TB_TIPODONAZIONI.SDESCRIZIONE, TB_ABILITAZIONI.BABILITATO, "
            "TB_ABILITAZIONI.ITESSERA FROM TB_ABILITAZIONI "
            "JOIN TB_TIPODONAZIONI on TB_TIPODONAZIONI.IDTIPODONAZ = TB_ABILITAZIONI.IDTIPODONAZ "
            "WHERE ITESSERA = :ITESSERA ORDER BY ITESSERA");
        if (o.pensionati)
            e.titolo = QStringLiteral("SCHEDA PENSIONATO");
    } else {
        // Cards and list share this selection: retired or not, then the operator's group when its
        // id is positive, then the filter condition, then the order.
        stampa.sql = QStringLiteral("SELECT * FROM TB_DONATORI WHERE ") +
                     (o.pensionati ? QStringLiteral("IDSTATO = 'P'") : QStringLiteral("IDSTATO <> 'P'"));
        if (o.gruppo.id > 0) {
            stampa.sql += QStringLiteral(" AND IDGRUPPOSEZIONE = :GRUPPO");
            stampa.valori.insert(QStringLiteral("GRUPPO"), o.gruppo.id);
        }
        if (!o.condizione.trimmed().isEmpty())
            stampa.sql += QStringLiteral(" AND (%1)").arg(o.condizione);
        stampa.sql += clausolaOrdine(o.ordine);
        // Any choice other than kScheda or kSchede, kElenco included, produces the list.
        if (o.scelta == kSchede) {
            e.modello = QStringLiteral("SchedaDonatore");
            abilitazioni = QStringLiteral(
                "SELECT TB_TIPODONAZIONI.IDTIPODONAZ, SDESCRIZIONE, BABILITATO, ITESSERA FROM "
                "TB_ABILITAZIONI "
                "JOIN TB_TIPODONAZIONI on TB_TIPODONAZIONI.IDTIPODONAZ = TB_ABILITAZIONI.IDTIPODONAZ "
                "WHERE ITESSERA = :ITESSERA ORDER BY ITESSERA");
            if (o.pensionati)
                e.titolo = QStringLiteral("SCHEDA PENSIONATO");
        } else {
            e.modello = QStringLiteral("ElencoDonatori");
            abilitazioni = QStringLiteral(
                "SELECT TB_TIPODONAZIONI.SDESCRIZIONE, TB_ABILITAZIONI.BABILITATO, TB_ABILITAZIONI.ITESSERA,"
                "TB_TIPODONAZIONI.IDTIPODONAZ FROM TB_ABILITAZIONI "
                "LEFT JOIN TB_TIPODONAZIONI ON TB_ABILITAZIONI.IDTIPODONAZ = TB_TIPODONAZIONI.IDTIPODONAZ "
                "WHERE ITESSERA = :ITESSERA  ORDER BY ITESSERA");
            // The group's name is appended after " - Gruppo " only when a group is set; the title
            // is left unset for cards of active donors, so the template's own title is used.
            QString titolo =
                o.pensionati ? QStringLiteral("ELENCO PENSIONATI") : QStringLiteral("ELENCO DONATORI");
            if (o.gruppo.id > 0)
                titolo += QStringLiteral(" - Gruppo ") + o.gruppo.nome;
            e.titolo = titolo;
            e.sottotitolo = Sottotitolo(o.criteri, o.ordine);
        }
    }
    // All three data sets are added for every choice, main statement first. The permissions
    // statement differs by template in its columns and join: an inner join for cards, a left join
    // for the list.
    e.dati << stampa
           << StampaElenco::Dati{QStringLiteral("sqlStampaAbilitazioni"), abilitazioni, {}, false, false}
           << StampaElenco::Dati{QStringLiteral("sqlSottostampa"), kSottostampa, {}, false, false};
    return e;
}

} // namespace StampaDonatori

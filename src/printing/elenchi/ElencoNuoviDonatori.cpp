/*
 * Composes the list of donors enrolled between two dates, sorted by enrolment date, then by name
 * and card.
 */
#include "ElencoNuoviDonatori.h"

#include "CriteriElenco.h"

StampaElenco ElencoNuoviDonatori::Componi(const Opzioni& o) {
    StampaElenco e;
    e.modello = QStringLiteral("ElencoNuoviDonatori");
    e.finestra = QStringLiteral("frTipoStampaNuoviDonatori");
    e.didascalia = QStringLiteral("Stampa Nuovi Donatori");
    e.intestazione = o.intestazione;
    const QVariantMap valori{{QStringLiteral("DAL"), o.dal}, {QStringLiteral("AL"), o.al}};
    const QString sql =
        QStringLiteral("SELECT * FROM TB_DONATORI  \nWHERE \nDISCRIZIONE  >= :DAL\n"
                       "AND DISCRIZIONE <= :AL\nORDER BY DISCRIZIONE,SCOGNOME,SNOME,ITESSERA ");
    e.dati.append({QStringLiteral("sqlStampa"), sql, valori, true, true});
    // The same statement and values also serve as the check, so an empty period shows
    // messaggioVuoto and no report is loaded.
    e.controllo = sql;
    e.valoriControllo = valori;
    e.messaggioVuoto = QStringLiteral("Nessun Nuovo Donatore Trovato!");
    // No title is set; the subtitle gives the period.
    e.sottotitolo = QStringLiteral("Periodo dal %1 al %2")
                        .arg(CriteriElenco::DataTitolo(o.dal), CriteriElenco::DataTitolo(o.al));
    return e;
}

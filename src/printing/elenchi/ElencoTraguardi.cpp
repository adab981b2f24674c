/*
 * Lists the milestones for the range drop-downs and composes the list of milestones reached. The
 * check statement asks whether any milestone lies in the range DA..A. The data statement uses the
 * same two values plus the period, city and group filters, and joins each donation to the
 * milestone whose donation count equals the donation's progressive number.
 */
#include "ElencoTraguardi.h"

#include <QSqlQuery>
#include <QStringList>

using namespace CriteriElenco;

QList<ElencoTraguardi::Traguardo> ElencoTraguardi::Traguardi(QSqlDatabase db) {
    QList<Traguardo> traguardi;
    QSqlQuery q(db);
    // A failed query gives an empty list; rows come by number of donations, with ties broken by
    // description.
    if (q.exec(QStringLiteral("SELECT SDESCTRAGUARDO, INUMDONAZIONI FROM TB_TRAGUARDI "
                              "ORDER BY INUMDONAZIONI, SDESCTRAGUARDO")))
        while (q.next())
            traguardi.append({q.value(0).toString().trimmed(), q.value(1).toInt()});
    return traguardi;
}

StampaElenco ElencoTraguardi::Componi(const Opzioni& o) {
    StampaElenco e;
    e.modello = QStringLiteral("Traguardi");
    e.finestra = QStringLiteral("frTipoStampaTraguardi");
    e.didascalia = QStringLiteral("Stampa Traguardi Raggiunti");
    e.intestazione = o.intestazione;

    const QVariantMap intervallo{{QStringLiteral("DA"), o.da}, {QStringLiteral("A"), o.a}};
    e.controllo = QStringLiteral("SELECT SDESCTRAGUARDO,INUMDONAZIONI FROM TB_TRAGUARDI\n"
                                 "WHERE  INUMDONAZIONI >= :DA\nAND  INUMDONAZIONI <= :A");
    e.valoriControllo = intervallo;
    e.messaggioVuoto = QStringLiteral("Nessun Donatore con traguardi raggiunti Trovato!");

    // The data statement reuses DA and A from the check's map and adds DAL and AL for the donation
    // dates.
    QVariantMap valori = intervallo;
    valori.insert(QStringLiteral("DAL"), o.dal);
    valori.insert(QStringLiteral("AL"), o.al);
    // The joined milestone is the one the donation reached: its number lies in the range.
    QStringList righe{
        QStringLiteral("SELECT TB_DONATORI.ICODICE, TB_DONATORI.ITESSERA, TB_DONATORI.SCOGNOME "),
        QStringLiteral(", TB_DONATORI.SNOME, TB_DONATORI.SIN, TB_DONATORI.SINDIRIZZO, TB_DONATORI.SCAP "),
        QStringLiteral(
            ", TB_DONATORI.SCITTA, TB_DONATORI.SPROVINCIA, TB_DONAZIONI.IICREMENTALE, TB_DONAZIONI.SDATA "),
        QStringLiteral(", TB_TRAGUARDI.SDESCTRAGUARDO, TB_TRAGUARDI.INUMDONAZIONI"),
        QStringLiteral(",TB_DONATORI.IDONAZIONI_TOT ,TB_DONATORI.BBENEMERENZE "),
        QStringLiteral("FROM TB_DONATORI"),
        QStringLiteral("LEFT JOIN TB_DONAZIONI ON TB_DONATORI.ITESSERA = TB_DONAZIONI.ITESSERA"),
        QStringLiteral("LEFT JOIN TB_TRAGUARDI ON TB_DONAZIONI.IICREMENTALE  = TB_TRAGUARDI.INUMDONAZIONI"),
        QStringLiteral("WHERE (TB_TRAGUARDI.INUMDONAZIONI >= :DA AND TB_TRAGUARDI.INUMDONAZIONI <= :A)"),
        QStringLiteral("AND TB_DONAZIONI.SDATA >= :DAL"),
        QStringLiteral("AND TB_DONAZIONI.SDATA <= :AL")};
    // The city is trimmed and upper-cased, then compared with the upper-cased column, so " roma "
    // matches "Roma"; a blank city means no city filter and no city in the subtitle.
    const QString citta = o.citta.trimmed().toUpper();
    if (!citta.isEmpty()) {
        righe << QStringLiteral("AND UPPER(TB_DONATORI.SCITTA) = :CITTA");
        valori.insert(QStringLiteral("CITTA"), citta);
    }
    if (o.gruppo.id != 0) {
        righe << QStringLiteral("AND  TB_DONATORI.IDGRUPPOSEZIONE = :GRUPPO");
        valori.insert(QStringLiteral("GRUPPO"), o.gruppo.id);
    }
    // Rows are grouped by milestone, then sorted by surname, name and SIN within each milestone.
    righe << QStringLiteral(
        "ORDER BY TB_TRAGUARDI.INUMDONAZIONI,TB_DONATORI.SCOGNOME,TB_DONATORI.SNOME, TB_DONATORI.SIN ");
    e.dati.append({QStringLiteral("sqlStampa"), righe.join(QLatin1Char('\n')), valori, false, false});

    // With a city and a group the subtitle reads "Periodo dal … al … Città di ROMA - " followed by
    // the group's name.
    e.sottotitolo = QStringLiteral("Periodo dal %1 al %2").arg(DataTitolo(o.dal), DataTitolo(o.al));
    if (!citta.isEmpty())
        e.sottotitolo += QStringLiteral(" Città di ") + citta;
    if (o.gruppo.id != 0)
        e.sottotitolo += QStringLiteral(" - ") + o.gruppo.nome;
    return e;
}

/*
 * Composes the awards list: one statement without parameters, named sqlStampa, with no check
 * statement and an empty subtitle; it sets no title.
 */
#include "ElencoBenemerenze.h"

#include <QStringList>

StampaElenco ElencoBenemerenze::Componi(const Opzioni& o) {
    StampaElenco e;
    e.modello = QStringLiteral("Benemerenze");
    e.finestra = QStringLiteral("frTipoStampaBenemerenze");
    e.didascalia = QStringLiteral("Stampa Elenco Benemerenze");
    e.intestazione = o.intestazione;
    // The donations join supplies MAX(SDATA) as DATA_ULT, so every other selected column is in the
    // GROUP BY and each row is one donor with one award. The filter on BCONSEGNATA keeps only the
    // awards marked 'S'.
    const QStringList righe{
        QStringLiteral(
            "SELECT TB_DONATORI.SCOGNOME, TB_DONATORI.SNOME,TB_DONATORI.ITESSERA,TB_DONATORI.ICODICE, "),
        QStringLiteral("TB_DONATORI.SIN, TB_DONATORI.SINDIRIZZO, TB_DONATORI.SCAP "),
        QStringLiteral(", TB_DONATORI.SCITTA, TB_DONATORI.SPROVINCIA,TB_DONATORI.BBENEMERENZE "),
        QStringLiteral(
            ", TB_BENEMERENZE.BCONSEGNATA, TB_BENEMERENZE.DCONSEGNA,TB_BENEMERENZE.SBENEMERENZA , "),
        QStringLiteral("TB_DONATORI.IDONAZIONI_TOT,MAX(TB_DONAZIONI.SDATA) DATA_ULT"),
        QStringLiteral("FROM TB_DONATORI"),
        QStringLiteral("LEFT JOIN TB_DONAZIONI ON TB_DONATORI.ITESSERA = TB_DONAZIONI.ITESSERA"),
        QStringLiteral("LEFT JOIN TB_BENEMERENZE ON TB_DONATORI.ITESSERA = TB_BENEMERENZE.ITESSERA"),
        QStringLiteral("WHERE TB_BENEMERENZE.BCONSEGNATA = 'S'"),
        QStringLiteral(
            "GROUP BY  TB_DONATORI.SCOGNOME, TB_DONATORI.SNOME,TB_DONATORI.ITESSERA,TB_DONATORI.ICODICE,"),
        QStringLiteral(
            "TB_DONATORI.SIN, TB_DONATORI.SINDIRIZZO, TB_DONATORI.SCAP ,TB_DONATORI.IDONAZIONI_TOT"),
        QStringLiteral(", TB_DONATORI.SCITTA, TB_DONATORI.SPROVINCIA,TB_DONATORI.BBENEMERENZE, BCONSEGNATA, "
                       "DCONSEGNA,TB_BENEMERENZE.SBENEMERENZA"),
        // A printed list is read by name: without an order the rows come as the engine finds them.
        QStringLiteral("ORDER BY TB_DONATORI.SCOGNOME, TB_DONATORI.SNOME, TB_DONATORI.ITESSERA, "
                       "TB_BENEMERENZE.DCONSEGNA")};
    // The pieces are joined with newlines because several end without a space, such as "DATA_ULT"
    // followed by "FROM"; this data set binds no values.
    e.dati.append({QStringLiteral("sqlStampa"), righe.join(QLatin1Char('\n')), {}, false, false});
    e.sottotitolo = QString();
    return e;
}

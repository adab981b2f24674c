/*
 * Builds the statement, the named values to bind and the title for three printed lists: the donors
 * of one delivery by hand-over state, the supporters with optional filters, and one supporter's
 * sheet. Nothing here touches the database. Callers hand the result to a data source and a report.
 */
#include "StampeElenchi.h"

namespace StampeElenchi {

ElencoDaStampare Consegnati(int consegna, const QString& descrizione, bool consegnati) {
    // The state is bound as the text "S" or "N". The title is a fixed prefix chosen by the state,
    // followed by the delivery's description.
    return {QStringLiteral(
                "SELECT TB_CONSEGNATI.*, TB_DONATORI.ICODICE, TB_DONATORI.SCOGNOME, TB_DONATORI.SNOME, "
                "TB_DONATORI.SIN, TB_DONATORI.SINDIRIZZO, TB_DONATORI.SCAP, TB_DONATORI.SCITTA, "
                "TB_DONATORI.SPROVINCIA, TB_DONATORI.STELEFONO FROM TB_CONSEGNATI "
                "JOIN TB_DONATORI ON TB_CONSEGNATI.ITESSERA = TB_DONATORI.ITESSERA "
                "WHERE ICONSEGNA = :CONSEGNA AND BCONSEGNATO = :STATO ORDER BY TB_CONSEGNATI.ITESSERA"),
            {{QStringLiteral("CONSEGNA"), consegna},
             {QStringLiteral("STATO"), consegnati ? QStringLiteral("S") : QStringLiteral("N")}},
            (consegnati ? QStringLiteral("ELENCO CONSEGNE EFFETTUATE PER ")
                        : QStringLiteral("ELENCO CONSEGNE DA EFFETUARE PER ")) +
                descrizione};
}

ElencoDaStampare Simpatizzanti(bool soloSedi, const QString& ordine, const QString& condizione) {
    // The optional filters are collected and joined with AND, so with neither the statement has no
    // WHERE. The extra condition is wrapped in parentheses so that an OR inside it stays apart
    // from the seat filter.
    QStringList condizioni;
    if (soloSedi)
        condizioni << QStringLiteral("BSEDELUMA = 'S'");
    if (!condizione.isEmpty())
        condizioni << QLatin1Char('(') + condizione + QLatin1Char(')');
    QString sql = QStringLiteral("SELECT * FROM TB_SIMPATIZZANTI ");
    if (!condizioni.isEmpty())
        sql += QStringLiteral("WHERE ") + condizioni.join(QStringLiteral(" AND "));
    // Any order other than exactly "Città" falls back to surname, then name.
    sql += ordine == QLatin1String("Città") ? QStringLiteral(" ORDER BY SCITTA, SCOGNOME, SNOME")
                                            : QStringLiteral(" ORDER BY SCOGNOME, SNOME");
    return {sql, {}, {}};
}

ElencoDaStampare SchedaSimpatizzante(int codice, bool soloSedi) {
    return {QStringLiteral("SELECT * FROM TB_SIMPATIZZANTI WHERE ICODICE = :CODICE") +
                (soloSedi ? QStringLiteral(" AND BSEDELUMA = 'S'") : QString()),
            {{QStringLiteral("CODICE"), codice}},
            {}};
}

} // namespace StampeElenchi

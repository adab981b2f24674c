/*
 * Builds a print subtitle from the non-empty criteria and the chosen order.
 */
#include "SottotitoloFiltro.h"

#include <QStringList>

QString SottotitoloFiltro(const QList<CriterioFiltro>& criteri, const QMap<QString, QString>& etichette,
                          const QString& ordine) {
    QStringList parti;
    for (const CriterioFiltro& criterio : criteri) {
        if (criterio.vuoto())
            continue;
        // A field missing from etichette shows its own name.
        QString parte = etichette.value(criterio.campo, criterio.campo);
        const QString valore = criterio.valore.trimmed();
        // With no value the range is described: from 18 and to 65 give "Età > di 18 < di 65"; if
        // both are blank only the label remains.
        if (valore.isEmpty()) {
            if (!criterio.da.trimmed().isEmpty())
                parte += QStringLiteral(" > di ") + criterio.da.trimmed();
            if (!criterio.a.trimmed().isEmpty())
                parte += QStringLiteral(" < di ") + criterio.a.trimmed();
        } else if (!valore.contains(QLatin1Char('*'))) {
            parte += QStringLiteral(" = a \"%1\"").arg(valore);
        } else if (valore.endsWith(QLatin1Char('*')) && valore.count(QLatin1Char('*')) == 1) {
            parte += QStringLiteral(" inizia con \"%1\"").arg(valore.chopped(1));
        }
        parti << parte;
    }
    // The order part is always added, so with no criteria the subtitle is just "Ordinati per" and
    // the order.
    parti << QStringLiteral("Ordinati per ") + ordine;
    return parti.join(QStringLiteral(" - "));
}

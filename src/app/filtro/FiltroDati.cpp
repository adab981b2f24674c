/*
 * Turns the filter dialog's criteria into one SQL WHERE fragment. It looks up each field's type in
 * the table's record, converts the typed text to that type and has the driver format it as a
 * literal. Each criterion can add an exact or wildcard match and a lower and upper bound, all
 * joined with AND; unisci then joins such a fragment with another condition.
 */
#include "FiltroDati.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

namespace {

// Dates are typed day/month/year, as the operators write them.
QVariant converti(const QString& testo, QMetaType tipo, bool* ok) {
    *ok = true;
    // Whole-number types all go through toLongLong; ok turns false on text that is not a number.
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return testo.toLongLong(ok);
    case QMetaType::Double:
        // A decimal comma is accepted: "3,5" becomes 3.5.
        return QString(testo).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(ok);
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // Day and month may have one or two digits; an impossible date fails.
        const QDate data = QDate::fromString(testo, QStringLiteral("d/M/yyyy"));
        *ok = data.isValid();
        return data;
    }
    case QMetaType::QString:
        return testo;
    // Types not listed cannot be filtered and report the value as invalid.
    default:
        *ok = false;
        return {};
    }
}

} // namespace

bool FiltroDati::condizione(const QSqlRecord& campi, const QList<CriterioFiltro>& criteri,
                            const QSqlDriver* driver, QString* condizione, QString* errore,
                            const QMap<QString, QString>& calcolati) {
    QStringList parti;
    for (const CriterioFiltro& criterio : criteri) {
        // Criteria with nothing filled in add no condition.
        if (criterio.vuoto())
            continue;
        const int indice = campi.indexOf(criterio.campo);
        // A field is valid when it is a real column or has an entry in calcolati, whose expression
        // is used in parentheses and treated as text.
        if (indice < 0 && !calcolati.contains(criterio.campo)) {
            *errore = QStringLiteral("Campo sconosciuto: %1").arg(criterio.campo);
            return false;
        }
        const QSqlField campo =
            indice >= 0 ? campi.field(indice) : QSqlField(criterio.campo, QMetaType(QMetaType::QString));
        const QMetaType tipo = campo.metaType();
        // Real column names are escaped by the driver.
        QString colonna = indice >= 0 ? driver->escapeIdentifier(campo.name(), QSqlDriver::FieldName)
                                      : QStringLiteral("(%1)").arg(calcolati.value(criterio.campo));
        // A timestamp is filtered by its day.
        if (tipo.id() == QMetaType::QDateTime)
            colonna = QStringLiteral("CAST(%1 AS DATE)").arg(colonna);
        // Timestamp columns are cast to DATE and their values read as dates, so a bound takes in
        // the whole of that day.
        const QMetaType tipoValore = tipo.id() == QMetaType::QDateTime ? QMetaType(QMetaType::QDate) : tipo;
        // Converts and trims one value, then lets the driver write it as a literal, so quoting
        // comes from the driver; on failure errore names the field and the value.
        auto letterale = [&](const QString& testo, QString* scritto) {
            bool ok = false;
            const QVariant valore = converti(testo.trimmed(), tipoValore, &ok);
            if (!ok) {
                *errore = QStringLiteral("Valore non valido per il campo %1: %2")
                              .arg(campo.name(), testo.trimmed());
                return false;
            }
            QSqlField f(campo.name(), tipoValore);
            f.setValue(valore);
            *scritto = driver->formatValue(f);
            return true;
        };
        QString scritto;
        const QString valore = criterio.valore.trimmed();
        if (!valore.isEmpty()) {
            if (tipo.id() == QMetaType::QString && valore.contains(QLatin1Char('*'))) {
                QString modello = valore;
                // Backslash, % and _ are escaped first so they match literally, then * becomes %:
                // "50%*" turns into "50\%%".
                modello.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                    .replace(QLatin1Char('%'), QLatin1String("\\%"))
                    .replace(QLatin1Char('_'), QLatin1String("\\_"))
                    .replace(QLatin1Char('*'), QLatin1Char('%'));
                if (!letterale(modello, &scritto))
                    return false;
                // Names are typed in any case: "ros*" finds "ROSSI" and "Rossi".
                parti << QStringLiteral("UPPER(%1) LIKE UPPER(%2) ESCAPE '\\'").arg(colonna, scritto);
            } else if (tipo.id() == QMetaType::QString) {
                if (!letterale(valore, &scritto))
                    return false;
                // Text without * is still compared case-insensitively.
                parti << QStringLiteral("UPPER(%1) = UPPER(%2)").arg(colonna, scritto);
            } else {
                if (!letterale(valore, &scritto))
                    return false;
                parti << QStringLiteral("%1 = %2").arg(colonna, scritto);
            }
        }
        // Bounds are inclusive and may be used alone, together, or with a value.
        if (!criterio.da.trimmed().isEmpty()) {
            if (!letterale(criterio.da, &scritto))
                return false;
            parti << QStringLiteral("%1 >= %2").arg(colonna, scritto);
        }
        if (!criterio.a.trimmed().isEmpty()) {
            if (!letterale(criterio.a, &scritto))
                return false;
            parti << QStringLiteral("%1 <= %2").arg(colonna, scritto);
        }
    }
    *condizione = parti.join(QLatin1String(" AND "));
    return true;
}

QString FiltroDati::unisci(const QString& prima, const QString& seconda) {
    // A blank side returns the other unchanged; two blanks give the second. Otherwise "A=1" and
    // "B=2" become "(A=1) AND (B=2)".
    if (prima.trimmed().isEmpty())
        return seconda;
    if (seconda.trimmed().isEmpty())
        return prima;
    return QStringLiteral("(%1) AND (%2)").arg(prima, seconda);
}

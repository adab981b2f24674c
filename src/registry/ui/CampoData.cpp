/*
 * A line edit that reads and writes its text as a QDate through the data property.
 */
#include "CampoData.h"

#include <QDate>

CampoData::CampoData(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("gg/mm/aaaa"));
    setMaxLength(10);
}

QVariant CampoData::data() const {
    const QString testo = text().trimmed();
    // The second form accepts "5/3/2024"; text that neither form parses, empty included, gives a
    // null QDate variant.
    for (const QString& forma : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate data = QDate::fromString(testo, forma);
        if (data.isValid())
            return data;
    }
    return QVariant(QMetaType::fromType<QDate>());
}

void CampoData::impostaData(const QVariant& valore) {
    const QDate data = valore.toDate();
    setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

/*
 * A drop-down whose first entry is empty with null data, so index 0 reads and writes as no code,
 * while every other entry carries its code as item data.
 */
#include "SceltaCodice.h"

SceltaCodice::SceltaCodice(QWidget* parent) : QComboBox(parent) {
    addItem(QString(), QVariant());
}

void SceltaCodice::aggiungi(const QVariant& codice, const QString& descrizione) {
    addItem(descrizione, codice);
}

QVariant SceltaCodice::codice() const {
    return currentIndex() > 0 ? currentData() : QVariant();
}

void SceltaCodice::impostaCodice(const QVariant& codice) {
    // A null code selects the empty entry; a code not in the list makes findData return -1, which
    // qMax also turns into the empty entry.
    const int indice = codice.isNull() ? 0 : findData(codice.toInt());
    setCurrentIndex(qMax(indice, 0));
}

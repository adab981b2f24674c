/*
 * Each item carries its stored code as item data, so reading and selecting work by code rather
 * than by the shown text.
 */
#include "SceltaConsenso.h"

SceltaConsenso::SceltaConsenso(QWidget* parent) : QComboBox(parent) {
    addItem(QStringLiteral("non chiesto"), QString());
    addItem(QStringLiteral("sì"), QStringLiteral("S"));
    addItem(QStringLiteral("no"), QStringLiteral("N"));
}

QString SceltaConsenso::valore() const {
    return currentData().toString();
}

void SceltaConsenso::impostaValore(const QString& valore) {
    // " s" selects "sì"; any unknown code falls back to "non chiesto".
    const int indice = findData(valore.trimmed().toUpper());
    setCurrentIndex(indice < 0 ? 0 : indice);
}

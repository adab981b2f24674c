/*
 * Shows a column of donation type codes by description and edits it with a combo box of
 * descriptions that carry the codes as item data. The type list is read only in the constructor,
 * so later changes to the types reach a new delegate only.
 */
#include "DelegatoTipoDonazione.h"

#include <QComboBox>

DelegatoTipoDonazione::DelegatoTipoDonazione(QSqlDatabase db, QObject* parent)
    : QStyledItemDelegate(parent), m_tipi(TipiDonazione::Elenco(db)) {}

QString DelegatoTipoDonazione::displayText(const QVariant& valore, const QLocale&) const {
    const QString codice = valore.toString().trimmed();
    for (const auto& [tipo, descrizione] : m_tipi) {
        if (tipo == codice)
            return descrizione;
    }
    // A code missing from the list is shown as the trimmed code itself.
    return codice;
}

QWidget* DelegatoTipoDonazione::createEditor(QWidget* genitore, const QStyleOptionViewItem&,
                                             const QModelIndex&) const {
    auto* scelta = new QComboBox(genitore);
    for (const auto& [tipo, descrizione] : m_tipi)
        scelta->addItem(descrizione, tipo);
    return scelta;
}

void DelegatoTipoDonazione::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    auto* scelta = static_cast<QComboBox*>(editor);
    // findData gives -1 for an unknown code, so the box opens with no choice.
    scelta->setCurrentIndex(scelta->findData(indice.data(Qt::EditRole).toString().trimmed()));
}

void DelegatoTipoDonazione::setModelData(QWidget* editor, QAbstractItemModel* modello,
                                         const QModelIndex& indice) const {
    auto* scelta = static_cast<QComboBox*>(editor);
    // With no choice the model keeps its old value.
    if (scelta->currentIndex() >= 0)
        modello->setData(indice, scelta->currentData());
}

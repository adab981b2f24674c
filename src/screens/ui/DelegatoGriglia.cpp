/*
 * Grid cells whose edit value is a QDate or QDateTime are shown as dd/MM/yyyy and edited in a
 * QDateEdit with a calendar popup. All other cells keep QStyledItemDelegate's behaviour. The
 * column's own type decides what is written back, so a date-time column keeps receiving
 * date-times.
 */
#include "DelegatoGriglia.h"

#include <QDateEdit>
#include <QDateTime>

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

bool eData(const QVariant& valore) {
    return valore.typeId() == QMetaType::QDate || valore.typeId() == QMetaType::QDateTime;
}

} // namespace

QString DelegatoGriglia::displayText(const QVariant& valore, const QLocale& locale) const {
    // A null or invalid date shows as a blank cell instead of the locale's text for it.
    if (eData(valore))
        return valore.toDate().isValid() ? valore.toDate().toString(kFormatoData) : QString();
    return QStyledItemDelegate::displayText(valore, locale);
}

QWidget* DelegatoGriglia::createEditor(QWidget* genitore, const QStyleOptionViewItem& opzioni,
                                       const QModelIndex& indice) const {
    if (!eData(indice.data(Qt::EditRole)))
        return QStyledItemDelegate::createEditor(genitore, opzioni, indice);
    auto* data = new QDateEdit(genitore);
    data->setDisplayFormat(kFormatoData);
    data->setCalendarPopup(true);
    return data;
}

void DelegatoGriglia::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    auto* data = qobject_cast<QDateEdit*>(editor);
    if (!data) {
        QStyledItemDelegate::setEditorData(editor, indice);
        return;
    }
    const QDate valore = indice.data(Qt::EditRole).toDate();
    // A null or invalid date opens the editor on today, so editing an empty cell starts from a
    // real date.
    data->setDate(valore.isValid() ? valore : QDate::currentDate());
}

void DelegatoGriglia::setModelData(QWidget* editor, QAbstractItemModel* modello,
                                   const QModelIndex& indice) const {
    auto* data = qobject_cast<QDateEdit*>(editor);
    if (!data) {
        QStyledItemDelegate::setModelData(editor, modello, indice);
        return;
    }
    // A QDateTime column gets the start of the chosen day, so any time of day it held is replaced
    // by midnight.
    if (indice.data(Qt::EditRole).typeId() == QMetaType::QDateTime)
        modello->setData(indice, data->date().startOfDay());
    else
        modello->setData(indice, data->date());
}

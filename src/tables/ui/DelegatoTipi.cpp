/*
 * Paints and edits the cells of the donation types grid according to the column's Tipo. Text
 * columns behave as usual. Flag columns draw a centred check box in place of their text, and only
 * Flag columns toggle on a click. initStyleOption prepares every cell, and paint relies on it
 * before adding the box.
 */
#include "DelegatoTipi.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kRosso(200, 0, 0);
}

bool DelegatoTipi::rigaPrimaria(const QModelIndex& indice) const {
    // Trimmed before comparing, so a padded "D " still marks the row.
    return indice.siblingAtColumn(m_colonnaCodice).data().toString().trimmed() == QLatin1String("D");
}

void DelegatoTipi::initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const {
    QStyledItemDelegate::initStyleOption(opzione, indice);
    // Flag cells keep their background and colours but lose the text, which the check box
    // replaces.
    if (m_tipo != Tipo::Testo)
        opzione->text.clear();
    if (rigaPrimaria(indice)) {
        opzione->backgroundBrush = kRosso;
        opzione->palette.setColor(QPalette::Text, Qt::white);
    }
}

void DelegatoTipi::paint(QPainter* pittore, const QStyleOptionViewItem& opzione,
                         const QModelIndex& indice) const {
    QStyleOptionViewItem cella = opzione;
    initStyleOption(&cella, indice);
    QStyle* stile = cella.widget ? cella.widget->style() : QApplication::style();
    stile->drawControl(QStyle::CE_ItemViewItem, &cella, pittore, cella.widget);
    if (m_tipo == Tipo::Testo)
        return;
    QStyleOptionButton casella;
    casella.state = QStyle::State_Enabled;
    casella.state |=
        indice.data().toString().trimmed() == QLatin1String("S") ? QStyle::State_On : QStyle::State_Off;
    const QSize dimensione =
        stile->subElementRect(QStyle::SE_CheckBoxIndicator, &casella, cella.widget).size();
    // Half the indicator's size is taken off the cell's centre. For example, a 13×13 box in a cell
    // centred at (50,10) starts at (44,4).
    casella.rect =
        QRect(cella.rect.center() - QPoint(dimensione.width() / 2, dimensione.height() / 2), dimensione);
    stile->drawControl(QStyle::CE_CheckBox, &casella, pittore, cella.widget);
}

bool DelegatoTipi::editorEvent(QEvent* evento, QAbstractItemModel* modello,
                               const QStyleOptionViewItem& opzione, const QModelIndex& indice) {
    // FlagSolaLettura, any other event, and cells without ItemIsEditable take the default
    // handling. Only a mouse release on an editable Flag cell toggles it.
    if (m_tipo != Tipo::Flag || evento->type() != QEvent::MouseButtonRelease ||
        !(indice.flags() & Qt::ItemIsEditable))
        return QStyledItemDelegate::editorEvent(evento, modello, opzione, indice);
    const bool attivo = indice.data().toString().trimmed() == QLatin1String("S");
    // Anything that is not "S" counts as off and becomes "S".
    return modello->setData(indice, attivo ? QStringLiteral("N") : QStringLiteral("S"));
}

QWidget* DelegatoTipi::createEditor(QWidget* genitore, const QStyleOptionViewItem& opzione,
                                    const QModelIndex& indice) const {
    // Flags change with a click, never by typing.
    return m_tipo == Tipo::Testo ? QStyledItemDelegate::createEditor(genitore, opzione, indice) : nullptr;
}

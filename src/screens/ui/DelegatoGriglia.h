#pragma once

#include <QStyledItemDelegate>

/// The cells of a table screen's grid: dates are shown and typed with four
/// digits for the year, and an empty date starts from today.
class DelegatoGriglia : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& valore, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem& opzioni,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modello, const QModelIndex& indice) const override;
};

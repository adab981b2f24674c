#pragma once

#include <QStyledItemDelegate>

/// Between a record screen's entry fields and its table: an empty column
/// empties the field (it never keeps the previous row's value), and a field
/// gives back a value only when the operator changed it, so that leaving a
/// field never counts as a change.
class DelegatoCampi : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget* campo, const QModelIndex& indice) const override;
    void setModelData(QWidget* campo, QAbstractItemModel* modello, const QModelIndex& indice) const override;
};

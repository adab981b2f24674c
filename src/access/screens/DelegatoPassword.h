#pragma once

#include <QStyledItemDelegate>

/// The password column: typed masked, shown as asterisks, never stored in
/// the model as typed. What the operator types is handed to the screen.
class DelegatoPassword : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem& opzione,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modello, const QModelIndex& indice) const override;

signals:
    /// A password was typed for the row.
    void passwordDigitata(int riga, const QString& password) const;
};

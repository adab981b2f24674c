#pragma once

#include "TipiDonazione.h"

#include <QList>
#include <QSqlDatabase>
#include <QStyledItemDelegate>

/// A column holding a donation type code, shown and chosen by description
/// (the types in description order).
class DelegatoTipoDonazione : public QStyledItemDelegate {
public:
    DelegatoTipoDonazione(QSqlDatabase db, QObject* parent = nullptr);

    QString displayText(const QVariant& valore, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem& opzione,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modello, const QModelIndex& indice) const override;

private:
    QList<TipoDonazione> m_tipi;
};

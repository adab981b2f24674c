#pragma once

#include <QStyledItemDelegate>

/// Cells of the donation types grid: the primary type's row in red with
/// white text; the "S"/"N" flags as check boxes, toggled by a click when the
/// column may be changed.
class DelegatoTipi : public QStyledItemDelegate {
public:
    enum class Tipo { Testo, Flag, FlagSolaLettura };

    DelegatoTipi(Tipo tipo, int colonnaCodice, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), m_tipo(tipo), m_colonnaCodice(colonnaCodice) {}

    void paint(QPainter* pittore, const QStyleOptionViewItem& opzione,
               const QModelIndex& indice) const override;
    bool editorEvent(QEvent* evento, QAbstractItemModel* modello, const QStyleOptionViewItem& opzione,
                     const QModelIndex& indice) override;
    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem& opzione,
                          const QModelIndex& indice) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const override;

private:
    bool rigaPrimaria(const QModelIndex& indice) const;

    Tipo m_tipo;
    int m_colonnaCodice;
};

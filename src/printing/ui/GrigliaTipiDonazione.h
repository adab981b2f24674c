#pragma once

#include "CriteriElenco.h"

#include <QListWidget>

class QLabel;
#include <QSqlDatabase>

/// The donation types by description, every one selected at first; Ctrl+click
/// selects or clears one.
class GrigliaTipiDonazione : public QListWidget {
    Q_OBJECT
public:
    explicit GrigliaTipiDonazione(QSqlDatabase db, QWidget* parent = nullptr);

    /// The selected types, in the grid's order.
    QList<CriteriElenco::TipoDonazione> selezionati() const;
    /// The line that tells how to select, shown above the grid.
    static QLabel* istruzioni();
    /// Selects exactly the types with these codes.
    void seleziona(const QStringList& codici);
};

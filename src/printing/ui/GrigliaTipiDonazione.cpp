/*
 * Lists the donation types read from the database, showing each type's description and keeping its
 * code in the item's Qt::UserRole data. Every item starts selected. selezionati rebuilds the
 * chosen types from those items and seleziona reselects them by code, so the code stored here is
 * the only link between the list and the caller's criteria.
 */
#include "GrigliaTipiDonazione.h"

#include <QLabel>

GrigliaTipiDonazione::GrigliaTipiDonazione(QSqlDatabase db, QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("grTipoDonazioni"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const CriteriElenco::TipoDonazione& tipo : CriteriElenco::TipiDonazione(db)) {
        auto* voce = new QListWidgetItem(tipo.descrizione, this);
        voce->setData(Qt::UserRole, tipo.codice);
    }
    // Every type starts selected, so calling selezionati before any click gives the whole list in
    // database order.
    selectAll();
}

QList<CriteriElenco::TipoDonazione> GrigliaTipiDonazione::selezionati() const {
    QList<CriteriElenco::TipoDonazione> tipi;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            tipi.append({item(i)->data(Qt::UserRole).toString(), item(i)->text()});
    return tipi;
}

void GrigliaTipiDonazione::seleziona(const QStringList& codici) {
    for (int i = 0; i < count(); ++i)
        item(i)->setSelected(codici.contains(item(i)->data(Qt::UserRole).toString()));
}

QLabel* GrigliaTipiDonazione::istruzioni() {
    auto* testo = new QLabel(QStringLiteral("Tenendo premuto il tasto [Ctrl] cliccare sui tipi donazioni per "
                                            "selezionare/deselezionare quelli da stampare"));
    testo->setWordWrap(true);
    return testo;
}

/*
 * A group box with two radio buttons that picks the list order, Tessera checked at start.
 */
#include "SceltaOrdine.h"

#include <QHBoxLayout>
#include <QRadioButton>

SceltaOrdine::SceltaOrdine(QWidget* parent)
    : QGroupBox(QStringLiteral("Ordine per"), parent), rbTessera(new QRadioButton(QStringLiteral("Tessera"))),
      rbDonatore(new QRadioButton(QStringLiteral("Donatore"))) {
    rbTessera->setChecked(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(rbTessera);
    layout->addWidget(rbDonatore);
}

CriteriElenco::Ordine SceltaOrdine::ordine() const {
    // Any state except Donatore checked gives Tessera.
    return rbDonatore->isChecked() ? CriteriElenco::Ordine::Donatore : CriteriElenco::Ordine::Tessera;
}

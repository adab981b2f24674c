#pragma once

#include "CriteriElenco.h"

#include <QGroupBox>

class QRadioButton;

/// "Ordine per": "Tessera" (the default) or "Donatore".
class SceltaOrdine : public QGroupBox {
    Q_OBJECT
public:
    explicit SceltaOrdine(QWidget* parent = nullptr);

    QRadioButton* rbTessera;
    QRadioButton* rbDonatore;

    CriteriElenco::Ordine ordine() const;
};

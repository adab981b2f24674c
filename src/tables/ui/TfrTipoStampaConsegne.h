#pragma once

#include "TfrSceltaStampa.h"

/// "Tipo Stampa consegne": the deliveries, the donors who received one, the
/// donors still waiting for it.
class TfrTipoStampaConsegne : public TfrSceltaStampa {
    Q_OBJECT
public:
    enum Scelta { kConsegne = 1, kConsegnati = 2, kDaConsegnare = 3 };
    explicit TfrTipoStampaConsegne(QWidget* parent = nullptr);
};

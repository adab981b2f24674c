#pragma once

#include "TfrTipoStampaElenco.h"

/// "Stampa Elenco Benemerenze": the merit awards handed over.
class TfrTipoStampaBenemerenze : public TfrTipoStampaElenco {
    Q_OBJECT
public:
    explicit TfrTipoStampaBenemerenze(QWidget* parent = nullptr);

    StampaElenco elenco() const override;
};

#pragma once

#include "TfrTipoStampaElenco.h"

class GrigliaTipiDonazione;
class SceltaOrdine;

/// "Stampa Donazioni": the donations of a day or a period.
class TfrTipoStampaDonazioni : public TfrTipoStampaElenco {
    Q_OBJECT
public:
    explicit TfrTipoStampaDonazioni(QWidget* parent = nullptr);

    QDateEdit* dtDal;
    QDateEdit* dtAl;
    GrigliaTipiDonazione* grTipoDonazioni;
    SceltaOrdine* rgOrdine;

    StampaElenco elenco() const override;
};

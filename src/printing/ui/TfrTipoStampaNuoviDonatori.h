#pragma once

#include "TfrTipoStampaElenco.h"

/// "Stampa Nuovi Donatori": the donors enrolled in a period.
class TfrTipoStampaNuoviDonatori : public TfrTipoStampaElenco {
    Q_OBJECT
public:
    explicit TfrTipoStampaNuoviDonatori(QWidget* parent = nullptr);

    QDateEdit* dtDal; ///< "Iscritti Dal"; never after "Al"
    QDateEdit* dtAl;

    StampaElenco elenco() const override;
};

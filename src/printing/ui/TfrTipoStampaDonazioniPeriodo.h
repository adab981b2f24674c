#pragma once

#include "TfrTipoStampaElenco.h"

class GrigliaTipiDonazione;
class QComboBox;
class QSpinBox;
class SceltaOrdine;

/// "Stampa Donazioni" for a period: the donors with their donations, by
/// state and minimum number of donations.
class TfrTipoStampaDonazioniPeriodo : public TfrTipoStampaElenco {
    Q_OBJECT
public:
    explicit TfrTipoStampaDonazioniPeriodo(QWidget* parent = nullptr);

    QDateEdit* dtDal;
    QDateEdit* dtAl;
    GrigliaTipiDonazione* grTipoDonazioni;
    QComboBox* cbStato; ///< "Solo Donatori"; the item data is the state letter
    QSpinBox* spMinimo;
    SceltaOrdine* rgOrdine;
    QCheckBox* chkDettaglio;

    StampaElenco elenco() const override;
};

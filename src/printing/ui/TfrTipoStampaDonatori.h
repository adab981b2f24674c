#pragma once

#include "TfrSceltaStampa.h"

/// "Stampa Anagrafica Donatori": the card of the donor shown, the cards of a
/// selection, or the list of a selection.
class TfrTipoStampaDonatori : public TfrSceltaStampa {
    Q_OBJECT
public:
    explicit TfrTipoStampaDonatori(QWidget* parent = nullptr);
};

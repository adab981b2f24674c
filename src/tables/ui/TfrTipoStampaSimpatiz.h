#pragma once

#include "TfrSceltaStampa.h"

class QCheckBox;

/// "Stampa Anagrafica Simpatizzanti": the supporter's sheet, the sheets of a
/// selection, or their list; optionally the seats of the association only.
class TfrTipoStampaSimpatiz : public TfrSceltaStampa {
    Q_OBJECT
public:
    enum Scelta { kScheda = 1, kSchede = 2, kElenco = 3 };
    explicit TfrTipoStampaSimpatiz(QWidget* parent = nullptr);

    QCheckBox* chkSoloSedi;
};

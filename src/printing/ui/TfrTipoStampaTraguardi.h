#pragma once

#include "TfrTipoStampaElenco.h"

class QComboBox;
class QLineEdit;

/// "Stampa Traguardi Raggiunti": the donors who reached a milestone of a
/// range in a period, optionally of one city.
class TfrTipoStampaTraguardi : public TfrTipoStampaElenco {
    Q_OBJECT
public:
    explicit TfrTipoStampaTraguardi(QWidget* parent = nullptr);

    QComboBox* cbDa; ///< milestones by description; item data: number of donations
    QComboBox* cbA;  ///< never below "Da"
    QDateEdit* dtDal;
    QDateEdit* dtAl;
    QCheckBox* chkCitta; ///< "Stampa Città:", shows edCitta
    QLineEdit* edCitta;

    StampaElenco elenco() const override;
};

/*
 * Builds the "Stampa Elenco Benemerenze" dialog on TfrTipoStampaElenco. elenco builds the list
 * passing only the heading checkbox's state.
 */
#include "TfrTipoStampaBenemerenze.h"

#include "ElencoBenemerenze.h"

#include <QCheckBox>

TfrTipoStampaBenemerenze::TfrTipoStampaBenemerenze(QWidget* parent)
    : TfrTipoStampaElenco(QStringLiteral("frTipoStampaBenemerenze"),
                          QStringLiteral("Stampa Elenco Benemerenze"), parent) {}

StampaElenco TfrTipoStampaBenemerenze::elenco() const {
    return ElencoBenemerenze::Componi({chkIntestazione->isChecked()});
}

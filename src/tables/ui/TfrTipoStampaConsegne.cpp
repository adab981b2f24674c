/*
 * Builds the deliveries print choice from three options, listed in the same order as the Scelta
 * values 1 to 3.
 */
#include "TfrTipoStampaConsegne.h"

TfrTipoStampaConsegne::TfrTipoStampaConsegne(QWidget* parent)
    : TfrSceltaStampa(QStringLiteral("frTipoStampaConsegne"), QStringLiteral("Tipo Stampa consegne"),
                      {QStringLiteral("Elenco Consegne"), QStringLiteral("Elenco Consegnati"),
                       QStringLiteral("Elenco Da Consegnare")},
                      parent) {}

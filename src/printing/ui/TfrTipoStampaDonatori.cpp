/*
 * Offers three printouts, numbered by TfrSceltaStampa in this order: 1 selected donor, 2 donor
 * range, 3 list.
 */
#include "TfrTipoStampaDonatori.h"

TfrTipoStampaDonatori::TfrTipoStampaDonatori(QWidget* parent)
    : TfrSceltaStampa(QStringLiteral("frTipoStampaDonatori"), QStringLiteral("Stampa Anagrafica Donatori"),
                      {QStringLiteral("Scheda Donatore Selezionato"),
                       QStringLiteral("Schede Intervallo Donatori"), QStringLiteral("Elenco Donatori")},
                      parent) {}

/*
 * Builds the supporters print choice with three options and adds the "Solo Sedi" check box to the
 * layout the base class made.
 */
#include "TfrTipoStampaSimpatiz.h"

#include <QCheckBox>
#include <QVBoxLayout>

TfrTipoStampaSimpatiz::TfrTipoStampaSimpatiz(QWidget* parent)
    : TfrSceltaStampa(
          QStringLiteral("frTipoStampaSimpatiz"), QStringLiteral("Stampa Anagrafica Simpatizzanti"),
          {QStringLiteral("Scheda Simpatizzante Selezionato"),
           QStringLiteral("Schede Intervallo Simpatizzanti"), QStringLiteral("Elenco Simpatizzanti")},
          parent),
      chkSoloSedi(new QCheckBox(QStringLiteral("Solo Sedi LUMA"))) {
    // Under the heading box, above the buttons.
    auto* colonna = static_cast<QVBoxLayout*>(layout());
    // count() - 1 inserts before the last item of the column, which the comment above says is the
    // buttons.
    colonna->insertWidget(colonna->count() - 1, chkSoloSedi);
}

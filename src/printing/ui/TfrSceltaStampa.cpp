/*
 * Builds a list of printouts as radio buttons in a group, plus a heading checkbox. Each button's
 * id is its position plus one, so a result of 0 stays free to mean "none". accept stores the
 * checkbox in the session and ends the dialog with the checked id. reject ends it with
 * SceltaStampa::kAnnulla. esegui hands the dialog's result and the number of choices to
 * SceltaStampa::Valuta, which turns them into the printout to run.
 */
#include "TfrSceltaStampa.h"

#include "EseguiDialogo.h"
#include "SceltaStampa.h"
#include "Sessione.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TfrSceltaStampa::TfrSceltaStampa(const QString& nome, const QString& didascalia, const QStringList& scelte,
                                 QWidget* parent)
    : QDialog(parent), rgTipo(new QButtonGroup(this)),
      chkIntestazione(new QCheckBox(QStringLiteral("Stampa Intestazione LUMA"))),
      m_scelte(static_cast<int>(scelte.size())) {
    setObjectName(nome);
    setWindowTitle(didascalia);
    auto* gruppo = new QGroupBox(QStringLiteral("Tipo di Stampa "));
    auto* colonna = new QVBoxLayout(gruppo);
    for (int i = 0; i < scelte.size(); ++i) {
        auto* scelta = new QRadioButton(scelte.at(i));
        // With choices "A", "B", "C" the ids are 1, 2, 3, matching the printout numbers the
        // callers expect.
        rgTipo->addButton(scelta, i + 1);
        colonna->addWidget(scelta);
    }
    // button(1) is null when the list of choices is empty, and then nothing starts checked.
    if (QAbstractButton* prima = rgTipo->button(1))
        prima->setChecked(true);
    chkIntestazione->setChecked(true);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &TfrSceltaStampa::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &TfrSceltaStampa::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gruppo);
    layout->addWidget(chkIntestazione);
    layout->addWidget(pulsanti);
    // Wide enough for the whole caption beside the title bar's buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(didascalia) + 140);
}

int TfrSceltaStampa::esegui() {
    return SceltaStampa::Valuta(EseguiDialogo(*this), m_scelte);
}

void TfrSceltaStampa::accept() {
    // Only OK writes the heading setting; Cancel keeps the session's previous value.
    sessione().StampaIntestazione = chkIntestazione->isChecked();
    // checkedId() is -1 when no button is checked, and qMax turns that into 0.
    done(qMax(0, rgTipo->checkedId()));
}

void TfrSceltaStampa::reject() {
    done(SceltaStampa::kAnnulla);
}

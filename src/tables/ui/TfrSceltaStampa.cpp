/*
 * Builds a modal print-choice dialog from a title, a list of choice labels and a list of check-box
 * options, plus two ready-made dialogs that use it. The choices become radio buttons numbered from
 * 1 in one exclusive group, so esegui answers the checked number after OK, or kAnnullato (9) after
 * Cancel. The options keep the order given, and opzione and impostaOpzione address them by that
 * zero-based index.
 */
#include "TfrSceltaStampa.h"

#include "EseguiDialogo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrSceltaStampa::TfrSceltaStampa(const QString& titolo, const QStringList& scelte,
                                 const QList<Opzione>& opzioni, QWidget* parent)
    : QDialog(parent), m_scelte(new QButtonGroup(this)) {
    setWindowTitle(titolo);
    auto* gruppo = new QGroupBox(QStringLiteral("Tipo di Stampa "));
    auto* elenco = new QVBoxLayout(gruppo);
    for (int i = 0; i < scelte.size(); ++i) {
        auto* scelta = new QRadioButton(scelte.at(i));
        // Ids start at 1, not 0: the first label is choice 1 and the third is choice 3.
        m_scelte->addButton(scelta, i + 1);
        elenco->addWidget(scelta);
    }
    // The first choice is checked from the start, so OK answers a choice number even if the
    // operator never clicks one.
    m_scelte->button(1)->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gruppo);
    for (const Opzione& opzione : opzioni) {
        auto* casella = new QCheckBox(opzione.testo);
        casella->setChecked(opzione.spuntata);
        m_opzioni << casella;
        layout->addWidget(casella);
    }
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(pulsanti);
}

int TfrSceltaStampa::esegui() {
    // Any result other than Accepted, including closing the window, counts as cancel.
    return EseguiDialogo(*this) == QDialog::Accepted ? m_scelte->checkedId() : kAnnullato;
}

void TfrSceltaStampa::scegli(int numero) {
    if (auto* scelta = m_scelte->button(numero))
        scelta->setChecked(true);
}

bool TfrSceltaStampa::opzione(int indice) const {
    // value() gives a null pointer for an index outside the list, so an unknown option reads as
    // unchecked instead of failing.
    return m_opzioni.value(indice) && m_opzioni.at(indice)->isChecked();
}

void TfrSceltaStampa::impostaOpzione(int indice, bool spuntata) {
    // An index outside the list is ignored.
    if (QCheckBox* casella = m_opzioni.value(indice))
        casella->setChecked(spuntata);
}

TfrTipoStampaConsegne::TfrTipoStampaConsegne(QWidget* parent)
    : TfrSceltaStampa(QStringLiteral("Tipo Stampa consegne"),
                      {QStringLiteral("Elenco Consegne"), QStringLiteral("Elenco Consegnati"),
                       QStringLiteral("Elenco Da Consegnare")},
                      {{QStringLiteral("Stampa Intestazione LUMA"), true}}, parent) {
    setObjectName(QStringLiteral("frTipoStampaConsegne"));
}

// Option 0 is the header and option 1 is "Solo Sedi LUMA", the order that kIntestazione and
// kSoloSedi in the header name.
TfrTipoStampaSimpatiz::TfrTipoStampaSimpatiz(QWidget* parent)
    : TfrSceltaStampa(
          QStringLiteral("Stampa Anagrafica Simpatizzanti"),
          {QStringLiteral("Scheda Simpatizzante Selezionato"),
           QStringLiteral("Schede Intervallo Simpatizzanti"), QStringLiteral("Elenco Simpatizzanti")},
          {{QStringLiteral("Stampa Intestazione LUMA"), true}, {QStringLiteral("Solo Sedi LUMA"), false}},
          parent) {
    setObjectName(QStringLiteral("frTipoStampaSimpatiz"));
}

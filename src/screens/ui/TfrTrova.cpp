/*
 * Builds a search dialog over a TabellaDati. The combo lists the labels of the given fields in the
 * same order as the stored list, so its index picks the field name to search on. cerca() passes
 * the typed text and that name to Locate and shows "Nessun record trovato" when nothing matches.
 * In plain mode, OK runs the search and closes the dialog only on a match. In extended mode, every
 * edit or field change searches again, and the single button only closes the dialog.
 */
#include "TfrTrova.h"

#include "TabellaDati.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrTrova::TfrTrova(Modo modo, TabellaDati* tabella, const QList<CampoMaschera>& campi, QWidget* parent)
    : QDialog(parent), m_tabella(tabella), m_campi(campi) {
    const bool estesa = modo == Modo::TrovaEstesa;
    setObjectName(estesa ? QStringLiteral("TrovaEstesa") : QStringLiteral("Trova"));
    setWindowTitle(estesa ? QStringLiteral("Trova estesa") : QStringLiteral("Trova"));

    cbCampo = new QComboBox;
    cbCampo->setObjectName(QStringLiteral("cbCampo"));
    for (const CampoMaschera& campo : campi)
        cbCampo->addItem(campo.etichetta);
    edValore = new QLineEdit;
    edValore->setObjectName(QStringLiteral("edValore"));
    lbEsito = new QLabel;
    lbEsito->setObjectName(QStringLiteral("lbEsito"));

    auto* pulsanti = new QDialogButtonBox(estesa ? QDialogButtonBox::Close
                                                 : QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    if (!estesa)
        pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    else
        pulsanti->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
    // A failed search leaves the dialog open, so the operator can correct the value and press OK
    // again.
    connect(pulsanti, &QDialogButtonBox::accepted, this, [this] {
        if (cerca())
            accept();
    });
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (estesa) {
        // Only the extended mode searches on each change of text or field. The plain mode searches
        // only through the OK button.
        connect(edValore, &QLineEdit::textChanged, this, &TfrTrova::cerca);
        connect(cbCampo, &QComboBox::currentIndexChanged, this, &TfrTrova::cerca);
    }

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Campo :"), cbCampo);
    layout->addRow(QStringLiteral("Valore :"), edValore);
    layout->addRow(lbEsito);
    layout->addRow(pulsanti);
    setMinimumWidth(340);
}

bool TfrTrova::cerca() {
    const int scelto = cbCampo->currentIndex();
    // With no field chosen or an empty value, the table is not asked at all. The result label is
    // cleared and the search counts as failed.
    if (scelto < 0 || edValore->text().isEmpty()) {
        lbEsito->clear();
        return false;
    }
    // scelto can index m_campi because the combo items were added from the same list, in the same
    // order.
    const bool trovato = m_tabella->Locate(m_campi.at(scelto).nome, edValore->text(), true);
    lbEsito->setText(trovato ? QString() : QStringLiteral("Nessun record trovato"));
    return trovato;
}

/*
 * Dialog for the list of donors with their donations in a period. Besides dates, types and order,
 * it offers a state filter, a minimum number of donations and a detail check box, laid in the
 * shared options form in screen order. elenco() reads each field at the moment it is called and
 * passes the values to ElencoDonazioniPeriodo::Componi, so the list follows what is on screen
 * then.
 */
#include "TfrTipoStampaDonazioniPeriodo.h"

#include "ElencoDonazioniPeriodo.h"
#include "GrigliaTipiDonazione.h"
#include "SceltaOrdine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TfrTipoStampaDonazioniPeriodo::TfrTipoStampaDonazioniPeriodo(QWidget* parent)
    : TfrTipoStampaElenco(QStringLiteral("frTipoStampaDonazioniPeriodo"), QStringLiteral("Stampa Donazioni"),
                          parent),
      dtDal(nuovaData(QStringLiteral("dtDal"), QDate::currentDate())),
      dtAl(nuovaData(QStringLiteral("dtAl"), QDate::currentDate())),
      grTipoDonazioni(new GrigliaTipiDonazione(db())), cbStato(new QComboBox), spMinimo(new QSpinBox),
      rgOrdine(new SceltaOrdine), chkDettaglio(new QCheckBox(QStringLiteral("Stampa Dettaglio Donazioni"))) {
    // Each entry pairs the label shown with the letter stored as item data. The first, "Tutti",
    // becomes the current item when the empty combo receives it, so the filter starts there.
    const QList<std::pair<QString, QString>> stati{{"Tutti", "T"},   {"Attivo", "A"},    {"Esami", "E"},
                                                   {"Sospeso", "S"}, {"Candidato", "C"}, {"Inattivo", "I"},
                                                   {"Ex", "X"},      {"Deceduto", "D"}};
    for (const auto& [testo, lettera] : stati)
        cbStato->addItem(testo, lettera);
    // A minimum from 1 up to 999 donations, starting at 1, the lowest the range allows.
    spMinimo->setRange(1, 999);
    spMinimo->setValue(1);

    opzioni()->addRow(QStringLiteral("Dal"), dtDal);
    opzioni()->addRow(QStringLiteral("Al"), dtAl);
    opzioni()->addRow(GrigliaTipiDonazione::istruzioni());
    opzioni()->addRow(grTipoDonazioni);
    opzioni()->addRow(new QLabel(QStringLiteral("I tipi diversi di donazioni selezionate verranno comunque "
                                                "accorpate per il conteggio.")));
    opzioni()->addRow(QStringLiteral("Solo Donatori"), cbStato);
    // The spin box sits between two labels so the row reads as one phrase; the stretch keeps them
    // to the left.
    auto* minimo = new QHBoxLayout;
    minimo->addWidget(new QLabel(QStringLiteral("Stampa solo per un minimo di n° ")));
    minimo->addWidget(spMinimo);
    minimo->addWidget(new QLabel(QStringLiteral("donazioni ")));
    minimo->addStretch();
    opzioni()->addRow(minimo);
    opzioni()->addRow(rgOrdine);
    opzioni()->addRow(chkDettaglio);
    // Without a type the statement could not be run.
    connect(grTipoDonazioni, &QListWidget::itemSelectionChanged, this,
            [this] { btnOk->setEnabled(!grTipoDonazioni->selezionati().isEmpty()); });
}

StampaElenco TfrTipoStampaDonazioniPeriodo::elenco() const {
    ElencoDonazioniPeriodo::Opzioni o;
    o.dal = dtDal->date();
    o.al = dtAl->date();
    o.tipi = grTipoDonazioni->selezionati();
    // The letter from the item data, not the shown text: "Ex" gives "X".
    o.stato = cbStato->currentData().toString();
    o.minimo = spMinimo->value();
    o.ordine = rgOrdine->ordine();
    o.gruppo = gruppoSezione();
    o.intestazione = chkIntestazione->isChecked();
    o.dettaglio = chkDettaglio->isChecked();
    return ElencoDonazioniPeriodo::Componi(o);
}

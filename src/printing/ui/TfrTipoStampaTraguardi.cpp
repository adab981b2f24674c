/*
 * Dialog for the donors who reached a milestone in a range within a period, optionally of one
 * city. Both combos list the milestones read from the database, with the description shown and the
 * number of donations as item data. elenco() sends those numbers, the dates, the city when its box
 * is ticked, the section group and the heading choice to ElencoTraguardi::Componi.
 */
#include "TfrTipoStampaTraguardi.h"

#include "ElencoTraguardi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrTipoStampaTraguardi::TfrTipoStampaTraguardi(QWidget* parent)
    : TfrTipoStampaElenco(QStringLiteral("frTipoStampaTraguardi"),
                          QStringLiteral("Stampa Traguardi Raggiunti"), parent),
      cbDa(new QComboBox), cbA(new QComboBox),
      dtDal(nuovaData(QStringLiteral("dtDal"), QDate(QDate::currentDate().year(), 1, 1))),
      dtAl(nuovaData(QStringLiteral("dtAl"), QDate(QDate::currentDate().year(), 12, 31))),
      chkCitta(new QCheckBox(QStringLiteral("Stampa Città:"))), edCitta(new QLineEdit) {
    for (const ElencoTraguardi::Traguardo& t : ElencoTraguardi::Traguardi(db())) {
        cbDa->addItem(t.descrizione, t.donazioni);
        cbA->addItem(t.descrizione, t.donazioni);
    }
    // The range starts as first to last milestone. The combos are filled and set before the
    // handlers are connected, so none of this triggers them. With no milestones the index is -1
    // and OK stays disabled.
    cbA->setCurrentIndex(cbA->count() - 1);
    btnOk->setEnabled(cbDa->count() > 0);
    // The range never runs backwards: a start above the end drags the end with it.
    connect(cbDa, &QComboBox::currentIndexChanged, this, [this](int da) {
        // Suppose Da moves to index 3 while A is at 1: A goes to 3, and its own handler then finds
        // 3 not below 3 and does nothing.
        if (da > cbA->currentIndex())
            cbA->setCurrentIndex(da);
    });
    connect(cbA, &QComboBox::currentIndexChanged, this, [this](int a) {
        if (a < cbDa->currentIndex())
            cbA->setCurrentIndex(cbDa->currentIndex());
    });
    edCitta->setVisible(false);
    connect(chkCitta, &QCheckBox::toggled, edCitta, &QWidget::setVisible);

    opzioni()->addRow(QStringLiteral("Da"), cbDa);
    opzioni()->addRow(QStringLiteral("A"), cbA);
    opzioni()->addRow(QStringLiteral("Dal"), dtDal);
    opzioni()->addRow(QStringLiteral("Al"), dtAl);
    opzioni()->addRow(chkCitta, edCitta);
}

StampaElenco TfrTipoStampaTraguardi::elenco() const {
    ElencoTraguardi::Opzioni o;
    o.da = cbDa->currentData().toInt();
    o.a = cbA->currentData().toInt();
    o.dal = dtDal->date();
    o.al = dtAl->date();
    // Left unticked, citta keeps its default, whatever the hidden field holds.
    if (chkCitta->isChecked())
        o.citta = edCitta->text();
    o.gruppo = gruppoSezione();
    o.intestazione = chkIntestazione->isChecked();
    return ElencoTraguardi::Componi(o);
}

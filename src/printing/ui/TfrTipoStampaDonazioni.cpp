/*
 * Dialog for the donations list of a period. Two date fields defaulting to today, a grid of
 * donation types and an order choice fill the shared options form. elenco() turns their current
 * values, with the login's section group and the heading box, into the list
 * ElencoDonazioni::Componi builds.
 */
#include "TfrTipoStampaDonazioni.h"

#include "ElencoDonazioni.h"
#include "GrigliaTipiDonazione.h"
#include "SceltaOrdine.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TfrTipoStampaDonazioni::TfrTipoStampaDonazioni(QWidget* parent)
    : TfrTipoStampaElenco(QStringLiteral("frTipoStampaDonazioni"), QStringLiteral("Stampa Donazioni"),
                          parent),
      dtDal(nuovaData(QStringLiteral("dtDal"), QDate::currentDate())),
      dtAl(nuovaData(QStringLiteral("dtAl"), QDate::currentDate())),
      grTipoDonazioni(new GrigliaTipiDonazione(db())), rgOrdine(new SceltaOrdine) {
    opzioni()->addRow(QStringLiteral("Dal"), dtDal);
    opzioni()->addRow(QStringLiteral("Al"), dtAl);
    opzioni()->addRow(GrigliaTipiDonazione::istruzioni());
    opzioni()->addRow(grTipoDonazioni);
    opzioni()->addRow(rgOrdine);
    // Without a type the statement could not be run.
    connect(grTipoDonazioni, &QListWidget::itemSelectionChanged, this,
            [this] { btnOk->setEnabled(!grTipoDonazioni->selezionati().isEmpty()); });
}

StampaElenco TfrTipoStampaDonazioni::elenco() const {
    ElencoDonazioni::Opzioni o;
    o.dal = dtDal->date();
    o.al = dtAl->date();
    o.tipi = grTipoDonazioni->selezionati();
    o.ordine = rgOrdine->ordine();
    // An empty GruppoSezione when no group was chosen at login.
    o.gruppo = gruppoSezione();
    o.intestazione = chkIntestazione->isChecked();
    return ElencoDonazioni::Componi(o);
}

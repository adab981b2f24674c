/*
 * Dialog for the donors enrolled between two dates, by default 1 January to 31 December of the
 * current year. elenco() passes the dates and the heading choice to ElencoNuoviDonatori::Componi.
 */
#include "TfrTipoStampaNuoviDonatori.h"

#include "ElencoNuoviDonatori.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>

TfrTipoStampaNuoviDonatori::TfrTipoStampaNuoviDonatori(QWidget* parent)
    : TfrTipoStampaElenco(QStringLiteral("frTipoStampaNuoviDonatori"),
                          QStringLiteral("Stampa Nuovi Donatori"), parent),
      dtDal(nuovaData(QStringLiteral("dtDal"), QDate(QDate::currentDate().year(), 1, 1))),
      dtAl(nuovaData(QStringLiteral("dtAl"), QDate(QDate::currentDate().year(), 12, 31))) {
    opzioni()->addRow(QStringLiteral("Iscritti Dal"), dtDal);
    opzioni()->addRow(QStringLiteral("Al"), dtAl);
    // A start after the end moves back to it; an end before the start moves up to it.
    connect(dtDal, &QDateEdit::dateChanged, this, [this](QDate dal) {
        // Setting Dal after Al puts it back to Al. The setDate re-emits dateChanged with dal equal
        // to Al, so it stops there.
        if (dal > dtAl->date())
            dtDal->setDate(dtAl->date());
    });
    connect(dtAl, &QDateEdit::dateChanged, this, [this](QDate al) {
        if (al < dtDal->date())
            dtAl->setDate(dtDal->date());
    });
}

StampaElenco TfrTipoStampaNuoviDonatori::elenco() const {
    return ElencoNuoviDonatori::Componi({dtDal->date(), dtAl->date(), chkIntestazione->isChecked()});
}

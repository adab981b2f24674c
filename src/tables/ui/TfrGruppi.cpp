/*
 * Screen of TB_GRUPPI with one grid column sorted by SGRUPPO. FormCreate sets a minimum level of
 * -1, so the groups are shown and printed only, never edited.
 */
#include "TfrGruppi.h"

#include "StampaTabella.h"

#include <QGroupBox>
#include <QLabel>
#include <QTableView>

TfrGruppi::TfrGruppi(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frGruppi"), parent, db) {
    setWindowTitle(QStringLiteral("Tabella Gruppi Sanguigni"));
    pnSysDbForm->setText(QStringLiteral("GRUPPI SANGUIGNI"));
    rgOrdina->hide();
    tbSysForm->setTable(QStringLiteral("TB_GRUPPI"));
    impostaOrdini({{QStringLiteral("Gruppo"), QStringLiteral("SGRUPPO")}});
    Griglia = aggiungiGriglia({{QStringLiteral("SGRUPPO"), QStringLiteral("Gruppo Sanguigno")}});
    Griglia->setToolTip(QStringLiteral("Abilitata la sola CONSULTAZIONE"));
    resize(420, 380);
}

void TfrGruppi::FormCreate() {
    TfrSysDBForm::FormCreate();
    // A limit above every operator: the groups come with the database.
    impostaLivelloMinimo(-1);
}

void TfrGruppi::Stampa(ModoStampa modo) {
    // true fills the template's "Dati" memo with the section heading.
    StampaTabella(*this, QStringLiteral("Gruppi"), true, modo);
}

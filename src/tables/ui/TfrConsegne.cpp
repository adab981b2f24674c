/*
 * Screen of TB_CONSEGNE, with ICONSEGNA filled from a generator, that keeps the donors' rows for
 * each delivery in line. After a save the missing rows are created. A delete goes through
 * Consegne::Elimina rather than the table. Printing asks which list to produce: it either prints
 * the grid with the "Consegne" template, or builds the donors' list from StampeElenchi and runs
 * the "ElencoConsegne" template.
 */
#include "TfrConsegne.h"

#include "Consegne.h"
#include "DatiSql.h"
#include "EseguiReport.h"
#include "Messaggio.h"
#include "Report.h"
#include "Sessione.h"
#include "StampaTabella.h"
#include "StampeElenchi.h"
#include "TfrTipoStampaConsegne.h"
#include "VariabiliSessione.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>

TfrConsegne::TfrConsegne(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frConsegne"), parent, db) {
    setWindowTitle(QStringLiteral("Consegne"));
    pnSysDbForm->setText(QStringLiteral("CONSEGNE"));
    rgOrdina->hide();
    tbSysForm->setTable(QStringLiteral("TB_CONSEGNE"));
    tbSysForm->impostaCollegamentoGeneratore(QStringLiteral("ICONSEGNA=GEN_TB_CONSEGNE_ID"));
    impostaOrdini({{QStringLiteral("Codice"), QStringLiteral("ICONSEGNA")}});
    Griglia = aggiungiGriglia({{QStringLiteral("DDATA"), QStringLiteral("Data")},
                               {QStringLiteral("SDESCRIZIONE"), QStringLiteral("Descrizione")}});
    Griglia->setColumnWidth(tbSysForm->fieldIndex(QStringLiteral("DDATA")), 110);
    resize(600, 420);
}

void TfrConsegne::tbSysFormAfterPost() {
    TfrSysDBForm::tbSysFormAfterPost();
    // Donors who have no row for the delivery get one; the others keep theirs.
    QString errore;
    // Runs after every save, whether an insert or an edit, with today's date and the current
    // operator. A failure is only reported with its details.
    if (!Consegne::CreaConsegnati(db(), tbSysForm->valore(QStringLiteral("ICONSEGNA")).toInt(),
                                  QDate::currentDate(), sessione().OperatoreCorrente, &errore))
        MessaggioConDettagli(QStringLiteral("Le consegne dei donatori non sono state create."), windowTitle(),
                             errore);
}

bool TfrConsegne::tbSysFormBeforeDelete() {
    if (!TfrSysDBForm::tbSysFormBeforeDelete())
        return false;
    const int consegna = tbSysForm->valore(QStringLiteral("ICONSEGNA")).toInt();
    // The question is asked only when some donor already received the delivery. With no hand-overs
    // the delete goes ahead without asking.
    if (Consegne::GiaConsegnata(db(), consegna) &&
        Messaggio(QStringLiteral("Esistono Consegne già effettuate: cancellare comunque tutti i dati?"),
                  QStringLiteral("ATTENZIONE!!"), Pulsanti::YesNo, Icona::Domanda) != Risposta::Yes)
        return false;
    QString errore;
    if (!Consegne::Elimina(db(), consegna, &errore))
        MessaggioConDettagli(QStringLiteral("Impossibile eliminare la consegna."), windowTitle(), errore);
    // Returning false stops the table's own delete, since Consegne::Elimina has done the work. The
    // table is read again to show the outcome, also after a failure.
    tbSysForm->Apri();
    return false;
}

void TfrConsegne::Stampa(ModoStampa modo) {
    // Saves first, so the list printed is for the delivery as shown. A failed save prints nothing.
    if (tbSysForm->inModifica() && !Salva())
        return;
    TfrTipoStampaConsegne dialogo(this);
    const int scelta = dialogo.esegui();
    // Read after the dialog closes. It applies to both kinds of print.
    const bool intestazione = dialogo.chkIntestazione->isChecked();
    if (scelta == TfrTipoStampaConsegne::kConsegne) {
        StampaTabella(*this, QStringLiteral("Consegne"), true, modo, intestazione);
        return;
    }
    // Cancel, or no choice (already said), prints nothing.
    if (scelta != TfrTipoStampaConsegne::kConsegnati && scelta != TfrTipoStampaConsegne::kDaConsegnare)
        return;
    // ICONSEGNA and SDESCRIZIONE come from the current row, so the list is for the delivery
    // selected in the grid.
    const ElencoDaStampare elenco =
        StampeElenchi::Consegnati(tbSysForm->valore(QStringLiteral("ICONSEGNA")).toInt(),
                                  tbSysForm->valore(QStringLiteral("SDESCRIZIONE")).toString(),
                                  scelta == TfrTipoStampaConsegne::kConsegnati);
    Report report;
    report.carica(QStringLiteral("ElencoConsegne"));
    report.impostaTesto(QStringLiteral("Dati"), VariabiliSessione::intestazione());
    report.impostaVisibile(QStringLiteral("BandIntesta"), intestazione);
    report.impostaTesto(QStringLiteral("Titolo"), elenco.titolo);
    // Only the list of donors still waiting hides the template's Memo1 and Memo9.
    if (scelta == TfrTipoStampaConsegne::kDaConsegnare) {
        report.impostaVisibile(QStringLiteral("Memo1"), false);
        report.impostaVisibile(QStringLiteral("Memo9"), false);
    }
    // The template reads its rows under the name "frConsegne.sqlStampa". DatiSql runs the
    // statement with the list's named values.
    report.registraDati(QStringLiteral("frConsegne.sqlStampa"),
                        std::make_shared<DatiSql>(db(), elenco.sql, elenco.valori));
    EseguiReport(report, modo, this);
}

/*
 * Sets up the milestones form over TB_TRAGUARDI with a grid of description and donation count and
 * the sort box hidden. Before-edit and before-insert set m_inserimento, which tbSysFormAfterPost
 * uses to choose between Traguardi::DopoInserimento and DopoModifica for the saved milestone.
 * Deletion goes around the form: after a Yes, Traguardi::Elimina removes the milestone, the table
 * is read again, and the form's own delete is refused on every path.
 */
#include "TfrTraguardi.h"

#include "StampaTabella.h"

#include "Messaggio.h"
#include "Traguardi.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>

TfrTraguardi::TfrTraguardi(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frTraguardi"), parent, db) {
    setWindowTitle(QStringLiteral("Tabella Traguardi Donazioni"));
    pnSysDbForm->setText(QStringLiteral("TRAGUARDI DONAZIONI"));
    rgOrdina->hide();
    tbSysForm->setTable(QStringLiteral("TB_TRAGUARDI"));
    tbSysForm->impostaCollegamentoGeneratore(QStringLiteral("ID_TRAGUARDO=GEN_TB_TRAGUARDI_ID"));
    impostaOrdini({{QStringLiteral("Numero"), QStringLiteral("INUMDONAZIONI")}});
    Griglia = aggiungiGriglia({{QStringLiteral("SDESCTRAGUARDO"), QStringLiteral("Descrizione")},
                               {QStringLiteral("INUMDONAZIONI"), QStringLiteral("Numero Donazioni")}});
    Griglia->setColumnWidth(tbSysForm->fieldIndex(QStringLiteral("SDESCTRAGUARDO")), 360);
    resize(620, 420);
}

bool TfrTraguardi::tbSysFormBeforeEdit() {
    // The flag is set before the base check and whatever its answer; the next after-post reads
    // whichever of the two hooks ran last.
    m_inserimento = false;
    return TfrSysDBForm::tbSysFormBeforeEdit();
}

bool TfrTraguardi::tbSysFormBeforeInsert() {
    m_inserimento = true;
    return TfrSysDBForm::tbSysFormBeforeInsert();
}

void TfrTraguardi::tbSysFormAfterPost() {
    // The base after-post runs first; then the ID of the row just posted picks the milestone to
    // update.
    TfrSysDBForm::tbSysFormAfterPost();
    const int traguardo = tbSysForm->valore(QStringLiteral("ID_TRAGUARDO")).toInt();
    QString errore;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool riuscito = m_inserimento ? Traguardi::DopoInserimento(db(), traguardo, &errore)
                                        : Traguardi::DopoModifica(db(), traguardo, &errore);
    // The wait cursor is restored before any message, so the message box does not show it.
    QApplication::restoreOverrideCursor();
    // A failure here does not undo the post: the milestone stays saved and only the message
    // reports the awards as not updated.
    if (!riuscito)
        MessaggioConDettagli(QStringLiteral("Le benemerenze dei donatori non sono state aggiornate."),
                             windowTitle(), errore);
}

bool TfrTraguardi::tbSysFormBeforeDelete() {
    if (!TfrSysDBForm::tbSysFormBeforeDelete())
        return false;
    if (Messaggio(
            QStringLiteral("ATTENZIONE! Cancellando il traguardo selezionato si perderanno anche tutte le "
                           "benemerenze di questo tipo assegnate ai donatori! Proseguire?"),
            QStringLiteral("Conferma Cancellazione"), Pulsanti::YesNo, Icona::Avviso) != Risposta::Yes)
        return false;
    QString errore;
    if (!Traguardi::Elimina(db(), tbSysForm->valore(QStringLiteral("ID_TRAGUARDO")).toInt(), &errore))
        MessaggioConDettagli(QStringLiteral("Impossibile eliminare il traguardo."), windowTitle(), errore);
    // Milestone and awards went together: the table only needs reading again.
    tbSysForm->Apri();
    return false;
}

void TfrTraguardi::Stampa(ModoStampa modo) {
    StampaTabella(*this, QStringLiteral("TabellaTraguardi"), true, modo);
}

/*
 * Screen of the general minimum intervals between donation types: the TB_INTERVALLI rows with
 * ITESSERA 0, shown with type descriptions in place of codes. After each save the pair is passed
 * on to the donors through Intervalli: always for an insert, and only on request for an edit. A
 * delete removes the pair for all donors. m_inserimento is set by the before-edit and
 * before-insert hooks and tells the after-post hook which case it is.
 */
#include "TfrIntervalli.h"

#include "StampaTabella.h"

#include "DelegatoTipoDonazione.h"
#include "Messaggio.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TfrIntervalli::TfrIntervalli(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frIntervalli"), parent, db) {
    setWindowTitle(QStringLiteral("Tabella Intervallo Minimo fraTipo Donazioni"));
    pnSysDbForm->setText(QStringLiteral("INTERVALLO MINIMO TRA DONAZIONI"));
    rgOrdina->hide();
    tbSysForm->setTable(QStringLiteral("TB_INTERVALLI"));
    // New rows also get ITESSERA 0 in tbSysFormNewRecord, so a saved row stays inside this filter.
    tbSysForm->setFilter(QStringLiteral("ITESSERA = 0"));
    const QList<CampoMaschera> colonne{{QStringLiteral("IDTIPODONAZOLD"), QStringLiteral("Donazione Prec.")},
                                       {QStringLiteral("IDTIPODONAZNEW"), QStringLiteral("Donazione Succ.")},
                                       {QStringLiteral("IGIORNI"), QStringLiteral("GG. Intervallo")},
                                       {QStringLiteral("NDIFFDONNE"), QStringLiteral("Diif. Donne")}};
    // The labels are set on the model itself, so the grid and the printed model share them.
    for (const CampoMaschera& colonna : colonne)
        tbSysForm->setHeaderData(tbSysForm->fieldIndex(colonna.nome), Qt::Horizontal, colonna.etichetta);
    impostaCampi(colonne);
    impostaOrdini({{QStringLiteral("Tipo"), QStringLiteral("IDTIPODONAZOLD")}});

    Griglia = new QTableView;
    Griglia->setObjectName(QStringLiteral("Griglia"));
    layoutCorpo()->addWidget(Griglia);
    collegaGriglia(Griglia);
    // ITESSERA is hidden, since it is 0 on every row shown. One delegate, owned by the screen,
    // serves both type columns.
    Griglia->hideColumn(tbSysForm->fieldIndex(QStringLiteral("ITESSERA")));
    auto* tipi = new DelegatoTipoDonazione(this->db(), this);
    for (const char* colonna : {"IDTIPODONAZOLD", "IDTIPODONAZNEW"}) {
        Griglia->setItemDelegateForColumn(tbSysForm->fieldIndex(QLatin1String(colonna)), tipi);
        Griglia->setColumnWidth(tbSysForm->fieldIndex(QLatin1String(colonna)), 170);
    }
    resize(640, 420);
}

void TfrIntervalli::FormCreate() {
    QString errore;
    // Runs before the base FormCreate. A failure is reported and the screen opens all the same.
    if (!Intervalli::AzzeraDiffDonneMancanti(db(), &errore))
        avvisaErrore(errore);
    TfrSysDBForm::FormCreate();
}

bool TfrIntervalli::tbSysFormBeforeEdit() {
    // Cleared here so that an edit following an insert is not taken for another insert.
    m_inserimento = false;
    return TfrSysDBForm::tbSysFormBeforeEdit();
}

bool TfrIntervalli::tbSysFormBeforeInsert() {
    m_inserimento = true;
    return TfrSysDBForm::tbSysFormBeforeInsert();
}

void TfrIntervalli::tbSysFormNewRecord() {
    TfrSysDBForm::tbSysFormNewRecord();
    tbSysForm->impostaValore(QStringLiteral("ITESSERA"), 0);
    tbSysForm->impostaValore(QStringLiteral("NDIFFDONNE"), 0);
}

Intervalli::Coppia TfrIntervalli::coppiaCorrente() const {
    // The four values of the current row, as just saved when called from the after-post hook.
    return {tbSysForm->valore(QStringLiteral("IDTIPODONAZOLD")).toString(),
            tbSysForm->valore(QStringLiteral("IDTIPODONAZNEW")).toString(),
            tbSysForm->valore(QStringLiteral("IGIORNI")).toInt(),
            tbSysForm->valore(QStringLiteral("NDIFFDONNE")).toInt()};
}

void TfrIntervalli::tbSysFormAfterPost() {
    TfrSysDBForm::tbSysFormAfterPost();
    const Intervalli::Coppia coppia = coppiaCorrente();
    QString errore;
    bool riuscita = true;
    // An insert is propagated without asking. An edit asks first. A No leaves riuscita true, so no
    // error is shown and no donor changes.
    if (m_inserimento) {
        // The wait cursor covers only the donor-wide update and is restored before any message
        // appears.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        riuscita = Intervalli::PropagaInserimento(db(), coppia, &errore);
        QApplication::restoreOverrideCursor();
    } else if (Messaggio(
                   QStringLiteral("Aggiornare anche i Donatori con 'Intervalli Donazioni' Personallizzati?\n"
                                  "(scegliendo 'Si' i dati dell'intervallo correttto verranno applicati a "
                                  "tutti i donatori)"),
                   QStringLiteral("Aggiornamento Intervallo Donazioni Donatori"), Pulsanti::YesNo,
                   Icona::Domanda) == Risposta::Yes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        riuscita = Intervalli::PropagaModifica(db(), coppia, &errore);
        QApplication::restoreOverrideCursor();
    }
    if (!riuscita)
        avvisaErrore(errore);
}

bool TfrIntervalli::tbSysFormBeforeDelete() {
    if (!TfrSysDBForm::tbSysFormBeforeDelete())
        return false;
    if (Messaggio(QStringLiteral("L'Intervallo Donazioni verrà eliminato per tutti i donatori: confermi?"),
                  QStringLiteral("Eliminazione Intervallo Donazioni"), Pulsanti::YesNo,
                  Icona::Domanda) == Risposta::Yes) {
        const Intervalli::Coppia coppia = coppiaCorrente();
        QString errore;
        // The pair is named by its two types only, whatever its days.
        if (!Intervalli::EliminaCoppia(db(), coppia.precedente, coppia.successiva, &errore))
            avvisaErrore(errore);
    }
    // The statement did the removal: the table only needs reading again.
    tbSysForm->Apri();
    // false stops the table from deleting the row itself. Reading again shows what the statement
    // left, after a No as well.
    return false;
}

void TfrIntervalli::avvisaErrore(const QString& errore) {
    MessaggioConDettagli(
        QStringLiteral("Gli intervalli personalizzati dei donatori non sono stati aggiornati: "
                       "nessun donatore è stato modificato."),
        windowTitle(), errore);
}

void TfrIntervalli::Stampa(ModoStampa modo) {
    StampaTabella(*this, QStringLiteral("Intervalli"), false, modo);
}

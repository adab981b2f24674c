/*
 * Sets up the donation types form: one grid over TB_TIPODONAZIONI with a typed delegate per
 * column, sorting by code or description, and the navigator's New, Delete and Save buttons hidden.
 * Starting an edit stores the current code; before a post, a changed code is put back and the post
 * refused, and any other change needs the operator's Ok. New records start with both flags at "N".
 */
#include "TfrTipoDonazioni.h"

#include "StampaTabella.h"

#include "DelegatoTipi.h"
#include "Messaggio.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Title of both messages shown by tbSysFormBeforePost.
const QString kAttenzione = QStringLiteral("ATTENZIONE!");
}

TfrTipoDonazioni::TfrTipoDonazioni(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frTipoDonazioni"), parent, db) {
    setWindowTitle(QStringLiteral("Tabella Tipo Donazioni"));
    pnSysDbForm->setText(QStringLiteral("TIPI DONAZIONE"));
    tbSysForm->setTable(QStringLiteral("TB_TIPODONAZIONI"));
    impostaOrdini({{QStringLiteral("Codice"), QStringLiteral("IDTIPODONAZ")},
                   {QStringLiteral("Descrizione"), QStringLiteral("SDESCRIZIONE")}});
    Griglia = aggiungiGriglia({{QStringLiteral("IDTIPODONAZ"), QStringLiteral("Codice")},
                               {QStringLiteral("SDESCRIZIONE"), QStringLiteral("Descrizione")},
                               {QStringLiteral("BINCREMENTA"), QStringLiteral("+ Donazioni")},
                               {QStringLiteral("BSTAMPAETICHETTE"), QStringLiteral("Stampa Etichette")}});
    Griglia->setToolTip(
        QStringLiteral("Il Campo [+ Donazioni] indica se deve essere incrementato il n° di donazioni\n"
                       "effettuate dal Donatore quando viene inserito il tipo di donazione Corrente"));
    // This column index is passed as the third argument of every delegate below, those of the
    // other columns included.
    const int codice = tbSysForm->fieldIndex(QStringLiteral("IDTIPODONAZ"));
    Griglia->setItemDelegateForColumn(codice, new DelegatoTipi(DelegatoTipi::Tipo::Testo, codice, this));
    Griglia->setItemDelegateForColumn(tbSysForm->fieldIndex(QStringLiteral("SDESCRIZIONE")),
                                      new DelegatoTipi(DelegatoTipi::Tipo::Testo, codice, this));
    // The counting flag gets the read-only flag delegate and the labels flag the editable one, so
    // of the two only the labels flag can be changed in the grid.
    Griglia->setItemDelegateForColumn(tbSysForm->fieldIndex(QStringLiteral("BINCREMENTA")),
                                      new DelegatoTipi(DelegatoTipi::Tipo::FlagSolaLettura, codice, this));
    Griglia->setItemDelegateForColumn(tbSysForm->fieldIndex(QStringLiteral("BSTAMPAETICHETTE")),
                                      new DelegatoTipi(DelegatoTipi::Tipo::Flag, codice, this));
    // Code 70, description 200, counting flag 110; the labels column keeps the default width.
    Griglia->setColumnWidth(codice, 70);
    Griglia->setColumnWidth(tbSysForm->fieldIndex(QStringLiteral("SDESCRIZIONE")), 200);
    Griglia->setColumnWidth(tbSysForm->fieldIndex(QStringLiteral("BINCREMENTA")), 110);
    // Types come with the database: none is added or removed here.
    for (NavigatoreDB::Pulsante pulsante : {NavigatoreDB::Nuovo, NavigatoreDB::Cancella, NavigatoreDB::Salva})
        DBNav->mostra(pulsante, false);
    resize(640, 420);
}

bool TfrTipoDonazioni::tbSysFormBeforeEdit() {
    // The code is stored only when the base class allows the edit, so m_codicePrima is the code as
    // it stood when this edit began.
    if (!TfrSysDBForm::tbSysFormBeforeEdit())
        return false;
    m_codicePrima = tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString();
    return true;
}

std::optional<Rifiuto> TfrTipoDonazioni::tbSysFormBeforePost() {
    // A refusal from the base class wins before either check here runs.
    if (auto rifiuto = TfrSysDBForm::tbSysFormBeforePost())
        return rifiuto;
    // Example: a row with code "A" edited to "B" shows the message, gets "A" back in the record
    // and has its post refused, while the other edited fields keep their new values.
    if (tbSysForm->valore(QStringLiteral("IDTIPODONAZ")).toString() != m_codicePrima) {
        // The answer to this message is not read: Ok and Cancel both lead to the code being put
        // back.
        Messaggio(QStringLiteral("Impossibile modificare il codice Tipo Donazione primario"), kAttenzione,
                  Pulsanti::OkCancel, Icona::Informazione);
        tbSysForm->impostaValore(QStringLiteral("IDTIPODONAZ"), m_codicePrima);
        return Rifiuto{};
    }
    // Only Ok lets the post go on; Cancel or closing the box refuses it and the edit stays open.
    if (Messaggio(
            QStringLiteral("Le modifiche apportate verranno apllicate automaticamente a tutti i Donatori "
                           "interessati dalla modifica!"),
            kAttenzione, Pulsanti::OkCancel, Icona::Informazione) != Risposta::Ok)
        return Rifiuto{};
    return std::nullopt;
}

void TfrTipoDonazioni::tbSysFormNewRecord() {
    // The base defaults are set first, so the two flags set here override any value it gives them.
    TfrSysDBForm::tbSysFormNewRecord();
    tbSysForm->impostaValore(QStringLiteral("BINCREMENTA"), QStringLiteral("N"));
    tbSysForm->impostaValore(QStringLiteral("BSTAMPAETICHETTE"), QStringLiteral("N"));
}

void TfrTipoDonazioni::Stampa(ModoStampa modo) {
    StampaTabella(*this, QStringLiteral("TipiDonazioni"), true, modo);
}

/*
 * Screen for one-column lists of values, used by TfrStGruppi3 and TfrStGruppi4 with their own
 * table, column and print template. New rows post without a question. Editing an existing row or
 * deleting one first asks the operator with the same warning.
 */
#include "TfrElencoValori.h"

#include "Messaggio.h"
#include "StampaTabella.h"

#include <QGroupBox>
#include <QLabel>
#include <QTableView>

namespace {

bool confermaModifica() {
    // Only Ok confirms. Any other answer refuses.
    return Messaggio(
               QStringLiteral("Le modifiche apportate verranno apllicate automaticamente a tutti i Donatori "
                              "interessati dalla modifica!"),
               QStringLiteral("ATTENZIONE!"), Pulsanti::OkCancel, Icona::Informazione) == Risposta::Ok;
}

} // namespace

TfrElencoValori::TfrElencoValori(const QString& nomeMaschera, const QString& titolo, const QString& tabella,
                                 const QString& colonna, const QString& modelloStampa, QWidget* parent,
                                 QSqlDatabase db)
    : TfrSysDBForm(nomeMaschera, parent, db), m_modelloStampa(modelloStampa) {
    setWindowTitle(titolo);
    pnSysDbForm->setText(titolo.toUpper());
    rgOrdina->hide();
    tbSysForm->setTable(tabella);
    impostaOrdini({{QStringLiteral("Descrizione"), colonna}});
    Griglia = aggiungiGriglia({{colonna, QStringLiteral("Descrizione")}});
    resize(460, 400);
}

std::optional<Rifiuto> TfrElencoValori::tbSysFormBeforePost() {
    if (auto rifiuto = TfrSysDBForm::tbSysFormBeforePost())
        return rifiuto;
    // Only a post in state Modifica asks, so an insert goes straight through. An empty Rifiuto
    // blocks the post after a refusal.
    if (tbSysForm->stato() == TabellaDati::Stato::Modifica && !confermaModifica())
        return Rifiuto{};
    return std::nullopt;
}

bool TfrElencoValori::tbSysFormBeforeDelete() {
    // The base check short-circuits, so the operator is asked only when the base allows the
    // delete.
    return TfrSysDBForm::tbSysFormBeforeDelete() && confermaModifica();
}

void TfrElencoValori::Stampa(ModoStampa modo) {
    StampaTabella(*this, m_modelloStampa, true, modo);
}

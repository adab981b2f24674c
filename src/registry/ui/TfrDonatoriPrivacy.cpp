// The donor screen's privacy actions: the history of changes, the export of
// everything held about the donor, the tax code that fills sex and birth date.
#include "TfrDonatori.h"

#include "CodiceFiscale.h"
#include "DatiPersona.h"
#include "DocumentoDatiPersona.h"
#include "EseguiDialogo.h"
#include "Messaggio.h"
#include "Sessione.h"
#include "TfrStorico.h"

#include <QDir>
#include <QJsonObject>
#include <QLineEdit>

// A valid code typed first gives the sex and birth date still empty.
void TfrDonatori::codiceFiscaleLasciato() {
    // The widget bound to SCODFISC is the QLineEdit made by campo() in creaPersonali.
    const auto* casella = static_cast<QLineEdit*>(campi.value(QStringLiteral("SCODFISC")));
    // Outside an edit nothing is written into the row.
    if (!tbSysForm->inModifica())
        return;
    const CodiceFiscale::Esito cf = CodiceFiscale::Verifica(casella->text());
    // An invalid or incomplete code leaves sex and birth date as they are.
    if (cf.stato != CodiceFiscale::Stato::Valido)
        return;
    // Only an empty value is filled: a blank sex or a null date. What the operator already entered
    // is never overwritten.
    if (tbSysForm->valore(QStringLiteral("SSESSO")).toString().trimmed().isEmpty())
        tbSysForm->impostaValore(QStringLiteral("SSESSO"), QString(cf.sesso));
    if (tbSysForm->valore(QStringLiteral("DNATO_IL")).isNull())
        tbSysForm->impostaValore(QStringLiteral("DNATO_IL"), cf.nascita);
}

void TfrDonatori::storicoClick() {
    // A donor not yet saved has no history, and with no current row there is no donor at all.
    if (tbSysForm->riga() < 0 || tbSysForm->stato() == TabellaDati::Stato::Inserimento)
        return;
    TfrStorico dialogo(db(), tessera(), nominativo(), this);
    EseguiDialogo(dialogo);
}

void TfrDonatori::esportaDatiClick() {
    if (tbSysForm->riga() < 0 || tbSysForm->stato() == TabellaDati::Stato::Inserimento)
        return;
    // With no folder function set, or a dialog that is given up, nothing is written.
    const QString cartella = chiediCartellaDati ? chiediCartellaDati() : QString();
    if (cartella.isEmpty())
        return;
    const int numero = tessera();
    // For example, card 1234 and folder X give X/dati-tessera-1234.json and
    // X/dati-tessera-1234.pdf.
    const QString base = QDir(cartella).filePath(QStringLiteral("dati-tessera-%1").arg(numero));
    QJsonObject documento;
    QString errore;
    // The steps run in order and stop at the first failure, whose error is shown. A failed
    // collection writes no file; a failed PDF comes after the JSON has been written.
    const bool scritti = DatiPersona::Raccogli(db(), numero, &documento, &errore) &&
                         DatiPersona::ScriviJson(base + QStringLiteral(".json"), documento, &errore) &&
                         DocumentoDatiPersona::ScriviPdf(base + QStringLiteral(".pdf"), documento,
                                                         sessione().NomeSezione, &errore);
    if (!scritti) {
        MessaggioConDettagli(QStringLiteral("Esportazione dei dati non riuscita."),
                             QStringLiteral("Esporta dati"), errore);
        return;
    }
    Messaggio(
        QStringLiteral("Dati del donatore scritti in %1.pdf e %1.json").arg(QDir::toNativeSeparators(base)),
        QStringLiteral("Esporta dati"), Pulsanti::Ok, Icona::Informazione);
}

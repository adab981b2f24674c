// Closing the donor screen: a donation still in edit on the tab "Donazioni"
// is saved, dropped or keeps the screen open, as the operator answers.
#include "Messaggio.h"
#include "SchedaDonazioni.h"
#include "TfrDonatori.h"

bool TfrDonatori::FormCloseQuery() {
    if (tsDonazioni->inModifica()) {
        switch (Messaggio(QStringLiteral("Conferma salvataggio dati."), windowTitle(), Pulsanti::YesNoCancel,
                          Icona::Domanda)) {
        case Risposta::Yes:
            // A refused donation stays in edit and the screen open.
            if (!tsDonazioni->Salva())
                return false;
            break;
        case Risposta::No:
            tsDonazioni->Annulla();
            break;
        default:
            return false;
        }
    }
    return TfrSysDBForm::FormCloseQuery();
}

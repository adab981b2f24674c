/*
 * Turns a dialog's answer into a printout number from 1 to scelte, warning unless Cancel was
 * pressed.
 */
#include "SceltaStampa.h"

#include "Messaggio.h"

int SceltaStampa::Valuta(int risultato, int scelte) {
    if (risultato >= 1 && risultato <= scelte)
        return risultato;
    if (risultato != kAnnulla)
        Messaggio(QStringLiteral("Nessun Report di Stampa Selezionato!"), QStringLiteral("Selezione Stampa"),
                  Pulsanti::Ok, Icona::Errore);
    return 0;
}

/*
 * Loads the Giornalino template with the rows, then restyles and moves its Indirizzo object from
 * the operator's choices. Nothing is restyled when the template fails to load or lacks that
 * object.
 */
#include "FoglioGiornalino.h"

#include "DatiMemoria.h"
#include "ElencoGiornalini.h"
#include "Report.h"

void FoglioGiornalino::Prepara(Report& report, const RigheDati& righe, const Indirizzo& i) {
    report.carica(QStringLiteral("Giornalino"));
    report.registraDati(ElencoGiornalini::kDati, std::make_shared<DatiMemoria>(righe));
    if (!report.ok())
        return;
    OggettoModello* o = report.modello().oggetto(QStringLiteral("Indirizzo"));
    if (!o) {
        report.impostaTesto(QStringLiteral("Indirizzo"), {}); // records the missing object
        return;
    }
    if (!i.carattere.trimmed().isEmpty())
        o->carattere = i.carattere.trimmed();
    if (i.punti > 0)
        o->punti = i.punti;
    // An invalid colour falls back to black rather than keeping the template's own.
    o->colore = i.colore.isValid() ? i.colore : QColor(Qt::black);
    if (i.grassetto) {
        o->grassetto = true;
        o->corsivo = i.corsivo;
    }
    const ModelloReport& m = report.modello();
    o->area.moveTo(m.millimetriDaUnita(m.unitaDaMillimetri(i.sinistraMm)),
                   m.millimetriDaUnita(m.unitaDaMillimetri(i.sopraMm)));
}

/*
 * Prints a table screen through a report template that reads the screen's own model, registered as
 * a DatiModello. The report therefore gets the same rows and order the grid shows.
 */
#include "StampaTabella.h"

#include "DatiModello.h"
#include "EseguiReport.h"
#include "Report.h"
#include "TfrSysDBForm.h"
#include "VariabiliSessione.h"

void StampaTabella(TfrSysDBForm& schermata, const QString& modello, bool conDatiSezione, ModoStampa modo,
                   bool intestazione) {
    // A failed save ends the print, with the edit still open.
    if (schermata.tbSysForm->inModifica() && !schermata.Salva())
        return;
    Report report;
    report.carica(modello);
    if (conDatiSezione)
        report.impostaTesto(QStringLiteral("Dati"), VariabiliSessione::intestazione());
    if (!intestazione)
        report.impostaVisibile(QStringLiteral("BandIntesta"), false);
    report.registraDati(schermata.nomeMaschera() + QStringLiteral(".tbSysForm"),
                        std::make_shared<DatiModello>(schermata.tbSysForm));
    EseguiReport(report, modo, &schermata);
}

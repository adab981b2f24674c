// "Su Etichette" on a sheet of labels: the sheet prompt, the sheet of the
// address labels (asked for first when there is none), the preview.
#include "TfrStampaGiornalini.h"

#include "EseguiReport.h"
#include "EtichetteIndirizzi.h"
#include "FoglioEtichette.h"
#include "Messaggio.h"
#include "Report.h"
#include "TfrFoglioEtichette.h"
#include "TfrInserireModulo.h"
#include "ValoriPostazione.h"

#include <QCheckBox>
#include <QPrinterInfo>

// Opens the label-sheet settings for the address labels on the program's connection.
// stampaEtichette also calls it when no sheet is stored yet.
void TfrStampaGiornalini::impostaFoglio() {
    TfrFoglioEtichette::Imposta(db(), ImpostazioniEtichette::kIndirizzi, this);
}

// Asks the user to put the label sheet in the printer, reads the stored sheet, then prepares the
// address labels and shows the preview. It returns false on cancel, on a read error, or when there
// is still no sheet after the settings were offered.
bool TfrStampaGiornalini::stampaEtichette(const RigheDati& righe) {
    const StampanteScelta stampante = ValoriPostazione::leggi().stampanteIndirizzi;
    TfrInserireModulo modulo(QStringLiteral("Foglio Etichette"),
                             stampante.predefinita ? QPrinterInfo::defaultPrinterName() : stampante.nome,
                             false, this);
    if (!modulo.esegui())
        return false;
    QString errore;
    std::optional<ImpostazioniEtichette> foglio =
        ImpostazioniEtichette::leggi(db(), ImpostazioniEtichette::kIndirizzi, &errore);
    // No sheet and no error means none is stored, so the settings are offered once and the sheet
    // is read again.
    if (!foglio && errore.isEmpty()) {
        impostaFoglio();
        foglio = ImpostazioniEtichette::leggi(db(), ImpostazioniEtichette::kIndirizzi, &errore);
    }
    if (!foglio) {
        if (!errore.isEmpty())
            MessaggioConDettagli(QStringLiteral("Impossibile leggere il foglio delle etichette."),
                                 windowTitle(), errore);
        return false;
    }
    Report report;
    // An empty name leaves the report on the default printer.
    report.impostaStampante(stampante.predefinita ? QString() : stampante.nome);
    EtichetteIndirizzi::Prepara(report, righe, FoglioEtichette(*foglio), chkEvidenzia->isChecked());
    return EseguiReport(report, ModoStampa::Anteprima, this);
}

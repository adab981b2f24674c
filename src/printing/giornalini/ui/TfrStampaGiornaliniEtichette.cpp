// "Su Etichette" on a sheet of labels: the sheet prompt, the sheet of the
// address labels, the preview.
#include "TfrStampaGiornalini.h"

#include "EseguiReport.h"
#include "EtichetteIndirizzi.h"
#include "Report.h"

#include <QCheckBox>

bool TfrStampaGiornalini::stampaEtichette(const RigheDati& righe) {
    Report report;
    EtichetteIndirizzi::Prepara(report, righe, EtichetteIndirizzi::Foglio{}, chkEvidenzia->isChecked());
    return EseguiReport(report, QStringLiteral("Preview"), this);
}

#include "DatiAnteprima.h"

#include "CatalogoDati.h"
#include "Report.h"
#include "ReportElenco.h"
#include "TDataMod.h"
#include "TfrTipoStampaBenemerenze.h"
#include "TfrTipoStampaDonazioni.h"
#include "TfrTipoStampaDonazioniPeriodo.h"
#include "TfrTipoStampaNuoviDonatori.h"
#include "TfrTipoStampaTraguardi.h"

#include <QHash>

#include <functional>
#include <memory>

namespace {

using Fabbrica = std::function<TfrTipoStampaElenco*()>;

const QHash<QString, Fabbrica>& dialoghi() {
    static const QHash<QString, Fabbrica> elenco{
        {QStringLiteral("frtipostampadonazioni"), [] { return new TfrTipoStampaDonazioni; }},
        {QStringLiteral("frtipostampadonazioniperiodo"), [] { return new TfrTipoStampaDonazioniPeriodo; }},
        {QStringLiteral("frtipostampanuovidonatori"), [] { return new TfrTipoStampaNuoviDonatori; }},
        {QStringLiteral("frtipostampatraguardi"), [] { return new TfrTipoStampaTraguardi; }},
        {QStringLiteral("frtipostampabenemerenze"), [] { return new TfrTipoStampaBenemerenze; }},
    };
    return elenco;
}

} // namespace

void DatiAnteprima::Completa(Report& report) {
    if (!TDataMod::corrente())
        return;
    const QSqlDatabase db = TDataMod::corrente()->DB();
    QHash<QString, StampaElenco> composti;
    for (const BandaModello& banda : report.modello().bande) {
        if (banda.dati.isEmpty() || CatalogoDati::trova(banda.dati))
            continue;
        const QString finestra = banda.dati.section(QLatin1Char('.'), 0, 0).toLower();
        const auto fabbrica = dialoghi().constFind(finestra);
        if (fabbrica == dialoghi().cend())
            continue;
        if (!composti.contains(finestra)) {
            const std::unique_ptr<TfrTipoStampaElenco> dialogo((*fabbrica)());
            composti.insert(finestra, dialogo->elenco());
        }
        const StampaElenco& elenco = composti[finestra];
        for (const StampaElenco::Dati& d : elenco.dati)
            report.registraDati(elenco.finestra + QLatin1Char('.') + d.nome,
                                ReportElenco::Sorgente(d, db, kRighe));
    }
}

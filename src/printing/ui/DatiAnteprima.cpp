/*
 * Fills a report's unresolved data sets for the designer's preview. Completa walks the template's
 * bands and skips any with no data name or a name the catalogue already resolves. The text before
 * the first dot is taken as a screen name: list dialogs are built from the dialoghi table and
 * asked for their elenco, while the donor screen goes through datiDonatore. Each screen is
 * composed at most once per call, and every set it yields is registered as screen.set with a
 * source capped at kRighe rows.
 */
#include "DatiAnteprima.h"

#include "CatalogoDati.h"
#include "Report.h"
#include "ReportElenco.h"
#include "StampaDonatori.h"
#include "TDataMod.h"
#include "TfrTipoStampaBenemerenze.h"
#include "TfrTipoStampaDonazioni.h"
#include "TfrTipoStampaDonazioniPeriodo.h"
#include "TfrTipoStampaNuoviDonatori.h"
#include "TfrTipoStampaTraguardi.h"

#include <QHash>
#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

using Fabbrica = std::function<TfrTipoStampaElenco*()>;

// Built on first use; keys are lower case to match the lowered screen name in Completa.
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

// A function-local static, so the setter and datiDonatore share one callback; it stays empty until
// ImpostaDonatoreMostrato is called.
std::function<int()>& donatoreMostrato() {
    static std::function<int()> donatore;
    return donatore;
}

// The donor screen's data sets, as its card printout reads them, for the
// donor it shows or else the first donor.
StampaElenco datiDonatore(QSqlDatabase db) {
    StampaDonatori::Opzioni o;
    o.scelta = StampaDonatori::kScheda;
    o.tessera = donatoreMostrato() ? donatoreMostrato()() : 0;
    // No callback, or a result of 0 or less, falls back to the lowest card number; if that query
    // fails or finds no row, tessera keeps its earlier value.
    if (o.tessera <= 0) {
        QSqlQuery primo(db);
        if (primo.exec(QStringLiteral("SELECT MIN(ITESSERA) FROM TB_DONATORI")) && primo.next())
            o.tessera = primo.value(0).toInt();
    }
    return StampaDonatori::Componi(o);
}

} // namespace

void DatiAnteprima::ImpostaDonatoreMostrato(std::function<int()> donatore) {
    donatoreMostrato() = std::move(donatore);
}

void DatiAnteprima::Completa(Report& report) {
    if (!TDataMod::corrente())
        return;
    const QSqlDatabase db = TDataMod::corrente()->DB();
    QHash<QString, StampaElenco> composti;
    for (const BandaModello& banda : report.modello().bande) {
        if (banda.dati.isEmpty() || CatalogoDati::trova(banda.dati))
            continue;
        // Example: "frTipoStampaDonazioni.righe" gives "frtipostampadonazioni".
        const QString finestra = banda.dati.section(QLatin1Char('.'), 0, 0).toLower();
        const auto fabbrica = dialoghi().constFind(finestra);
        const bool donatori = finestra == QLatin1String("frdonatori");
        if (fabbrica == dialoghi().cend() && !donatori)
            continue;
        if (!composti.contains(finestra)) {
            if (donatori) {
                composti.insert(finestra, datiDonatore(db));
            } else {
                // The dialog is built only for its data sets and is deleted when this block ends.
                const std::unique_ptr<TfrTipoStampaElenco> dialogo((*fabbrica)());
                composti.insert(finestra, dialogo->elenco());
            }
        }
        // Every set of the composed screen is registered, not only the one this band names.
        const StampaElenco& elenco = composti[finestra];
        for (const StampaElenco::Dati& d : elenco.dati)
            report.registraDati(elenco.finestra + QLatin1Char('.') + d.nome,
                                ReportElenco::Sorgente(d, db, kRighe));
    }
}

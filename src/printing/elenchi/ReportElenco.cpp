/*
 * Turns a composed list into a loaded report and builds the data sources behind it. Prepara runs
 * the optional check statement, loads the template, and sets the header, title, subtitle,
 * orientation and visibilities before registering each data set. Sorgente wraps the SQL in
 * ColonneGruppo when the data set asks for the group in words.
 */
#include "ReportElenco.h"

#include "ColonneGruppo.h"
#include "DatiSql.h"
#include "Messaggio.h"
#include "Report.h"
#include "VariabiliSessione.h"

namespace {

// The check statement gives at least one row; a database error is said here.
bool haRighe(const StampaElenco& elenco, QSqlDatabase db, bool& righe) {
    DatiSql controllo(db, elenco.controllo, elenco.valoriControllo);
    RigheDati lette;
    QString errore;
    // The check statement is read in full only to see whether it returns any rows; righe is left
    // untouched on error.
    if (!controllo.leggi({}, lette, errore)) {
        Messaggio(errore, QStringLiteral("Errore"), Pulsanti::Ok, Icona::Errore);
        return false;
    }
    righe = !lette.righe.isEmpty();
    return true;
}

} // namespace

bool ReportElenco::Prepara(const StampaElenco& elenco, QSqlDatabase db, Report& report) {
    if (!elenco.controllo.isEmpty()) {
        bool righe = false;
        if (!haRighe(elenco, db, righe))
            return false;
        // With no rows, the list's own empty message is shown under its caption and nothing is
        // loaded.
        if (!righe) {
            Messaggio(elenco.messaggioVuoto, elenco.didascalia, Pulsanti::Ok, Icona::Avviso);
            return false;
        }
    }
    report.carica(elenco.modello);
    report.impostaTesto(QStringLiteral("Dati"), VariabiliSessione::intestazione());
    report.impostaVisibile(QStringLiteral("BandIntesta"), elenco.intestazione);
    // The title and orientation change only when the list sets them; otherwise the template's own
    // values stay.
    if (elenco.titolo)
        report.impostaTesto(QStringLiteral("Titolo"), *elenco.titolo);
    // Older templates spell the subtitle "SottoTitolo".
    report.impostaTesto(report.modello().oggetto(QStringLiteral("SottoTitolo"))
                            ? QStringLiteral("SottoTitolo")
                            : QStringLiteral("Sottotitolo"),
                        elenco.sottotitolo);
    if (elenco.orizzontale)
        report.modello().orizzontale = *elenco.orizzontale;
    for (auto it = elenco.visibili.cbegin(); it != elenco.visibili.cend(); ++it)
        report.impostaVisibile(it.key(), it.value());
    // Each data set is registered as window name, a dot, then the data name, e.g.
    // "frTipoStampaDonazioni.sqlStampa".
    for (const StampaElenco::Dati& d : elenco.dati)
        report.registraDati(elenco.finestra + QLatin1Char('.') + d.nome, Sorgente(d, db));
    return true;
}

std::shared_ptr<SorgenteDati> ReportElenco::Sorgente(const StampaElenco::Dati& dati, QSqlDatabase db,
                                                     int limite) {
    auto sorgente = std::make_shared<DatiSql>(db, dati.sql, dati.valori);
    sorgente->limitaRighe(limite);
    if (!dati.colonneGruppo)
        return sorgente;
    return std::make_shared<ColonneGruppo>(db, sorgente, dati.colonnaStato);
}

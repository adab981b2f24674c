/*
 * Implements "donatori esporta" and "donatori anonimizza" for a single card number. Both validate
 * --tessera with NumeroPositivo, open a "cli" TDataMod connection, and report on c.out and c.err
 * with the shared exit codes. esporta collects the donor's data once into a JSON object and writes
 * it as JSON and/or PDF. anonimizza runs AnonimizzazioneDonatore, either for real or as a dry run,
 * and prints each change it reports.
 */
#include "ComandiPrivacy.h"

#include "AnonimizzazioneDonatore.h"
#include "DatiPersona.h"
#include "DocumentoDatiPersona.h"
#include "ParametriDaRiga.h"
#include "TDataMod.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Reads the section name for the PDF from the first row of TB_AZIENDA, trimmed. It yields an empty
// string when the query fails or the table has no rows; with no ORDER BY, "first" is whichever row
// the database returns.
QString nomeSezione(QSqlDatabase db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT FIRST 1 SRAGSOCIALE FROM TB_AZIENDA")) && q.next()
               ? q.value(0).toString().trimmed()
               : QString();
}

int esporta(Contesto& c) {
    int tessera = 0;
    if (!NumeroPositivo(c, QStringLiteral("tessera"), &tessera))
        return kUsoErrato;
    const QString pdf = c.valore(QStringLiteral("pdf"));
    const QString json = c.valore(QStringLiteral("json"));
    // At least one output is required, and this is checked before connecting.
    if (pdf.isEmpty() && json.isEmpty())
        return UsoErrato(c, QStringLiteral("Indicare --pdf FILE, --json FILE o entrambi."));
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QJsonObject documento;
    QString errore;
    // The data are gathered once, and both files are built from this same documento.
    if (!DatiPersona::Raccogli(dataMod.DB(), tessera, &documento, &errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    // JSON is written before PDF, and a failure returns at once. If both are asked and the PDF
    // fails, the JSON file is already on disk.
    if (!json.isEmpty()) {
        if (!DatiPersona::ScriviJson(json, documento, &errore)) {
            c.err << "File " << json << " non scritto: " << errore << Qt::endl;
            return kFallito;
        }
        c.out << "Dati della tessera " << tessera << " scritti in " << json << Qt::endl;
    }
    if (!pdf.isEmpty()) {
        if (!DocumentoDatiPersona::ScriviPdf(pdf, documento, nomeSezione(dataMod.DB()), &errore)) {
            c.err << "File " << pdf << " non scritto: " << errore << Qt::endl;
            return kFallito;
        }
        c.out << "Dati della tessera " << tessera << " scritti in " << pdf << Qt::endl;
    }
    return kRiuscito;
}

int anonimizza(Contesto& c) {
    int tessera = 0;
    if (!NumeroPositivo(c, QStringLiteral("tessera"), &tessera))
        return kUsoErrato;
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    // With --prova the same list of changes is printed; only the closing line differs.
    const bool prova = c.ha(QStringLiteral("prova"));
    const EsitoAnonimizzazione esito =
        AnonimizzazioneDonatore(dataMod.DB(), ContestoGiornaleDaRiga(dataMod.DB())).Esegui(tessera, prova);
    if (!esito.riuscita) {
        c.err << esito.errore << Qt::endl;
        return kFallito;
    }
    for (const QString& modifica : esito.modifiche)
        c.out << modifica << Qt::endl;
    c.out << (prova ? "Prova: nulla è stato scritto."
                    : "Tessera anonimizzata: donazioni e totali conservati.")
          << Qt::endl;
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiPrivacy() {
    // Both commands share "donatori" as their first word.
    const QString donatori = QStringLiteral("donatori");
    return {
        {{donatori, QStringLiteral("esporta")},
         QStringLiteral("tutti i dati di un donatore, per lui: PDF leggibile e documento JSON"),
         {{QStringLiteral("tessera"), true, QStringLiteral("n° Tessera")},
          {QStringLiteral("pdf"), true, QStringLiteral("file PDF da scrivere")},
          {QStringLiteral("json"), true, QStringLiteral("file JSON da scrivere")}},
         esporta},
        {{donatori, QStringLiteral("anonimizza")},
         QStringLiteral("cancella i dati personali di un ex donatore, conservando donazioni e totali"),
         {{QStringLiteral("tessera"), true, QStringLiteral("n° Tessera")},
          {QStringLiteral("prova"), false, QStringLiteral("mostra cosa cambierebbe senza scrivere nulla")}},
         anonimizza},
    };
}

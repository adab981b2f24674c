/*
 * Runs the "statistiche" command. It first checks --anno (1900 to 9999), an optional positive
 * --gruppo and at least one output, all before any database connection. It then computes the
 * year's summary once with StatisticheAnno::Calcola and prints a one-line digest. The outputs are
 * written in the order CSV, JSON, PDF, and the first failure ends the command with kFallito. The
 * PDF heading takes the section's name from Accesso::LeggiSezione and, when a group was chosen,
 * that group's name.
 */
#include "ComandiStatistiche.h"

#include "Accesso.h"
#include "ParametriDaRiga.h"
#include "RapportoStatistiche.h"
#include "ScritturaCompleta.h"
#include "StatisticheAnno.h"
#include "TDataMod.h"

#include <QJsonDocument>

namespace {

// The comma operator calls write only after apri succeeds, and the outcome rests on conferma, not
// on write's return value; on failure the file's own message goes to standard error.
bool scrivi(Contesto& c, const QString& percorso, const QByteArray& contenuto) {
    ScritturaCompleta file(percorso);
    if (!file.apri() || (file.write(contenuto), !file.conferma())) {
        c.err << file.errore() << Qt::endl;
        return false;
    }
    c.out << "Scritto " << percorso << Qt::endl;
    return true;
}

int statistiche(Contesto& c) {
    StatisticheAnno::Criteri criteri;
    if (!c.ha(QStringLiteral("anno")))
        return UsoErrato(c, QStringLiteral("Indicare l'anno con --anno AAAA."));
    bool numero = false;
    // toInt with a flag rejects text such as "20x6"; "2026" passes, and the range check then
    // refuses, for example, 1899 or 10000.
    criteri.anno = c.valore(QStringLiteral("anno")).toInt(&numero);
    if (!numero || criteri.anno < 1900 || criteri.anno > 9999)
        return UsoErrato(c, QStringLiteral("Anno non valido per --anno: \"%1\"").arg(c.valore(QStringLiteral("anno"))));
    // Without --gruppo the Criteri default is kept; the heading loop below treats 0 as no group.
    if (c.ha(QStringLiteral("gruppo")) && !NumeroPositivo(c, QStringLiteral("gruppo"), &criteri.gruppo))
        return kUsoErrato;
    const QString csv = c.valore(QStringLiteral("csv"));
    const QString json = c.valore(QStringLiteral("json"));
    const QString pdf = c.valore(QStringLiteral("pdf"));
    // Checked before connecting, so a missing output costs no database work.
    if (csv.isEmpty() && json.isEmpty() && pdf.isEmpty())
        return UsoErrato(c, QStringLiteral("Indicare un'uscita: --pdf FILE, --csv FILE o --json FILE."));
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    StatisticheAnno::Riepilogo riepilogo;
    QString errore;
    if (!StatisticheAnno::Calcola(dataMod.DB(), criteri, &riepilogo, &errore)) {
        c.err << "Statistiche non calcolate: " << errore << Qt::endl;
        return kFallito;
    }
    // Printed before any file is written, so the figures are shown even when a later write fails.
    c.out << "Anno " << criteri.anno << ": attivi " << riepilogo.anno.attivi << ", nuovi " << riepilogo.anno.nuovi
          << ", persi " << riepilogo.anno.persi << ", rientrati " << riepilogo.anno.rientrati << ", donazioni "
          << riepilogo.anno.donazioni << Qt::endl;
    if (!csv.isEmpty() && !scrivi(c, csv, StatisticheAnno::Csv(riepilogo)))
        return kFallito;
    if (!json.isEmpty() && !scrivi(c, json, QJsonDocument(StatisticheAnno::Json(riepilogo)).toJson()))
        return kFallito;
    // The section record is read only for the PDF, after the CSV and JSON are already on disk.
    if (pdf.isEmpty())
        return kRiuscito;
    const Accesso::SezioneLogin sezione = Accesso::LeggiSezione(dataMod.DB());
    RapportoStatistiche::Intestazione intestazione{sezione.nome, {}};
    // A group id absent from the section leaves the heading's group empty, as for the whole
    // section.
    for (const Accesso::GruppoSezione& gruppo : sezione.gruppi)
        if (criteri.gruppo != 0 && gruppo.id == criteri.gruppo)
            intestazione.gruppo = gruppo.nome;
    int pagine = 0;
    // pagine is filled by ScriviPdf and only reported here.
    if (!RapportoStatistiche::ScriviPdf(riepilogo, intestazione, pdf, &pagine, &errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    c.out << "Rapporto scritto in " << pdf << " (" << pagine << " pagine)" << Qt::endl;
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiStatistiche() {
    return {
        {{QStringLiteral("statistiche")},
         QStringLiteral("le cifre dell'anno della sezione (attivi, nuovi, persi, rientrati, indice di donazione e "
                        "le loro suddivisioni) in PDF, CSV o JSON"),
         {{QStringLiteral("anno"), true, QStringLiteral("l'anno, per esempio 2026")},
          {QStringLiteral("gruppo"), true, QStringLiteral("un gruppo della sezione (numero); tutta la sezione se manca")},
          {QStringLiteral("pdf"), true, QStringLiteral("il rapporto per l'assemblea in PDF: copertina, grafici e tabelle")},
          {QStringLiteral("csv"), true, QStringLiteral("file CSV da scrivere (voce, dettaglio, valore)")},
          {QStringLiteral("json"), true, QStringLiteral("file JSON da scrivere")}},
         statistiche},
    };
}

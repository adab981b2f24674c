/*
 * Imports the old program's dBASE registers of donors, donations and sympathisers into the
 * database. importa picks the registers from --solo and checks the folders before connecting.
 * Unless --sostituisci or --prova is given, it refuses to run over existing rows. It then calls
 * ImportazioneDati::Importa once for all chosen registers. stampaEsito prints each register's
 * outcome, told whether every register succeeded, and conclusione turns the totals into kFallito,
 * kParziale or kRiuscito.
 */
#include "ComandiImporta.h"

#include "CartellaDbf.h"
#include "ImportazioneDati.h"
#include "ParametriDaRiga.h"
#include "TDataMod.h"

#include <QDir>

#include <algorithm>

namespace {

using Registro = ImportazioneDati::Registro;

// The log is written in the current working directory, not in the registers' folder.
const QString kFileLog = QStringLiteral("ExportDonaz.log");

// Names used in messages; they match the values --solo accepts.
QString nomeRegistro(Registro registro) {
    switch (registro) {
    case Registro::Donatori:
        return QStringLiteral("donatori");
    case Registro::Donazioni:
        return QStringLiteral("donazioni");
    case Registro::Simpatizzanti:
        return QStringLiteral("simpatizzanti");
    }
    // Reached only for a value outside the enum.
    return {};
}

// The donation files lie in their own folder: --donazioni, or the folder
// DONAZIONI inside the registers' folder however its name is spelt.
QString cartellaDonazioni(const Contesto& c) {
    if (c.ha(QStringLiteral("donazioni")))
        return c.valore(QStringLiteral("donazioni"));
    // The first subfolder whose name matches DONAZIONI, ignoring case, wins. If none matches, the
    // plain name is returned and the existence check in importa reports it.
    const QDir cartella(c.valore(QStringLiteral("cartella")));
    for (const QString& nome : cartella.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (nome.compare(QLatin1String("DONAZIONI"), Qt::CaseInsensitive) == 0)
            return cartella.filePath(nome);
    }
    return cartella.filePath(QStringLiteral("DONAZIONI"));
}

// confermata: every register of the run went in; otherwise none did.
void stampaEsito(Contesto& c, Registro registro, const EsitoImportazione& esito, bool prova,
                 bool confermata) {
    // Problems and warnings go to standard error before the summary line.
    for (const QString& problema : esito.problemi)
        c.err << problema << Qt::endl;
    for (const QString& avviso : esito.avvisi)
        c.err << "ATTENZIONE: " << avviso << Qt::endl;
    const QString nome = nomeRegistro(registro);
    // In a trial the counts are shown whatever happened. Otherwise a successful register is
    // reported as written only when confermata, since one failed register means none was kept.
    if (prova)
        c.out << "Prova " << nome << ": " << esito.importati << " record letti, " << esito.problemi.size()
              << " problemi, " << esito.avvisi.size() << " avvisi." << Qt::endl;
    else if (esito.riuscita && confermata)
        c.out << "Importazione " << nome << " eseguita: " << esito.importati << " record." << Qt::endl;
    else if (esito.riuscita)
        c.err << "Importazione " << nome << " annullata con le altre: " << esito.importati
              << " record letti, nessuno scritto." << Qt::endl;
    else
        c.err << "Importazione " << nome << " non eseguita." << Qt::endl;
}

// The last line says how it ended: a problem stops everything (1); records
// left out or changed and files skipped are named, with a status of their own.
int conclusione(Contesto& c, const QList<EsitoImportazione>& esiti, bool prova) {
    // Totals over all registers: skipped files, problems, warnings, and whether all succeeded.
    QStringList saltati;
    qsizetype problemi = 0;
    qsizetype avvisi = 0;
    bool riuscita = true;
    for (const EsitoImportazione& esito : esiti) {
        saltati << esito.fileSaltati;
        problemi += esito.problemi.size();
        avvisi += esito.avvisi.size();
        riuscita = riuscita && esito.riuscita;
    }
    const QString fileSaltati = saltati.isEmpty()
                                    ? QString()
                                    : QStringLiteral("; file saltati: ") + saltati.join(QStringLiteral(", "));
    // Standard output is flushed so the summary lines come out before the final message on
    // standard error.
    c.out.flush();
    // In a trial, no problems and no warnings give kRiuscito, any problem gives kFallito, and
    // warnings alone give kParziale; for example, 0 problems and 3 warnings give kParziale.
    if (prova) {
        if (problemi == 0 && avvisi == 0)
            return kRiuscito;
        c.err << "Prova: " << problemi << " problemi, " << avvisi
              << " record o file che l'importazione lascerebbe fuori o cambierebbe" << fileSaltati << "."
              << Qt::endl;
        return problemi > 0 ? kFallito : kParziale;
    }
    // Any failed register means nothing was written, whatever the warnings.
    if (!riuscita) {
        c.err << "Importazione non eseguita: il database è rimasto com'era." << Qt::endl;
        return kFallito;
    }
    if (avvisi == 0)
        return kRiuscito;
    c.err << "Importazione eseguita con " << avvisi << " avvisi (record lasciati fuori o cambiati)"
          << fileSaltati << "." << Qt::endl;
    return kParziale;
}

int importa(Contesto& c) {
    const QString solo = c.valore(QStringLiteral("solo"));
    QList<Registro> registri;
    if (solo.isEmpty())
        registri = {Registro::Donatori, Registro::Donazioni, Registro::Simpatizzanti};
    else if (solo == QLatin1String("donatori"))
        registri = {Registro::Donatori};
    else if (solo == QLatin1String("donazioni"))
        registri = {Registro::Donazioni};
    else if (solo == QLatin1String("simpatizzanti"))
        registri = {Registro::Simpatizzanti};
    else {
        c.err << "--solo vuole donatori, donazioni o simpatizzanti." << Qt::endl;
        return kUsoErrato;
    }
    // --cartella may be left out only when donations are the sole register and --donazioni names
    // their folder.
    const bool soloDonazioni = registri == QList<Registro>{Registro::Donazioni};
    const QString cartella = c.valore(QStringLiteral("cartella"));
    if (cartella.trimmed().isEmpty() && !(soloDonazioni && c.ha(QStringLiteral("donazioni")))) {
        c.err << "Indicare la cartella dei file del vecchio programma con --cartella." << Qt::endl;
        return kUsoErrato;
    }
    // An empty --cartella skips this check.
    if (!cartella.isEmpty() && !CartellaDbf(cartella).esiste()) {
        c.err << "Cartella non trovata: " << cartella << Qt::endl;
        return kFallito;
    }
    // Computed even when donations are not imported, but checked only when they are.
    const QString donazioni = cartellaDonazioni(c);
    if (registri.contains(Registro::Donazioni) && !CartellaDbf(donazioni).esiste()) {
        c.err << ImportazioneDati::kDonazioniNonTrovate << " (" << donazioni << ")" << Qt::endl;
        return kFallito;
    }

    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    ImportazioneDati importazione(dataMod.DB());
    importazione.prova = c.ha(QStringLiteral("prova"));
    // The replacement guard is skipped in trial mode. The first register that already holds rows
    // stops the run before any import starts.
    if (!importazione.prova && !c.ha(QStringLiteral("sostituisci"))) {
        for (Registro registro : registri) {
            const qint64 righe = importazione.RigheEsistenti(registro);
            if (righe > 0) {
                c.err << "Il database contiene già " << righe << " righe che l'importazione dei "
                      << nomeRegistro(registro) << " sostituirebbe: nulla è cambiato. "
                      << "Aggiungere --sostituisci per sostituirle." << Qt::endl;
                return kFallito;
            }
        }
    }
    const QString fileLog = QDir::current().filePath(kFileLog);
    const QList<EsitoImportazione> esiti = importazione.Importa(registri, cartella, donazioni, fileLog);
    // The log path is printed only for a real donation import.
    if (registri.contains(Registro::Donazioni) && !importazione.prova)
        c.out << "Registro delle donazioni: " << fileLog << Qt::endl;
    // true only when every register succeeded; stampaEsito uses it to say whether the successful
    // ones were kept.
    const bool confermata =
        std::all_of(esiti.cbegin(), esiti.cend(), [](const EsitoImportazione& e) { return e.riuscita; });
    // registri.at(i) pairs each outcome with its register by position.
    for (qsizetype i = 0; i < esiti.size(); ++i)
        stampaEsito(c, registri.at(i), esiti.at(i), importazione.prova, confermata);
    return conclusione(c, esiti, importazione.prova);
}

} // namespace

QList<Comando> ComandiImporta() {
    return {
        {{QStringLiteral("importa")},
         QStringLiteral(
             "importa i registri dBASE del vecchio programma (donatori, donazioni, simpatizzanti)"),
         {{QStringLiteral("cartella"), true,
           QStringLiteral("cartella di DONATORI, DATIDON e SIMPATIZ (.DBF)")},
          {QStringLiteral("donazioni"), true,
           QStringLiteral("cartella dei file delle donazioni, uno per codice (predefinita: DONAZIONI dentro "
                          "--cartella)")},
          {QStringLiteral("solo"), true, QStringLiteral("donatori, donazioni o simpatizzanti")},
          {QStringLiteral("sostituisci"), false, QStringLiteral("sostituisce le righe già presenti")},
          {QStringLiteral("prova"), false,
           QStringLiteral("legge e controlla tutto, riporta conteggi, problemi e record che lascerebbe fuori "
                          "o cambierebbe, non scrive nulla")}},
         importa},
    };
}

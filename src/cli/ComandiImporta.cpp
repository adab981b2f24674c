#include "ComandiImporta.h"

#include "CartellaDbf.h"
#include "ImportazioneDati.h"
#include "ParametriDaRiga.h"
#include "TDataMod.h"

#include <QDir>

namespace {

using Registro = ImportazioneDati::Registro;

const QString kFileLog = QStringLiteral("ExportDonaz.log");

QString nomeRegistro(Registro registro) {
    switch (registro) {
    case Registro::Donatori:
        return QStringLiteral("donatori");
    case Registro::Donazioni:
        return QStringLiteral("donazioni");
    case Registro::Simpatizzanti:
        return QStringLiteral("simpatizzanti");
    }
    return {};
}

// The donation files lie in their own folder: --donazioni, or the folder
// DONAZIONI inside the registers' folder however its name is spelt.
QString cartellaDonazioni(const Contesto& c) {
    if (c.ha(QStringLiteral("donazioni")))
        return c.valore(QStringLiteral("donazioni"));
    const QDir cartella(c.valore(QStringLiteral("cartella")));
    for (const QString& nome : cartella.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (nome.compare(QLatin1String("DONAZIONI"), Qt::CaseInsensitive) == 0)
            return cartella.filePath(nome);
    }
    return cartella.filePath(QStringLiteral("DONAZIONI"));
}

void stampaEsito(Contesto& c, Registro registro, const EsitoImportazione& esito, bool prova) {
    for (const QString& problema : esito.problemi)
        c.err << problema << Qt::endl;
    const QString nome = nomeRegistro(registro);
    if (prova)
        c.out << "Prova " << nome << ": " << esito.importati << " record letti, " << esito.problemi.size()
              << " problemi." << Qt::endl;
    else if (esito.riuscita)
        c.out << "Importazione " << nome << " eseguita: " << esito.importati << " record." << Qt::endl;
    else
        c.err << "Importazione " << nome << " non eseguita: il database è rimasto com'era." << Qt::endl;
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
    const bool soloDonazioni = registri == QList<Registro>{Registro::Donazioni};
    const QString cartella = c.valore(QStringLiteral("cartella"));
    if (cartella.trimmed().isEmpty() && !(soloDonazioni && c.ha(QStringLiteral("donazioni")))) {
        c.err << "Indicare la cartella dei file del vecchio programma con --cartella." << Qt::endl;
        return kUsoErrato;
    }
    if (!cartella.isEmpty() && !CartellaDbf(cartella).esiste()) {
        c.err << "Cartella non trovata: " << cartella << Qt::endl;
        return kFallito;
    }
    const QString donazioni = cartellaDonazioni(c);
    if (registri.contains(Registro::Donazioni) && !CartellaDbf(donazioni).esiste()) {
        c.err << ImportazioneDati::kDonazioniNonTrovate << " (" << donazioni << ")" << Qt::endl;
        return kFallito;
    }

    TDataMod dataMod(QStringLiteral("cli"));
    if (!dataMod.Connetti(ParametriDaRiga(c))) {
        c.err << dataMod.errore() << Qt::endl;
        return kFallito;
    }
    ImportazioneDati importazione(dataMod.DB());
    importazione.prova = c.ha(QStringLiteral("prova"));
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
    importazione.suRigaLog = [&c](const QString& riga) {
        if (riga.startsWith(QLatin1String("Fallita")) || riga.startsWith(QLatin1String("    ")) ||
            riga.startsWith(QLatin1String("IMPORTAZIONE")))
            c.err << riga << Qt::endl;
    };

    bool riuscita = true;
    for (Registro registro : registri) {
        EsitoImportazione esito;
        switch (registro) {
        case Registro::Donatori:
            esito = importazione.ImportaDonatori(cartella);
            break;
        case Registro::Donazioni: {
            // A trial of every register finds the donations of the donors it read.
            QString errore;
            const auto donatori = importazione.prova && registri.contains(Registro::Donatori)
                                      ? ImportazioneDati::DonatoriDelleCartella(cartella, &errore)
                                      : QList<ImportazioneDati::DonatoreDaCercare>{};
            esito = importazione.ImportaDonazioni(donazioni, QDir::current().filePath(kFileLog), donatori);
            if (!importazione.prova)
                c.out << "Registro delle donazioni: " << QDir::current().filePath(kFileLog) << Qt::endl;
            break;
        }
        case Registro::Simpatizzanti:
            esito = importazione.ImportaSimpatizzanti(cartella);
            break;
        }
        stampaEsito(c, registro, esito, importazione.prova);
        if (!esito.riuscita) {
            riuscita = false;
            if (!importazione.prova)
                break;
        }
    }
    return riuscita ? kRiuscito : kFallito;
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
           QStringLiteral("legge e controlla tutto, riporta conteggi e problemi, non scrive nulla")}},
         importa},
    };
}

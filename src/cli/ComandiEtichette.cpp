/*
 * Fills and prints the tube labels of one donation on the label sheet. provetta reads the stored
 * tube-label sheet settings, or new defaults if none are stored, and fills TB_ETICHETTE for the
 * donation. Only when --pdf is given does it read the labels back, lay them out in a Report and
 * export it as PDF. The sheet position is advanced and saved only after the PDF is written, so a
 * run without --pdf or with a failed export leaves the next position unchanged.
 */
#include "ComandiEtichette.h"

#include "EtichetteDonazione.h"
#include "FoglioEtichette.h"
#include "ParametriDaRiga.h"
#include "Report.h"
#include "TDataMod.h"
#include "UscitaReport.h"

namespace {

int provetta(Contesto& c) {
    bool ok = false;
    // toInt fails on absent or non-numeric text, and zero or negative numbers are refused too, all
    // before connecting.
    const int numero = c.valore(QStringLiteral("numero-donazione")).toInt(&ok);
    if (!ok || numero <= 0) {
        c.err << "Indicare il n° della donazione (INUMDONAZIONE) con --numero-donazione N." << Qt::endl;
        return kUsoErrato;
    }
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    const QSqlDatabase db = dataMod.DB();
    QString errore;
    // A read error is kept apart from having no stored settings: a non-empty errore means failure,
    // while a null result means the defaults from nuove are used.
    auto letta = ImpostazioniEtichette::leggi(db, ImpostazioniEtichette::kProvetta, &errore);
    if (!errore.isEmpty()) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    ImpostazioniEtichette impostazioni =
        letta ? *letta : ImpostazioniEtichette::nuove(ImpostazioniEtichette::kProvetta);
    // A position past the sheet (stored for a larger one) starts on its last free place.
    const ImpostazioniEtichette effettive = impostazioni.effettive();
    // Only the two used-position counts are taken from effettive(); the rest of the stored
    // settings stay as read. These corrected counts are the ones avanza advances later.
    impostazioni.colonneVuote = effettive.colonneVuote;
    impostazioni.righeVuote = effettive.righeVuote;
    EtichetteDonazione::Esito esito;
    if (!EtichetteDonazione::Riempi(db, numero, impostazioni, false, &esito, &errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    const FoglioEtichette foglio(impostazioni);
    // The printed count is the rows Riempi reports minus the positions already used on the sheet.
    c.out << "Etichette in TB_ETICHETTE: " << esito.righe - foglio.posizioniUsate() << " dopo "
          << foglio.posizioniUsate() << " posizioni già usate del foglio" << Qt::endl;
    const QString pdf = c.valore(QStringLiteral("pdf"));
    if (pdf.isEmpty()) {
        c.out << "Nessun foglio scritto (--pdf FILE per scriverlo): la posizione sul foglio non cambia."
              << Qt::endl;
        return kRiuscito;
    }
    RigheDati righe;
    if (!EtichetteDonazione::Leggi(db, esito.tessera, &foglio, &righe, &errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    Report report;
    EtichetteDonazione::PreparaFoglio(report, foglio, righe, esito.ultimoDonatore);
    int pagine = 0;
    if (!UscitaReport::esportaPdf(report, pdf, &pagine, errore)) {
        c.err << (errore.isEmpty() ? report.errore() : errore) << Qt::endl;
        return kFallito;
    }
    // Advances by the label count in the sheet's own settings, then saves. If the save fails, the
    // PDF exists but the next run starts from the old position.
    FoglioEtichette::avanza(impostazioni, foglio.impostazioni().etichette);
    if (!impostazioni.salva(db, &errore)) {
        c.err << "Foglio scritto, ma la posizione sul foglio non è stata salvata: " << errore << Qt::endl;
        return kFallito;
    }
    c.out << "Foglio scritto in " << pdf << " (" << pagine << " pagine); prossima posizione: colonne usate "
          << impostazioni.colonneVuote << ", etichette usate nella colonna " << impostazioni.righeVuote
          << Qt::endl;
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiEtichette() {
    return {
        {{QStringLiteral("etichette"), QStringLiteral("provetta")},
         QStringLiteral("etichette delle provette di una donazione sul foglio di etichette"),
         {{QStringLiteral("numero-donazione"), true, QStringLiteral("n° della donazione (INUMDONAZIONE)")},
          {QStringLiteral("pdf"), true,
           QStringLiteral("file PDF del foglio da scrivere; la posizione sul foglio avanza")}},
         provetta}};
}

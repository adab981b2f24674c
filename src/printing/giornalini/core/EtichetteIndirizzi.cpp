/*
 * Builds a one-band label report in code. The sheet's settings shape the template and the band,
 * and three text rows are stacked in each label. The selection's available rows are reordered to
 * match how the sheet is filled before they are registered under ElencoGiornalini::kDati.
 */
#include "EtichetteIndirizzi.h"

#include "DatiMemoria.h"
#include "ElencoGiornalini.h"
#include "FoglioEtichette.h"
#include "Report.h"
#include "SelezioneDonatori.h"

namespace {

constexpr double kPixelMm = 25.4 / 96; // the label's insets are measured in screen pixels

OggettoModello riga(const QString& nome, const QString& testo, int n, const FoglioEtichette& foglio,
                    bool grassetto) {
    const ImpostazioniEtichette i = foglio.impostazioni().effettive();
    const double altezza = foglio.altezzaEtichetta();
    OggettoModello o;
    o.nome = nome;
    o.testo = testo;
    // Each row takes a third of the label's height, inset by 5 px (about 1.32 mm) at the left,
    // right and top. With a 30 mm label, row 1 starts 11.32 mm down and is 8.68 mm tall.
    o.area = QRectF(5 * kPixelMm, 5 * kPixelMm + n * altezza / 3, foglio.larghezzaEtichetta() - 10 * kPixelMm,
                    altezza / 3 - 5 * kPixelMm);
    o.carattere = i.font;
    o.punti = qRound(i.dimensioneFont);
    o.grassetto = grassetto || i.grassetto;
    o.aCapo = false;
    o.riduci = true;
    return o;
}

// The engine fills rows across; the sheet is filled down each column.
RigheDati nellOrdineDelFoglio(const RigheDati& righe, const FoglioEtichette& foglio) {
    RigheDati ordinate;
    ordinate.campi = righe.campi;
    for (const int i : foglio.ordineDiStampa(int(righe.righe.size())))
        ordinate.righe << (i >= 0 ? righe.righe[i] : QVariantList());
    return ordinate;
}

} // namespace

void EtichetteIndirizzi::Prepara(Report& report, const RigheDati& righe, const FoglioEtichette& foglio,
                                 bool evidenzia) {
    ModelloReport m;
    m.titolo = QStringLiteral("Stampa Etichette Giornalini");
    BandaModello b;
    b.nome = QStringLiteral("Etichette");
    b.dati = ElencoGiornalini::kDati;
    foglio.imposta(m, b);
    // Surname, name, " in " plus SIN only when SIN is not blank, then SFAMIGLIA appended with no
    // separator, the whole trimmed.
    const QString nome =
        QStringLiteral("[TRIM(sqlSysForm.\"SCOGNOME\" + ' ' + sqlSysForm.\"SNOME\" + "
                       "IF(TRIM(sqlSysForm.\"SIN\") = '', '', ' in ' + sqlSysForm.\"SIN\") + "
                       "sqlSysForm.\"SFAMIGLIA\")]");
    const QString citta = QStringLiteral("[TRIM(sqlSysForm.\"SCAP\" + ' ' + sqlSysForm.\"SCITTA\")] "
                                         "[IF(TRIM(sqlSysForm.\"SPROVINCIA\") = '', '', '(' + "
                                         "sqlSysForm.\"SPROVINCIA\" + ')')]");
    // Only the name and city rows follow evidenzia; the street row is bold only when the sheet's
    // settings are.
    b.oggetti << riga(QStringLiteral("Nome"), nome, 0, foglio, evidenzia)
              << riga(QStringLiteral("Via"), QStringLiteral("[sqlSysForm.\"SINDIRIZZO\"]"), 1, foglio, false)
              << riga(QStringLiteral("Citta"), citta, 2, foglio, evidenzia);
    m.bande << b;
    report.impostaModello(m);
    report.registraDati(ElencoGiornalini::kDati, std::make_shared<DatiMemoria>(nellOrdineDelFoglio(
                                                     SelezioneDonatori::SoloDisponibili(righe), foglio)));
}

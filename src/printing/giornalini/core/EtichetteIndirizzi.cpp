#include "EtichetteIndirizzi.h"

#include "DatiMemoria.h"
#include "ElencoGiornalini.h"
#include "Report.h"

#include <cmath>

namespace {

constexpr double kPixelMm = 25.4 / 96; // the old layout measured its insets in screen pixels

QString campo(const char* nome) {
    return QStringLiteral("[sqlSysForm.\"%1\"]").arg(QLatin1String(nome));
}

OggettoModello riga(const QString& nome, const QString& testo, int n, double altezza, double larghezza,
                    const EtichetteIndirizzi::Foglio& f, bool grassetto) {
    OggettoModello o;
    o.nome = nome;
    o.testo = testo;
    const double h = altezza / 3 - 5 * kPixelMm;
    o.area = QRectF(5 * kPixelMm, 5 * kPixelMm + n * altezza / 3, larghezza - 10 * kPixelMm, h);
    o.carattere = f.carattere;
    o.punti = f.punti;
    o.grassetto = grassetto;
    o.aCapo = false;
    return o;
}

// Sheets are filled down each column: the engine lays rows across, so each
// page's rows are handed over in that order, blanks completing the last.
RigheDati perColonne(const RigheDati& righe, int colonne, int perColonna) {
    RigheDati ordinate;
    ordinate.campi = righe.campi;
    const qsizetype perPagina = qsizetype(colonne) * perColonna;
    for (qsizetype inizio = 0; inizio < righe.righe.size(); inizio += perPagina)
        for (int r = 0; r < perColonna; ++r)
            for (int c = 0; c < colonne; ++c) {
                const qsizetype i = inizio + qsizetype(c) * perColonna + r;
                ordinate.righe << (i < righe.righe.size() ? righe.righe[i] : QVariantList());
            }
    while (!ordinate.righe.isEmpty() && ordinate.righe.constLast().isEmpty())
        ordinate.righe.removeLast();
    return ordinate;
}

} // namespace

double EtichetteIndirizzi::AltezzaEtichetta(const Foglio& f) {
    return std::floor((f.altezza - f.margineSup - f.margineInf) / f.righe * 10 + 1e-9) / 10;
}

double EtichetteIndirizzi::MargineInferiore(const Foglio& f) {
    return std::floor(f.altezza - (AltezzaEtichetta(f) * f.righe + f.margineSup) + 1e-9);
}

RigheDati EtichetteIndirizzi::ConEtichetta(const RigheDati& righe) {
    RigheDati con;
    con.campi = righe.campi;
    const int giorni = righe.indice(QStringLiteral("iGiorni"));
    for (const QVariantList& r : righe.righe)
        if (giorni < 0 || r.value(giorni).toInt() >= 0)
            con.righe << r;
    return con;
}

void EtichetteIndirizzi::Prepara(Report& report, const RigheDati& righe, const Foglio& f, bool evidenzia) {
    ModelloReport m;
    m.titolo = QStringLiteral("Stampa Etichette Giornalini");
    m.pagina = QSizeF(f.larghezza, f.altezza);
    m.margineSinistro = f.margineSx;
    m.margineDestro = f.margineDx;
    m.margineSuperiore = f.margineSup;
    m.margineInferiore = MargineInferiore(f);
    BandaModello b;
    b.nome = QStringLiteral("Etichette");
    b.dati = ElencoGiornalini::kDati;
    b.altezza = AltezzaEtichetta(f);
    b.colonne = f.colonne;
    b.larghezzaColonna = (m.larghezzaUtile() + f.spazioColonne) / f.colonne;
    const double larghezza = b.larghezzaColonna - f.spazioColonne;
    const QString nome =
        QStringLiteral("[TRIM(sqlSysForm.\"SCOGNOME\" + ' ' + sqlSysForm.\"SNOME\" + "
                       "IF(TRIM(sqlSysForm.\"SIN\") = '', '', ' in ' + sqlSysForm.\"SIN\") + "
                       "sqlSysForm.\"SFAMIGLIA\")]");
    b.oggetti << riga(QStringLiteral("Nome"), nome, 0, b.altezza, larghezza, f, evidenzia || f.grassetto)
              << riga(QStringLiteral("Via"), campo("SINDIRIZZO"), 1, b.altezza, larghezza, f, f.grassetto)
              << riga(QStringLiteral("Citta"),
                      QStringLiteral("[TRIM(sqlSysForm.\"SCAP\" + ' ' + sqlSysForm.\"SCITTA\")] ") +
                          QStringLiteral("[IF(TRIM(sqlSysForm.\"SPROVINCIA\") = '', '', '(' + "
                                         "sqlSysForm.\"SPROVINCIA\" + ')')]"),
                      2, b.altezza, larghezza, f, evidenzia || f.grassetto);
    m.bande << b;
    report.impostaModello(m);
    report.registraDati(ElencoGiornalini::kDati,
                        std::make_shared<DatiMemoria>(perColonne(ConEtichetta(righe), f.colonne, f.righe)));
}

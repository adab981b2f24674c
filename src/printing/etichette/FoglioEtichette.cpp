#include "FoglioEtichette.h"

#include "ModelloReport.h"

#include <cmath>

namespace {

// Cuts down to whole units of `passo`, forgiving the binary error of
// values that are whole already (277/15 must give 18.4, not 18.3).
double taglia(double valore, double passo) {
    return std::floor(valore / passo + 1e-9) * passo;
}

} // namespace

FoglioEtichette::FoglioEtichette(const ImpostazioniEtichette& impostazioni) : m_i(impostazioni.effettive()) {}

double FoglioEtichette::altezzaEtichetta() const {
    const double utile = m_i.altezzaPagina - m_i.margineSup - m_i.margineInf;
    return std::round(taglia(utile / m_i.righe, 0.1) * 10) / 10;
}

double FoglioEtichette::margineInferiore() const {
    return taglia(m_i.altezzaPagina - (altezzaEtichetta() * m_i.righe + m_i.margineSup), 1);
}

double FoglioEtichette::larghezzaEtichetta() const {
    const double utile =
        m_i.larghezzaPagina - m_i.margineSx - m_i.margineDx - (m_i.colonne - 1) * m_i.spazioColonne;
    return utile / m_i.colonne;
}

int FoglioEtichette::posizioniUsate() const {
    return m_i.colonneVuote * m_i.righe + m_i.righeVuote;
}

void FoglioEtichette::avanza(ImpostazioniEtichette& impostazioni, int stampate) {
    const ImpostazioniEtichette e = impostazioni.effettive();
    // Whole columns and sheets by division: the stored counts may be far
    // beyond a sheet after a change of geometry.
    const int righe = e.righeVuote + qMax(0, stampate);
    const int colonne = e.colonneVuote + righe / e.righe;
    impostazioni.righeVuote = righe % e.righe;
    impostazioni.colonneVuote = colonne % e.colonne;
}

QList<int> FoglioEtichette::ordineDiStampa(int etichette) const {
    QList<int> ordine;
    const int perFoglio = m_i.righe * m_i.colonne;
    for (int foglio = 0; foglio * perFoglio < etichette; ++foglio) {
        const int base = foglio * perFoglio;
        const int sulFoglio = qMin(perFoglio, etichette - base);
        // Rows below the last label of a column that is not the first stay off the sheet.
        const int righe = qMin(m_i.righe, sulFoglio);
        for (int riga = 0; riga < righe; ++riga)
            for (int colonna = 0; colonna < m_i.colonne; ++colonna) {
                const int posizione = colonna * m_i.righe + riga;
                ordine << (posizione < sulFoglio ? base + posizione : -1);
            }
    }
    while (!ordine.isEmpty() && ordine.last() < 0)
        ordine.removeLast();
    return ordine;
}

void FoglioEtichette::imposta(ModelloReport& modello, BandaModello& banda) const {
    modello.pagina = QSizeF(m_i.larghezzaPagina, m_i.altezzaPagina);
    // The engine orients the page by its longer side.
    modello.orizzontale = m_i.larghezzaPagina > m_i.altezzaPagina;
    modello.margineSinistro = m_i.margineSx;
    modello.margineDestro = m_i.margineDx;
    modello.margineSuperiore = m_i.margineSup;
    modello.margineInferiore = margineInferiore();
    banda.altezza = altezzaEtichetta();
    banda.colonne = m_i.colonne;
    banda.larghezzaColonna = larghezzaEtichetta() + m_i.spazioColonne;
}

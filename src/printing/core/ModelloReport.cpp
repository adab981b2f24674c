/*
 * Answers questions about a loaded template: the page size with its orientation applied,
 * millimetre-to-unit conversion, and searches by name over bands and their objects. The lookups
 * return pointers into bande's storage.
 */
#include "ModelloReport.h"

#include <QStringList>

#include <cmath>

QSizeF ModelloReport::paginaOrientata() const {
    // Sorting the two sides first makes the result independent of how pagina was stored: {297,
    // 210} with orizzontale false still gives 210 × 297.
    const double corto = qMin(pagina.width(), pagina.height());
    const double lungo = qMax(pagina.width(), pagina.height());
    return orizzontale ? QSizeF(lungo, corto) : QSizeF(corto, lungo);
}

int ModelloReport::unitaDaMillimetri(double millimetri) const {
    // Rounds to the nearest unit: 5 mm at 96 ppi is 18.9, which becomes 19.
    return static_cast<int>(std::lround(millimetri * ppi / 25.4));
}

BandaModello* ModelloReport::banda(const QString& nome) {
    // The first band with the name wins; a later duplicate is never found.
    for (BandaModello& b : bande)
        if (b.nome == nome)
            return &b;
    return nullptr;
}

OggettoModello* ModelloReport::oggetto(const QString& nome) {
    for (BandaModello& b : bande)
        for (OggettoModello& o : b.oggetti)
            if (o.nome == nome)
                return &o;
    return nullptr;
}

QString ModelloReport::posizione(const BandaModello& banda, const OggettoModello* oggetto) const {
    QStringList parti;
    if (!file.isEmpty())
        parti << file;
    // An object's own line is preferred, and a zero line is left out of the message.
    const int riga = oggetto ? oggetto->riga : banda.riga;
    if (riga > 0)
        parti << QStringLiteral("riga %1").arg(riga);
    if (oggetto)
        parti << QStringLiteral("oggetto \"%1\"").arg(oggetto->nome);
    parti << QStringLiteral("banda \"%1\"").arg(banda.nome);
    return parti.join(QStringLiteral(", "));
}

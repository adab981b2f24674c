#include "ModelloReport.h"

#include <cmath>

QSizeF ModelloReport::paginaOrientata() const {
    const double corto = qMin(pagina.width(), pagina.height());
    const double lungo = qMax(pagina.width(), pagina.height());
    return orizzontale ? QSizeF(lungo, corto) : QSizeF(corto, lungo);
}

int ModelloReport::unitaDaMillimetri(double millimetri) const {
    return static_cast<int>(std::lround(millimetri * ppi / 25.4));
}

BandaModello* ModelloReport::banda(const QString& nome) {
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

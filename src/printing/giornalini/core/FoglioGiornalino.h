#pragma once

#include "RigheDati.h"

#include <QColor>
#include <QString>

class Report;

/// "Su Foglio": the address of each person printed on a page of the
/// section's newsletter, at the position and in the font the operator chose.
namespace FoglioGiornalino {

struct Indirizzo {
    double sinistraMm = 5;
    double sopraMm = 5;
    QString carattere = QStringLiteral("Arial");
    int punti = 10;
    bool grassetto = false;
    bool corsivo = false;
    QColor colore = Qt::black;
};

/// Loads "Giornalino" and places its memo "Indirizzo" as asked: font and
/// colour; bold and italic when both are asked, bold when only bold is (the
/// template's own style otherwise); the position converted to template units.
void Prepara(Report& report, const RigheDati& righe, const Indirizzo& indirizzo);

} // namespace FoglioGiornalino

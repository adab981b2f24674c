#pragma once

#include "RigheDati.h"

#include <QString>

class Report;

/// "Su Etichette": one address label per available person of a selection on
/// a sheet of labels, filled down each column and then across.
namespace EtichetteIndirizzi {

/// The sheet, millimetres, as the label sheet dialog keeps it.
struct Foglio {
    double larghezza = 210;
    double altezza = 297;
    double margineSx = 10;
    double margineDx = 10;
    double margineSup = 10;
    double margineInf = 10;
    int colonne = 2;
    int righe = 15;
    double spazioColonne = 1;
    double punti = 8;
    QString carattere = QStringLiteral("Arial");
    bool grassetto = true;
};

/// The label height, cut to a tenth of a millimetre, and the bottom margin
/// that makes exactly that many rows fill a column, cut to a millimetre.
double AltezzaEtichetta(const Foglio& foglio);
double MargineInferiore(const Foglio& foglio);

/// The people who get a label: not those still waiting for availability.
RigheDati ConEtichetta(const RigheDati& righe);

/// Lays the sheet out for the rows; "Evidenzia Nome e CAP" makes the name
/// and postcode lines bold.
void Prepara(Report& report, const RigheDati& righe, const Foglio& foglio, bool evidenzia);

} // namespace EtichetteIndirizzi

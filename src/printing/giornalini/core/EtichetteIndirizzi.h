#pragma once

#include "RigheDati.h"

class FoglioEtichette;
class Report;

/// "Su Etichette": one address label per available person of a selection on
/// the sheet of the address labels, filled down each column and then across.
namespace EtichetteIndirizzi {

/// Lays the sheet out for the rows (only the available ones get a label); "Evidenzia Nome e CAP" makes the
/// name and postcode lines bold.
void Prepara(Report& report, const RigheDati& righe, const FoglioEtichette& foglio, bool evidenzia);

} // namespace EtichetteIndirizzi

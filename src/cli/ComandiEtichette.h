#pragma once

#include "RigaComando.h"

/// "luma etichette provetta": the tube labels of a donation, as the label
/// screen prints them on the sheet.
QList<Comando> ComandiEtichette();

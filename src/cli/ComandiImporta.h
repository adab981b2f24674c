#pragma once

#include "RigaComando.h"

/// "importa": the old program's dBASE registers.
QList<Comando> ComandiImporta();

#pragma once

#include "RigaComando.h"

/// "journal esp-web" and "journal list".
QList<Comando> ComandiGiornale();

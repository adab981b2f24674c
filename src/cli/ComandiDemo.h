#pragma once

#include "RigaComando.h"

/// "demo": a new database filled with a realistic section.
QList<Comando> ComandiDemo();

#pragma once

#include "RigaComando.h"

/// "sezioni add" and "sezioni list".
QList<Comando> ComandiSezioni();

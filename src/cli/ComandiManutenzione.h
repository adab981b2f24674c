#pragma once

#include "RigaComando.h"

/// "db backup", "db restore" and "db compatta".
QList<Comando> ComandiManutenzione();

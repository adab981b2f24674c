#pragma once

#include "RigaComando.h"

/// "db create", "db upgrade", "db info" and "config password-db".
QList<Comando> ComandiDb();

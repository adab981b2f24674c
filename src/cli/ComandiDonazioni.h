#pragma once

#include "RigaComando.h"

/// "donazioni": add, change and delete donations with every check of the
/// donor screen, or the reduced ones of batch entry.
QList<Comando> ComandiDonazioni();

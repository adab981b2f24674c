#pragma once

#include "RigaComando.h"

/// "donatori": add, show, renumber, delete, verify and move donors with the
/// register's own rules.
QList<Comando> ComandiDonatori();

#pragma once

#include "RigaComando.h"

/// "selezione": the people of the addresses/availability screen, as CSV.
QList<Comando> ComandiSelezione();

#pragma once

#include "RigaComando.h"

/// "storico": the history of one donor's changes.
QList<Comando> ComandiStorico();

#pragma once

#include "RigaComando.h"

/// "invio" (the journal to the provincial office) and "config ftp".
QList<Comando> ComandiInvio();

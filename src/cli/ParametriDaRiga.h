#pragma once

#include "Connessione.h"
#include "RigaComando.h"

/// The connection the command line asks for: --database and --server, or
/// LUMA.ini beside the executable, with the installation's password.
ParametriConnessione ParametriDaRiga(const Contesto& contesto);

#pragma once

#include "Connessione.h"
#include "GiornaleEsportazioni.h"
#include "RigaComando.h"

/// The connection the command line asks for: --database and --server, or
/// LUMA.ini beside the executable, with the installation's password.
ParametriConnessione ParametriDaRiga(const Contesto& contesto);

/// Who writes journal rows from the command line: the section as the login
/// reads it (the first section record, 0 when not set up yet), no group.
ContestoGiornale ContestoGiornaleDaRiga(QSqlDatabase db);

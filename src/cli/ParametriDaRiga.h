#pragma once

#include "Connessione.h"
#include "GiornaleEsportazioni.h"
#include "RigaComando.h"
#include "TDataMod.h"

#include <QDate>

/// The connection the command line asks for: --database and --server, or
/// LUMA.ini beside the executable, with the installation's password.
ParametriConnessione ParametriDaRiga(const Contesto& contesto);

/// Opens the database the command line names; false with the reason written
/// on standard error.
bool ConnettiDaRiga(Contesto& contesto, TDataMod& dataMod);

/// Writes a usage mistake and where help is; the exit code for it.
int UsoErrato(Contesto& contesto, const QString& testo);

/// The option as a whole number above 0; a missing or wrong one is
/// reported as a usage mistake and gives false.
bool NumeroPositivo(Contesto& contesto, const QString& nome, int* valore);

/// A date typed as YYYY-MM-DD or dd/mm/yyyy; invalid otherwise.
QDate DataDaRiga(const QString& testo);

/// Who writes journal rows from the command line: the section as the login
/// reads it (the first section record, 0 when not set up yet), no group.
ContestoGiornale ContestoGiornaleDaRiga(QSqlDatabase db);

#pragma once

#include "Connessione.h"

#include <QString>

#include <functional>

/// The engine's backup and restore services, on the embedded engine or on
/// the server, with their verbose output handed over line by line. Paths
/// are as the engine sees them.
namespace ServiziDatabase {

using Riga = std::function<void(const QString&)>;

/// Backs the database up into the file (default options).
bool Backup(const ParametriConnessione& parametri, const QString& fileBackup, const Riga& suRiga,
            QString* errore);

/// Restores the file into a new database at nuovoPercorso (create, all the
/// space of each page, 3000 page buffers).
bool Ripristina(const ParametriConnessione& parametri, const QString& fileBackup,
                const QString& nuovoPercorso, const Riga& suRiga, QString* errore);

} // namespace ServiziDatabase

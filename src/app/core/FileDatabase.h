#pragma once

#include "Connessione.h"

#include <QString>

/// Creating and dropping database files, which the SQL driver cannot do:
/// these go through the engine's own client interface.
namespace FileDatabase {

/// Creates an empty database (dialect 3, UTF8, forced writes on). Returns
/// false and the engine's message when it cannot.
[[nodiscard]] bool crea(const ParametriConnessione& parametri, QString* errore);

/// Drops a database that nobody else is attached to. Used to leave nothing
/// behind when building a new database fails half-way.
[[nodiscard]] bool elimina(const ParametriConnessione& parametri, QString* errore);

} // namespace FileDatabase

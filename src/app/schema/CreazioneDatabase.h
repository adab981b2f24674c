#pragma once

#include "Connessione.h"
#include "EsecutoreAggiornamento.h"

#include <QString>

#include <functional>

/// Builds a new database from nothing: the version-2.0 layout with its
/// day-one data, then the same built-in steps an old database goes through,
/// then the day-one values that need the current layout. On any failure
/// nothing is left behind.
namespace CreazioneDatabase {

/// Refuses an existing file. suPasso, when given, hears of every step.
bool crea(const ParametriConnessione& parametri, QString* errore,
          const std::function<void(const PassoEseguito&)>& suPasso = {});

/// Only the version-2.0 layout with its day-one data, as the oldest databases
/// the program meets were left (used to exercise the upgrade).
[[nodiscard]] bool creaVersione20(const ParametriConnessione& parametri, QString* errore);

} // namespace CreazioneDatabase

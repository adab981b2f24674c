#pragma once

#include "StatoSchema.h"

#include <QString>

#include <functional>

class TDataMod;

/// The start-up of the database session: reads LUMA.ini in the program
/// folder, connects, reads the schema level and, when steps are due, hands
/// over to `aggiorna` (the upgrade window in the program) before reporting
/// the steps that failed. Tells the operator through Messaggio.
///
/// Returns false when the database could not be opened.
bool AvviaDatabase(TDataMod& dataMod, const QString& cartellaProgramma,
                   const std::function<void(const StatoSchema&)>& aggiorna);

#pragma once

#include <QString>

#include <ibase.h>

/// The status vector of the engine's client calls, for code that talks to
/// the engine below the SQL driver.
namespace StatoFirebird {

/// True when the call the vector comes from failed.
inline bool Fallito(const ISC_STATUS* stato) {
    return stato[0] == 1 && stato[1] != 0;
}

/// The engine's messages of the vector, joined by " - ".
QString Testo(const ISC_STATUS* stato);

} // namespace StatoFirebird

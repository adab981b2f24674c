#pragma once

#include "RigaComando.h"

/// "donatori esporta" and "donatori anonimizza": a person's own data on
/// request, and the erasure of an ex-donor.
QList<Comando> ComandiPrivacy();

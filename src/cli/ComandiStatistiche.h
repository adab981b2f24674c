#pragma once

#include "RigaComando.h"

/// "statistiche": the yearly figures of the section.
QList<Comando> ComandiStatistiche();

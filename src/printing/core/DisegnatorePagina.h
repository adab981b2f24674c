#pragma once

#include "DocumentoReport.h"

class QPainter;

/// Draws a laid-out page on any painter whose origin is the paper's corner,
/// at the device's own resolution.
class DisegnatorePagina {
public:
    static void disegna(QPainter& painter, const PaginaReport& pagina);
};

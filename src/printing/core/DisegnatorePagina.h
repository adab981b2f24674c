#pragma once

#include "DocumentoReport.h"

class QPainter;

/// Draws a laid-out page on any painter whose origin is the paper's corner,
/// at the device's own resolution.
class DisegnatorePagina {
public:
    static void disegna(QPainter& painter, const PaginaReport& pagina);
    /// The font a memo's text is drawn with inside that width (device
    /// pixels): its own, or smaller when a one-line text must shrink to fit.
    static QFont carattereTesto(const OggettoModello& oggetto, double larghezza, QPaintDevice* device);
};

#pragma once

#include "OggettoModello.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

/// One object as placed on a page: its template object with the area moved
/// to the page (millimetres from the paper's corner) and the text resolved.
struct ElementoPagina {
    OggettoModello oggetto;
    QImage immagine;     ///< pictures
    QList<QRectF> barre; ///< barcodes: bars as fractions of the area
};

struct PaginaReport {
    QList<ElementoPagina> elementi;
};

/// A prepared report: every page laid out, ready to draw on any device.
struct DocumentoReport {
    QString titolo;
    QString stampante; ///< the printer the print dialog proposes; empty: the system's default
    QSizeF pagina;     ///< millimetres, orientation applied
    QList<PaginaReport> pagine;
};

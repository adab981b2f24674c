#pragma once

#include <QList>
#include <QRectF>

/// Lining up and spacing the objects chosen in the designer, in millimetres.
namespace AllineamentoOggetti {

enum class Riferimento { Sinistra, CentroOrizzontale, Destra, Sopra, CentroVerticale, Sotto };

/// Moves every rectangle but the first onto the first one's edge or centre.
void Allinea(QList<QRectF>& aree, Riferimento come);

/// Keeps the leftmost and rightmost (or top and bottom) in place and moves
/// the others so the gaps between neighbours are equal; needs three or more.
void Distribuisci(QList<QRectF>& aree, Qt::Orientation verso);

} // namespace AllineamentoOggetti

/*
 * Rearranges a list of rectangles in place. Allinea snaps each rectangle after the first to an
 * edge or centre of the first. Distribuisci orders the rectangles by where they start and spaces
 * the middle ones so every gap is the same. Both return without change when the list is too short
 * to act on.
 */
#include "AllineamentoOggetti.h"

#include <algorithm>
#include <numeric>

void AllineamentoOggetti::Allinea(QList<QRectF>& aree, Riferimento come) {
    if (aree.size() < 2)
        return;
    // Copied rather than referenced, so the guide keeps its values while the loop writes into the
    // same list; the first rectangle itself is never moved.
    const QRectF guida = aree.first();
    for (qsizetype i = 1; i < aree.size(); ++i) {
        QRectF& r = aree[i];
        switch (come) {
        case Riferimento::Sinistra:
            r.moveLeft(guida.left());
            break;
        case Riferimento::CentroOrizzontale:
            // Centring subtracts half of the mover's own width: a guide centred at x 50 and a 20
            // mm wide rectangle give a left edge of 40.
            r.moveLeft(guida.center().x() - r.width() / 2);
            break;
        case Riferimento::Destra:
            r.moveRight(guida.right());
            break;
        case Riferimento::Sopra:
            r.moveTop(guida.top());
            break;
        case Riferimento::CentroVerticale:
            r.moveTop(guida.center().y() - r.height() / 2);
            break;
        case Riferimento::Sotto:
            r.moveBottom(guida.bottom());
            break;
        }
    }
}

void AllineamentoOggetti::Distribuisci(QList<QRectF>& aree, Qt::Orientation verso) {
    if (aree.size() < 3)
        return;
    const bool orizzontale = verso == Qt::Horizontal;
    const auto inizio = [orizzontale](const QRectF& r) { return orizzontale ? r.left() : r.top(); };
    const auto lato = [orizzontale](const QRectF& r) { return orizzontale ? r.width() : r.height(); };
    // Indices are sorted instead of the rectangles, so the caller's list keeps its order while
    // positions follow where each rectangle starts; stable_sort keeps ties in list order.
    QList<qsizetype> ordine(aree.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](qsizetype a, qsizetype b) { return inizio(aree[a]) < inizio(aree[b]); });
    const QRectF& primo = aree[ordine.first()];
    const QRectF& ultimo = aree[ordine.last()];
    double occupato = 0;
    for (const QRectF& r : aree)
        occupato += lato(r);
    // The span from the first start to the last end, minus every size, split into size-1 gaps.
    // Example: starts 0, 30, 100 with widths 10, 10, 20 give a span of 120, occupied 40 and a gap
    // of (120-40)/2 = 40, so the middle rectangle moves to 0+10+40 = 50.
    const double spazio =
        (inizio(ultimo) + lato(ultimo) - inizio(primo) - occupato) / static_cast<double>(aree.size() - 1);
    double posizione = inizio(primo) + lato(primo) + spazio;
    // Only the middle entries move; the first and last in sorted order keep their places.
    for (qsizetype k = 1; k + 1 < ordine.size(); ++k) {
        QRectF& r = aree[ordine[k]];
        if (orizzontale)
            r.moveLeft(posizione);
        else
            r.moveTop(posizione);
        posizione += lato(r) + spazio;
    }
}

/*
 * Draws one template object as a rectangle item whose geometry is its millimetre area times the
 * scale. Dragging moves it through QGraphicsRectItem, while a left press near the bottom-right
 * corner turns mouse moves into resizing. On release the geometry is snapped to 0.5 mm, stored in
 * the item's own copy of the object and passed to the callback.
 */
#include "ElementoGrafico.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {
constexpr double kPasso = 0.5; // millimetres
constexpr double kAngolo = 6;  // pixels
// Rounds to the nearest half millimetre: 12.3 gives 12.5 and 12.2 gives 12.0.
double aggancia(double mm) {
    return std::round(mm / kPasso) * kPasso;
}
} // namespace

ElementoGrafico::ElementoGrafico(const OggettoModello& oggetto, double pixelPerMm, Modificato modificato,
                                 QGraphicsItem* parent)
    : QGraphicsRectItem(parent), m_oggetto(oggetto), m_scala(pixelPerMm),
      m_modificato(std::move(modificato)) {
    // The rect starts at the local origin and the position carries the offset, so event positions
    // in the handlers count from the object's top-left corner.
    setRect(0, 0, oggetto.area.width() * m_scala, oggetto.area.height() * m_scala);
    setPos(oggetto.area.x() * m_scala, oggetto.area.y() * m_scala);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable);
    setAcceptHoverEvents(true);
    setToolTip(QStringLiteral("%1 (%2)").arg(oggetto.nome, OggettoModello::nomeTipo(oggetto.tipo)));
}

QRectF ElementoGrafico::millimetri() const {
    return {aggancia(pos().x() / m_scala), aggancia(pos().y() / m_scala), aggancia(rect().width() / m_scala),
            aggancia(rect().height() / m_scala)};
}

bool ElementoGrafico::suAngolo(const QPointF& punto) const {
    // A point within 12 pixels of the bottom-right corner, by Manhattan distance, counts as the
    // corner.
    return (rect().bottomRight() - punto).manhattanLength() < kAngolo * 2;
}

void ElementoGrafico::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF r = rect();
    const OggettoModello& o = m_oggetto;
    p->save();
    // Clips slightly outside the rect so borders and the selection frame stay whole while the
    // content stays inside the object.
    p->setClipRect(r.adjusted(-2, -2, 2, 2));
    if (o.sfondo.isValid())
        p->fillRect(r, o.sfondo);
    QFont f(o.carattere);
    // Points to pixels: 10 pt is 10*25.4/72 ≈ 3.53 mm, which is about 14 pixels at a scale of 4;
    // the size is never below 1.
    f.setPixelSize(qMax(1, static_cast<int>(o.punti * 25.4 / 72 * m_scala)));
    f.setBold(o.grassetto);
    f.setItalic(o.corsivo);
    p->setFont(f);
    p->setPen(o.colore);
    switch (o.tipo) {
    case OggettoModello::Tipo::Linea:
        p->drawLine(r.topLeft(), r.bottomRight());
        break;
    case OggettoModello::Tipo::Rettangolo:
        p->drawRect(r);
        break;
    case OggettoModello::Tipo::Immagine:
        p->drawText(r, Qt::AlignCenter, o.nome == QLatin1String("logo") ? QStringLiteral("[logo]") : o.file);
        break;
    case OggettoModello::Tipo::Casella:
        p->drawRect(QRectF(r.topLeft(), QSizeF(qMin(r.width(), r.height()), qMin(r.width(), r.height()))));
        break;
    case OggettoModello::Tipo::CodiceBarre:
        // Bars 1.5 pixels wide, spaced by 3 plus x mod 4 so the spacing varies along the width,
        // over three quarters of the height.
        for (double x = r.left(); x < r.right(); x += 3 + std::fmod(x, 4))
            p->fillRect(QRectF(x, r.top(), 1.5, r.height() * 0.75), o.colore);
        break;
    case OggettoModello::Tipo::Memo:
    case OggettoModello::Tipo::TestoRicco:
        p->drawText(r, static_cast<int>(o.allineamento) | (o.aCapo ? Qt::TextWordWrap : 0), o.testo);
        break;
    }
    // Borders are skipped for lines; the pen width follows the thickness in millimetres but is
    // never under one pixel.
    const bool bordiReali = o.bordi != 0 && o.tipo != OggettoModello::Tipo::Linea;
    if (bordiReali) {
        p->setPen(QPen(o.colore, qMax(1.0, o.spessore * m_scala)));
        if (o.bordi & OggettoModello::Sinistra)
            p->drawLine(r.topLeft(), r.bottomLeft());
        if (o.bordi & OggettoModello::Sopra)
            p->drawLine(r.topLeft(), r.topRight());
        if (o.bordi & OggettoModello::Destra)
            p->drawLine(r.topRight(), r.bottomRight());
        if (o.bordi & OggettoModello::Sotto)
            p->drawLine(r.bottomLeft(), r.bottomRight());
    }
    // The frame is drawn last, over the content: solid blue when selected, dotted grey otherwise.
    p->setPen(QPen(isSelected() ? QColor(0, 90, 200) : QColor(170, 170, 170), isSelected() ? 1.5 : 0.8,
                   isSelected() ? Qt::SolidLine : Qt::DotLine));
    p->setBrush(Qt::NoBrush);
    p->drawRect(r);
    if (isSelected())
        p->fillRect(QRectF(r.bottomRight() - QPointF(kAngolo, kAngolo), QSizeF(kAngolo, kAngolo)),
                    QColor(0, 90, 200));
    p->restore();
}

void ElementoGrafico::hoverMoveEvent(QGraphicsSceneHoverEvent* evento) {
    setCursor(suAngolo(evento->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
    QGraphicsRectItem::hoverMoveEvent(evento);
}

void ElementoGrafico::mousePressEvent(QGraphicsSceneMouseEvent* evento) {
    // Decided once at the press: only a left press on the corner resizes, and the flag holds for
    // the whole drag.
    m_ridimensiona = evento->button() == Qt::LeftButton && suAngolo(evento->pos());
    QGraphicsRectItem::mousePressEvent(evento);
}

void ElementoGrafico::mouseMoveEvent(QGraphicsSceneMouseEvent* evento) {
    if (!m_ridimensiona) {
        QGraphicsRectItem::mouseMoveEvent(evento);
        return;
    }
    prepareGeometryChange();
    // Event positions are local, so the pointer gives the new width and height directly; both are
    // kept at least half a millimetre.
    setRect(
        QRectF(0, 0, qMax(kPasso * m_scala, evento->pos().x()), qMax(kPasso * m_scala, evento->pos().y())));
}

void ElementoGrafico::mouseReleaseEvent(QGraphicsSceneMouseEvent* evento) {
    // The base handler runs first, then the flag is cleared so the next press decides afresh.
    QGraphicsRectItem::mouseReleaseEvent(evento);
    m_ridimensiona = false;
    const QRectF mm = millimetri();
    // When snapping gives back the same area, as for a click without a move, nothing is reported.
    if (mm == m_oggetto.area)
        return;
    m_oggetto.area = mm;
    prepareGeometryChange();
    // Geometry is reset to the snapped values so the drawn item matches what the callback
    // receives.
    setPos(mm.x() * m_scala, mm.y() * m_scala);
    setRect(0, 0, mm.width() * m_scala, mm.height() * m_scala);
    if (m_modificato)
        m_modificato(mm);
}

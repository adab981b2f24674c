#pragma once

#include "OggettoModello.h"

#include <QGraphicsRectItem>

#include <functional>

/// A template object on the designer's page: drawn as it will roughly look,
/// moved by dragging, resized by dragging its bottom-right corner. Every
/// change is snapped to half millimetres and reported in millimetres.
class ElementoGrafico : public QGraphicsRectItem {
public:
    using Modificato = std::function<void(const QRectF& millimetri)>;

    ElementoGrafico(const OggettoModello& oggetto, double pixelPerMm, Modificato modificato,
                    QGraphicsItem* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* opzioni, QWidget* widget) override;
    /// Where it stands now, snapped to half millimetres.
    QRectF millimetri() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* evento) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* evento) override;

private:
    bool suAngolo(const QPointF& punto) const;

    OggettoModello m_oggetto;
    double m_scala;
    Modificato m_modificato;
    bool m_ridimensiona = false;
};

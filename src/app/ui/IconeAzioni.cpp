/*
 * Builds action icons, preferring the desktop theme's and falling back to vector drawings.
 * disegnata renders one drawing routine, written for a 32-by-32 space, into pixmaps of several
 * sizes. All the pixmaps go into a single QIcon, from which Qt picks the closest size.
 */
#include "IconeAzioni.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

QIcon disegnata(const std::function<void(QPainter&)>& disegno) {
    // Drawn on a 32-unit square, at the sizes toolbars ask for.
    QIcon icona;
    // Each size gets its own scaled render. For example, at 16 pixels the scale is 0.5, so a 1.5
    // pen draws 0.75 pixel wide.
    for (const int lato : {16, 20, 24, 32, 48}) {
        QPixmap immagine(lato, lato);
        // The transparent fill lets only the drawn shapes show against the toolbar.
        immagine.fill(Qt::transparent);
        QPainter pittore(&immagine);
        pittore.setRenderHint(QPainter::Antialiasing);
        pittore.scale(lato / 32.0, lato / 32.0);
        disegno(pittore);
        icona.addPixmap(immagine);
    }
    return icona;
}

} // namespace

namespace IconeAzioni {

QIcon stampa() {
    // The drawing is rendered on every call, because it is passed as the fallback even when the
    // theme has the icon.
    return QIcon::fromTheme(QStringLiteral("document-print"), disegnata([](QPainter& p) {
                                const QColor contorno(60, 60, 60);
                                p.setPen(QPen(contorno, 1.5));
                                p.setBrush(Qt::white);
                                p.drawRect(QRectF(9, 3, 14, 9)); // paper going in
                                p.setBrush(QColor(150, 155, 165));
                                p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2); // body
                                p.setBrush(Qt::white);
                                p.drawRect(QRectF(9, 19, 14, 10)); // printed sheet
                                p.setPen(QPen(contorno, 1));
                                p.drawLine(QPointF(11, 23), QPointF(21, 23));
                                p.drawLine(QPointF(11, 26), QPointF(19, 26));
                                p.setPen(Qt::NoPen);
                                p.setBrush(QColor(40, 170, 60));
                                p.drawEllipse(QPointF(25, 15), 1.5, 1.5); // power light
                            }));
}

QIcon filtro() {
    return QIcon::fromTheme(QStringLiteral("view-filter"), disegnata([](QPainter& p) {
                                QPainterPath imbuto;
                                // The funnel has its top edge at y 5 from x 3 to 29 and narrows to
                                // a neck from x 13 to 19 at y 17. Its spout has a bottom that
                                // slants from (19,28) up to (13,25).
                                imbuto.moveTo(3, 5);
                                imbuto.lineTo(29, 5);
                                imbuto.lineTo(19, 17);
                                imbuto.lineTo(19, 28);
                                imbuto.lineTo(13, 25);
                                imbuto.lineTo(13, 17);
                                imbuto.closeSubpath();
                                p.setPen(QPen(QColor(40, 60, 110), 1.5));
                                p.setBrush(QColor(80, 120, 200));
                                p.drawPath(imbuto);
                            }));
}

} // namespace IconeAzioni

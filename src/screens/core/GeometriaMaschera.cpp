/*
 * Stateless size and position rules for table screens.
 */
#include "GeometriaMaschera.h"

QSize GeometriaMaschera::ridotta(QSize dimensione, QSize schermo) {
    return {qMin(dimensione.width(), schermo.width() - 120),
            qMin(dimensione.height(), schermo.height() - 150)};
}

QPoint GeometriaMaschera::posizione(const QRect& finestra, QSize area, bool unica) {
    // Example: a 700x400 window at (300,300) inside an 800x600 area overflows, so it goes to
    // (0,0).
    if (unica || !QRect(QPoint(0, 0), area).contains(finestra))
        return {0, 0};
    return finestra.topLeft();
}

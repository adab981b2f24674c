#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

/// Size and place of a table screen inside the main window.
class GeometriaMaschera {
public:
    /// The size shrunk to leave a margin on the display: at most 120 pixels
    /// narrower and 150 pixels lower than the display.
    static QSize ridotta(QSize dimensione, QSize schermo);

    /// Where a child window goes in the main window's client area: the
    /// top-left corner when it is the only child or does not fit in the
    /// area; otherwise where it is.
    static QPoint posizione(const QRect& finestra, QSize area, bool unica);
};

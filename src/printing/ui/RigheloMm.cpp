/*
 * Draws a millimetre ruler from two values: the pixel where millimetre zero lies and the pixels
 * per millimetre. impostaOrigine and impostaScala store them and schedule a repaint; paintEvent
 * derives every tick and label from them.
 */
#include "RigheloMm.h"

#include <QPainter>

RigheloMm::RigheloMm(Qt::Orientation verso, double pixelPerMm, QWidget* parent)
    : QWidget(parent), m_verso(verso), m_scala(pixelPerMm) {
    if (verso == Qt::Horizontal)
        setFixedHeight(22);
    else
        setFixedWidth(28);
}

void RigheloMm::impostaOrigine(double pixel) {
    m_origine = pixel;
    update();
}

void RigheloMm::impostaScala(double pixelPerMm) {
    m_scala = pixelPerMm;
    update();
}

void RigheloMm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().windowText().color());
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    const bool orizzontale = m_verso == Qt::Horizontal;
    const int lunghezza = orizzontale ? width() : height();
    const int spessore = orizzontale ? height() : width();
    // The millimetres drawn reach one past each edge so border ticks aren't cut. For example, with
    // origin 30 px, scale 4 px/mm and a length of 400, primo is -8 and ultimo is 93.
    const int primo = static_cast<int>(-m_origine / m_scala) - 1;
    const int ultimo = static_cast<int>((lunghezza - m_origine) / m_scala) + 1;
    for (int mm = primo; mm <= ultimo; ++mm) {
        const double pos = m_origine + mm * m_scala;
        // A tick spans half the ruler's thickness every 10 mm, a third every 5 mm and a sixth
        // otherwise. C++ gives -10 % 10 == 0, so negative millimetres follow the same pattern.
        const int tacca = mm % 10 == 0 ? spessore / 2 : mm % 5 == 0 ? spessore / 3 : spessore / 6;
        if (orizzontale) {
            p.drawLine(QPointF(pos, spessore), QPointF(pos, spessore - tacca));
            if (mm % 10 == 0)
                p.drawText(QPointF(pos + 2, 10), QString::number(mm));
        } else {
            p.drawLine(QPointF(spessore, pos), QPointF(spessore - tacca, pos));
            if (mm % 10 == 0)
                p.drawText(QPointF(1, pos + 10), QString::number(mm));
        }
    }
}

/*
 * Draws a centimetre scale that lines up with the first column of the editor's text, and repaints
 * whenever the editor scrolls sideways so the ticks move with the text.
 */
#include "RigheloTesto.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextEdit>

RigheloTesto::RigheloTesto(QTextEdit* testo, QWidget* parent) : QWidget(parent), m_testo(testo) {
    setObjectName(QStringLiteral("righello"));
    setMinimumHeight(22);
    connect(testo->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void RigheloTesto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // Pixels per centimetre from the screen's logical DPI: 96 DPI gives 37.8.
    const double pxCm = logicalDpiX() / 2.54;
    // The viewport's offset inside the ruler, plus the document margin, minus the horizontal
    // scroll, so zero sits on the text's left edge.
    const double origine = m_testo->viewport()->mapToGlobal(QPoint(0, 0)).x() -
                           mapToGlobal(QPoint(0, 0)).x() + m_testo->document()->documentMargin() -
                           m_testo->horizontalScrollBar()->value();
    const int larghezza = m_testo->viewport()->width();
    // The lighter strip spans the text width, which is the viewport less a margin on each side.
    p.fillRect(QRectF(origine, 2, larghezza - 2 * m_testo->document()->documentMargin(), height() - 4),
               palette().base());
    p.setPen(palette().text().color());
    QFont f = font();
    f.setPointSizeF(7);
    p.setFont(f);
    // A tick every 5 mm, 6 px long at whole centimetres (labelled from 1) and 2 px at the halves.
    // At 96 DPI the "1" falls 37.8 px right of the origin.
    for (int mm = 0; origine + mm * pxCm / 10 < width(); mm += 5) {
        const double x = origine + mm * pxCm / 10;
        const bool cm = mm % 10 == 0;
        p.drawLine(QPointF(x, height() - 3), QPointF(x, height() - (cm ? 9 : 5)));
        if (cm && mm > 0)
            p.drawText(QRectF(x - 10, 1, 20, 11), Qt::AlignCenter, QString::number(mm / 10));
    }
}

/*
 * Paints a laid-out page. disegna converts each element's millimetre area to device pixels through
 * Scala, then chooses a helper by object kind for fills, borders, text, rich text, check boxes,
 * barcodes and pictures. Caratteri caches each font and its fast measure for the page, so texts
 * that share a font reuse them. Text that may overflow is clipped, and a one-line text set to
 * shrink gets a smaller font from carattereTesto.
 */
#include "DisegnatorePagina.h"

#include "MisuraRapida.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <deque>

namespace {

class Scala {
public:
    // Logical DPI divided by 25.4 gives pixels per millimetre: at 300 dpi one millimetre is about
    // 11.81 pixels.
    explicit Scala(const QPaintDevice& device)
        : m_x(device.logicalDpiX() / 25.4), m_y(device.logicalDpiY() / 25.4) {}
    QRectF rett(const QRectF& mm) const {
        return {mm.x() * m_x, mm.y() * m_y, mm.width() * m_x, mm.height() * m_y};
    }
    double x() const { return m_x; }

private:
    double m_x;
    double m_y;
};

QPen penna(const OggettoModello& o, const Scala& s) {
    QPen p(o.colore);
    // The line width in millimetres is scaled by the horizontal factor and kept at one device
    // pixel or more, so 0.1 mm at 96 dpi (about 0.38 px) is drawn 1 px wide.
    p.setWidthF(qMax(o.spessore * s.x(), 1.0));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

void bordi(QPainter& p, const OggettoModello& o, const QRectF& r, const Scala& s) {
    // The background is filled before the borders so the lines stay on top; an invalid colour
    // means no fill.
    if (o.sfondo.isValid())
        p.fillRect(r, o.sfondo);
    if (!o.bordi)
        return;
    p.setPen(penna(o, s));
    if (o.bordi & OggettoModello::Sinistra)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (o.bordi & OggettoModello::Sopra)
        p.drawLine(r.topLeft(), r.topRight());
    if (o.bordi & OggettoModello::Destra)
        p.drawLine(r.topRight(), r.bottomRight());
    if (o.bordi & OggettoModello::Sotto)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

/// The fonts a page's texts use, each with its measures on the device,
/// made once per page rather than once per text.
class Caratteri {
public:
    struct Carattere {
        QString famiglia;
        double punti;
        bool grassetto;
        bool corsivo;
        bool sottolineato;
        QFont font;
        MisuraRapida misura;
    };
    explicit Caratteri(QPaintDevice* device) : m_device(device) {}
    Carattere& di(const OggettoModello& o) {
        // A page uses a handful of fonts: a look along them beats hashing a key.
        for (Carattere& c : m_caratteri)
            if (c.punti == o.punti && c.grassetto == o.grassetto && c.corsivo == o.corsivo &&
                c.sottolineato == o.sottolineato && c.famiglia == o.carattere)
                return c;
        const QFont f = o.font();
        m_caratteri.push_back(Carattere{o.carattere, o.punti, o.grassetto, o.corsivo, o.sottolineato, f,
                                        MisuraRapida(QFontMetricsF(f, m_device))});
        return m_caratteri.back();
    }

private:
    QPaintDevice* m_device;
    std::deque<Carattere> m_caratteri; ///< a deque: a reference handed out stays valid
};

void testo(QPainter& p, const OggettoModello& o, const QRectF& r, const Scala& s, Caratteri& caratteri) {
    // Half a millimetre of padding on the left and right, in device pixels.
    const double margine = 0.5 * s.x();
    const QRectF interno = r.adjusted(margine, 0, -margine, 0);
    Caratteri::Carattere& carattere = caratteri.di(o);
    // If the cached measure says the text fits the inner width, the page's cached font is used;
    // otherwise carattereTesto may return a smaller one.
    const bool entra = carattere.misura.entra(o.testo, interno.width());
    const QFont font =
        entra ? carattere.font : DisegnatorePagina::carattereTesto(o, interno.width(), p.device());
    if (!(p.font() == font))
        p.setFont(font);
    p.setPen(o.colore);
    if (o.testo.isEmpty())
        return;
    const int flag = static_cast<int>(o.allineamento) | (o.aCapo ? Qt::TextWordWrap : Qt::TextSingleLine);
    // A text that surely stays inside its object needs no clipping.
    if (entra && carattere.misura.metriche().height() <= r.height()) {
        p.drawText(interno, flag, o.testo);
        return;
    }
    p.save();
    p.setClipRect(r);
    p.drawText(interno, flag, o.testo);
    p.restore();
}

void testoRicco(QPainter& p, const OggettoModello& o, const QRectF& r) {
    // A new document for each rich-text element. It is laid out against the painter's device so
    // sizes match the output, wrapped to the area width, and drawn with the origin moved to the
    // area's corner and clipped to the area.
    QTextDocument documento;
    documento.documentLayout()->setPaintDevice(p.device());
    documento.setDefaultFont(o.font());
    documento.setHtml(o.testo);
    documento.setTextWidth(r.width());
    p.save();
    p.translate(r.topLeft());
    p.setClipRect(QRectF(QPointF(0, 0), r.size()));
    documento.drawContents(&p);
    p.restore();
}

void casella(QPainter& p, const OggettoModello& o, const QRectF& r, const Scala& s) {
    // The box is a square as big as the shorter side, at the left edge and centred vertically. For
    // example, a 40×20 px area gives a 20 px square, and a non-empty text marks it with a cross
    // inset 4 px on each side.
    const double lato = qMin(r.width(), r.height());
    const QRectF q(r.x(), r.y() + (r.height() - lato) / 2, lato, lato);
    p.setPen(penna(o, s));
    p.setBrush(Qt::NoBrush);
    p.drawRect(q);
    if (!o.testo.isEmpty()) {
        const QRectF x = q.adjusted(lato * 0.2, lato * 0.2, -lato * 0.2, -lato * 0.2);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
    }
}

void codiceBarre(QPainter& p, const ElementoPagina& e, const QRectF& r) {
    const OggettoModello& o = e.oggetto;
    QRectF barre = r;
    if (o.mostraTesto) {
        const QFont f = o.font();
        const double altezzaTesto = QFontMetricsF(f, p.device()).height();
        // The text line takes one font height below the bars, but the bars keep at least half the
        // area: in 30 px with a 20 px font, the bars get 15 px.
        barre.setHeight(qMax(r.height() - altezzaTesto, r.height() / 2));
        p.setFont(f);
        p.setPen(o.colore);
        p.drawText(QRectF(r.x(), barre.bottom(), r.width(), r.bottom() - barre.bottom()), Qt::AlignCenter,
                   o.testo);
    }
    for (const QRectF& b : e.barre)
        p.fillRect(QRectF(barre.x() + b.x() * barre.width(), barre.y() + b.y() * barre.height(),
                          b.width() * barre.width(), b.height() * barre.height()),
                   o.colore);
}

void immagine(QPainter& p, const ElementoPagina& e, const QRectF& r) {
    if (e.immagine.isNull())
        return;
    QRectF destinazione = r;
    // With proporzioni the picture is scaled to fit inside the area with its aspect ratio kept,
    // anchored at the top-left corner rather than centred.
    if (e.oggetto.proporzioni) {
        const QSizeF dimensione = QSizeF(e.immagine.size()).scaled(r.size(), Qt::KeepAspectRatio);
        destinazione = QRectF(r.topLeft(), dimensione);
    }
    p.drawImage(destinazione, e.immagine);
}

} // namespace

void DisegnatorePagina::disegna(QPainter& p, const PaginaReport& pagina) {
    const Scala s(*p.device());
    Caratteri caratteri(p.device());
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const ElementoPagina& e : pagina.elementi) {
        const OggettoModello& o = e.oggetto;
        const QRectF r = s.rett(o.area);
        switch (o.tipo) {
        case OggettoModello::Tipo::Memo:
            bordi(p, o, r, s);
            testo(p, o, r, s, caratteri);
            break;
        case OggettoModello::Tipo::TestoRicco:
            bordi(p, o, r, s);
            testoRicco(p, o, r);
            break;
        case OggettoModello::Tipo::Immagine:
            // The picture is drawn before its borders so the frame stays visible over it.
            immagine(p, e, r);
            bordi(p, o, r, s);
            break;
        case OggettoModello::Tipo::Linea:
            p.setPen(penna(o, s));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case OggettoModello::Tipo::Rettangolo: {
            // A rectangle is drawn as a copy of the object with all four borders forced on, so
            // bordi does both the fill and the frame.
            OggettoModello cornice = o;
            cornice.bordi = OggettoModello::Tutti;
            bordi(p, cornice, r, s);
            break;
        }
        case OggettoModello::Tipo::Casella:
            casella(p, o, r, s);
            break;
        case OggettoModello::Tipo::CodiceBarre:
            codiceBarre(p, e, r);
            break;
        }
    }
}

// A one-line text too wide for its object is drawn smaller when the object
// asks to shrink: down to half its size, then cut as any other.
QFont DisegnatorePagina::carattereTesto(const OggettoModello& o, double larghezza, QPaintDevice* device) {
    QFont f = o.font();
    // An object not set to shrink, a wrapping text and an empty text all keep their own font.
    if (!o.riduci || o.aCapo || o.testo.isEmpty())
        return f;
    double serve = 0;
    const QFontMetricsF misura(f, device);
    for (const QString& riga : o.testo.split(QLatin1Char('\n')))
        serve = qMax(serve, misura.horizontalAdvance(riga));
    // The size becomes 92% of the ratio of available to needed width, but never below half. A 10
    // pt text needing 200 px in 150 px gets 10×0.75×0.92 = 6.9 pt; one needing 400 px in 100 px
    // gets 5 pt.
    if (serve > larghezza && serve > 0)
        f.setPointSizeF(o.punti * qMax(0.5, larghezza / serve * 0.92));
    return f;
}

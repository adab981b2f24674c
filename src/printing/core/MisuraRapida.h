#pragma once

#include <QFontMetricsF>
#include <QString>

#include <array>

/// Tells, without shaping it, whether a text surely fits one line of a
/// width: most of a list's texts are short names and numbers, and shaping
/// each of them twice (to lay the page out and to draw it) was most of the
/// cost of a long printout. Only Latin letters are judged, each by its own
/// advance with a margin for kerning; anything else is left to a full
/// measure.
class MisuraRapida {
public:
    explicit MisuraRapida(const QFontMetricsF& metriche);
    const QFontMetricsF& metriche() const { return m_metriche; }
    /// True when the text surely takes one line no wider than larghezza
    /// (device units); false when it may not, or contains a line break.
    bool entra(const QString& testo, double larghezza);

private:
    static constexpr int kLatini = 0x250;
    QFontMetricsF m_metriche;
    std::array<qreal, kLatini> m_larghezze;
};

#include "MisuraRapida.h"

namespace {
// Kerning may widen a few pairs a little; a text must fit with this to spare.
constexpr double kMargine = 1.05;
} // namespace

MisuraRapida::MisuraRapida(const QFontMetricsF& metriche) : m_metriche(metriche) {
    m_larghezze.fill(-1);
}

bool MisuraRapida::entra(const QString& testo, double larghezza) {
    double totale = 0;
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= kLatini)
            return false;
        qreal& l = m_larghezze[u];
        if (l < 0)
            l = m_metriche.horizontalAdvance(c);
        totale += l;
    }
    return totale * kMargine <= larghezza;
}

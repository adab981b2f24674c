/*
 * Writes the yearly report as an A4 PDF into a ScritturaCompleta file. ScriviPdf lists the charts
 * first, so the page total is known, then draws the cover and one page per chart through Pagine.
 * Pagine turns millimetres into device units, draws text and tables, and counts pages. A page's
 * footer is drawn just before moving to the next page and once more after the last, so every page
 * carries "Pagina n di totale".
 */
#include "RapportoStatistiche.h"

#include "GraficiStatistiche.h"
#include "ScritturaCompleta.h"

#include <QChart>
#include <QDate>
#include <QGraphicsScene>
#include <QPainter>
#include <QPdfWriter>

namespace RapportoStatistiche {

namespace {

// Page geometry in millimetres, turned into device units by the painter's scale.
constexpr double kMargine = 15;

class Pagine {
public:
    Pagine(QPdfWriter& pdf, QPainter& p, int totale) : m_pdf(pdf), m_p(p), m_totale(totale) {
        // Device dots per millimetre: at 300 dpi about 11.81, so an A4 page about 2480 dots wide
        // comes back as about 210 mm.
        m_mm = pdf.resolution() / 25.4;
        m_larghezza = pdf.width() / m_mm;
        m_altezza = pdf.height() / m_mm;
    }
    // Every position in this file is in millimetres from the paper's edge; mm() scales a rectangle
    // to device units.
    QRectF mm(double x, double y, double l, double a) const { return {x * m_mm, y * m_mm, l * m_mm, a * m_mm}; }
    double larghezza() const { return m_larghezza; }
    double altezza() const { return m_altezza; }

    void testo(const QRectF& area, const QString& testo, double punti, bool grassetto = false,
               Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignVCenter) {
        // A new font on each call, because size and weight change from one piece of text to the
        // next.
        QFont carattere(QStringLiteral("Liberation Sans"));
        carattere.setPointSizeF(punti);
        carattere.setBold(grassetto);
        m_p.setFont(carattere);
        m_p.drawText(area, allineamento | Qt::TextWordWrap, testo);
    }
    void piede() {
        // The footer sits 3 mm below the bottom margin line, from 285 to 291 mm on A4.
        testo(mm(kMargine, m_altezza - kMargine + 3, m_larghezza - 2 * kMargine, 6),
              QStringLiteral("Pagina %1 di %2").arg(m_numero).arg(m_totale), 9, false, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Closes the current page with its footer before asking for a new one; false when the writer
    // cannot start it.
    bool nuova() {
        piede();
        ++m_numero;
        return m_pdf.newPage();
    }
    // A small table of numbers: the first column wide, the others alike.
    double tabella(double y, const GraficiStatistiche::Tabella& t) {
        const double utile = m_larghezza - 2 * kMargine;
        const int colonne = int(t.intestazione.size());
        // Wide tables get a narrower first column and the rest share what is left of 180 mm: the
        // 14-column monthly table gets 24 mm, then 12 mm per column, and the two-column cover
        // table gets 40 and 140 mm. Above 8 columns the font drops to 7 points.
        const double prima = colonne > 6 ? 24 : 40;
        const double altre = colonne > 1 ? (utile - prima) / (colonne - 1) : utile;
        const double riga = 6;
        // Draws one row at y and moves the captured y down 6 mm; a missing cell prints empty.
        // Every row goes on the current page, with no page break here.
        const auto scriviRiga = [&](const QStringList& celle, bool intestazione) {
            double x = kMargine;
            for (int c = 0; c < colonne; ++c) {
                const double l = c == 0 ? prima : altre;
                m_p.drawRect(mm(x, y, l, riga));
                testo(mm(x + 1, y, l - 2, riga), celle.value(c), colonne > 8 ? 7 : 9, intestazione,
                      (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
                x += l;
            }
            y += riga;
        };
        scriviRiga(t.intestazione, true);
        for (const QStringList& celle : t.righe)
            scriviRiga(celle, false);
        // The y just below the last row drawn.
        return y;
    }

private:
    QPdfWriter& m_pdf;
    QPainter& m_p;
    int m_totale;
    int m_numero = 1;
    double m_mm = 1;
    double m_larghezza = 210;
    double m_altezza = 297;
};

void copertina(Pagine& pagine, const StatisticheAnno::Riepilogo& r, const Intestazione& intestazione) {
    const double l = pagine.larghezza() - 2 * kMargine;
    pagine.testo(pagine.mm(kMargine, 50, l, 14), intestazione.sezione, 20, true, Qt::AlignHCenter | Qt::AlignVCenter);
    pagine.testo(pagine.mm(kMargine, 70, l, 16), QStringLiteral("Statistiche dell'anno %1").arg(r.criteri.anno), 26,
                 true, Qt::AlignHCenter | Qt::AlignVCenter);
    if (!intestazione.gruppo.isEmpty())
        pagine.testo(pagine.mm(kMargine, 90, l, 10), QStringLiteral("Gruppo: %1").arg(intestazione.gruppo), 14, false,
                     Qt::AlignHCenter | Qt::AlignVCenter);
    const StatisticheAnno::Andamento& a = r.anno;
    // Two columns, the second header left empty, so the cover reuses tabella's layout.
    GraficiStatistiche::Tabella cifre{{QStringLiteral("Cifre dell'anno"), QStringLiteral("")}, {}};
    cifre.righe << QStringList{QStringLiteral("Donatori attivi"), QString::number(a.attivi)}
                << QStringList{QStringLiteral("Nuovi donatori"), QString::number(a.nuovi)}
                << QStringList{QStringLiteral("Donatori persi"), QString::number(a.persi)}
                << QStringList{QStringLiteral("Donatori rientrati"), QString::number(a.rientrati)}
                << QStringList{QStringLiteral("Donazioni"), QString::number(a.donazioni)}
                << QStringList{QStringLiteral("Indice di donazione"), QLocale(QLocale::Italian).toString(a.indice(), 'f', 2)}
                << QStringList{QStringLiteral("Candidati"), QString::number(r.candidati)}
                << QStringList{QStringLiteral("Sospensioni nell'anno"), QString::number(r.sospensioni)};
    // Nine rows of 6 mm from 120 mm end at 174 mm, above the print date 40 mm from the bottom.
    pagine.tabella(120, cifre);
    pagine.testo(pagine.mm(kMargine, pagine.altezza() - 40, l, 8),
                 QStringLiteral("Stampato il %1").arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))), 10,
                 false, Qt::AlignHCenter | Qt::AlignVCenter);
}

void pagina(Pagine& pagine, QPainter& p, const StatisticheAnno::Riepilogo& r, int posizione,
            const GraficiStatistiche::Grafico& grafico) {
    const double l = pagine.larghezza() - 2 * kMargine;
    pagine.testo(pagine.mm(kMargine, kMargine, l, 10), grafico.titolo, 16, true);
    // The chart is drawn on a scene of its own and scaled onto the page.
    QGraphicsScene scena;
    // The scene takes over the chart from Crea and deletes it when scena goes out of scope.
    QChart* disegno = GraficiStatistiche::Crea(r, posizione);
    scena.addItem(disegno);
    // 1000 by 620 keeps the 0.62 ratio of the target area, so the chart scales without distortion
    // to 180 by about 111.6 mm.
    disegno->resize(1000, 620);
    const QRectF area = pagine.mm(kMargine, kMargine + 14, l, l * 0.62);
    scena.render(&p, area, QRectF(0, 0, 1000, 620));
    // The table starts 4 mm below the chart's bottom edge.
    pagine.tabella(kMargine + 18 + l * 0.62, grafico.tabella);
}

} // namespace

bool ScriviPdf(const StatisticheAnno::Riepilogo& r, const Intestazione& intestazione, const QString& file, int* pagine,
               QString* errore) {
    ScritturaCompleta destinazione(file);
    if (!destinazione.apri()) {
        *errore = destinazione.errore();
        return false;
    }
    // Listed before anything is drawn, so the total of charts plus cover is known for every
    // footer.
    const QList<GraficiStatistiche::Grafico> grafici = GraficiStatistiche::Elenco(r);
    QPdfWriter pdf(&destinazione);
    pdf.setTitle(QStringLiteral("Statistiche %1").arg(r.criteri.anno));
    pdf.setCreator(QStringLiteral("Donatori"));
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // No printer margins: coordinates start at the paper's edge and kMargine provides the margins.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&pdf)) {
        *errore = QStringLiteral("Impossibile scrivere il file %1").arg(file);
        return false;
    }
    Pagine impaginate(pdf, p, int(grafici.size()) + 1);
    copertina(impaginate, r, intestazione);
    for (int i = 0; i < grafici.size(); ++i) {
        if (!impaginate.nuova()) {
            *errore = QStringLiteral("Impossibile scrivere il file %1").arg(file);
            return false;
        }
        pagina(impaginate, p, r, i, grafici.at(i));
    }
    // The last page gets its footer here, since nuova is not called after it.
    impaginate.piede();
    // The painter ends first, so the whole PDF is in the file before conferma.
    if (!p.end() || !destinazione.conferma()) {
        *errore = destinazione.errore().isEmpty() ? QStringLiteral("Impossibile scrivere il file %1").arg(file)
                                                  : destinazione.errore();
        return false;
    }
    *pagine = int(grafici.size()) + 1;
    return true;
}

} // namespace RapportoStatistiche

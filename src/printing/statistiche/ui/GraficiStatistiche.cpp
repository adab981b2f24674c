/*
 * Turns a computed Riepilogo into five charts and their number tables. Elenco builds the titles
 * and tables, and Crea builds the chart for one position; the two must keep the same order: 0
 * monthly donations, 1 age pyramid, 2 blood groups, 3 turnover, 4 donation index. Each chart
 * starts from nuovoGrafico and gets its series added before its axes, because a Qt Charts series
 * can attach only axes of a chart it already belongs to. Value axes reach the largest value shown
 * and never less than 1, so an empty or all-zero year still gets a readable scale.
 */
#include "GraficiStatistiche.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

namespace GraficiStatistiche {

namespace {

// Column headers of the monthly table only; the monthly chart labels its x axis with the numbers 1
// to 12 instead.
const QStringList kMesi{"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

// Two decimals with the Italian decimal comma, so an index of 2.5 reads "2,50".
QString numero(double valore) {
    return QLocale(QLocale::Italian).toString(valore, 'f', 2);
}

// Year labels in storico's order, so they line up with the values andamenti takes from the same
// list.
QStringList anni(const StatisticheAnno::Riepilogo& r) {
    QStringList elenco;
    for (const StatisticheAnno::Andamento& a : r.storico)
        elenco << QString::number(a.anno);
    return elenco;
}

// Whole numbers on the axis: small counts get a tick per unit.
void scalaIntera(QValueAxis* asse, int minimo, int massimo) {
    asse->setRange(minimo, massimo);
    asse->setLabelFormat(QStringLiteral("%d"));
    // A span of 10 or less gets a tick on every whole number: 0..4 gives 5 ticks. Wider spans let
    // Qt choose round steps, which may widen the range a little.
    const int ampiezza = massimo - minimo;
    if (ampiezza <= 10)
        asse->setTickCount(ampiezza + 1);
    else
        asse->applyNiceNumbers();
}

QChart* nuovoGrafico(const QString& titolo) {
    auto* grafico = new QChart;
    grafico->setTitle(titolo);
    // Without animation the chart is in its final state as soon as it is built, which the PDF
    // report needs because it renders the chart onto a page at once.
    grafico->setAnimationOptions(QChart::NoAnimation);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    // The title is two points larger than the theme's and bold.
    QFont carattere = grafico->titleFont();
    carattere.setPointSizeF(carattere.pointSizeF() + 2);
    carattere.setBold(true);
    grafico->setTitleFont(carattere);
    return grafico;
}

// The axes of a chart: categories along x (or y), values on the other.
void assi(QChart* grafico, QAbstractSeries* serie, const QStringList& categorie, bool orizzontale, double minimo,
          double massimo) {
    auto* categoria = new QBarCategoryAxis;
    categoria->append(categorie);
    auto* valori = new QValueAxis;
    // The limits are truncated to int, since the axis shows whole numbers only.
    scalaIntera(valori, int(minimo), int(massimo));
    // A horizontal series has its categories down the left side and its values along the bottom; a
    // vertical one the reverse.
    grafico->addAxis(categoria, orizzontale ? Qt::AlignLeft : Qt::AlignBottom);
    grafico->addAxis(valori, orizzontale ? Qt::AlignBottom : Qt::AlignLeft);
    serie->attachAxis(categoria);
    serie->attachAxis(valori);
}

int massimoDi(const QList<int>& valori) {
    // Starting at 1 rather than 0 keeps the axis at least 0..1 for an empty or all-zero list.
    int massimo = 1;
    for (int v : valori)
        massimo = qMax(massimo, v);
    return massimo;
}

QChart* perMese(const StatisticheAnno::Riepilogo& r) {
    QChart* grafico = nuovoGrafico(QStringLiteral("Donazioni per mese, %1 e %2").arg(r.criteri.anno).arg(r.criteri.anno - 1));
    // Types of either year, each once, so a type missing in one year still gets both of its lines.
    QStringList tipi = r.perMese.keys() + r.perMesePrecedente.keys();
    tipi.removeDuplicates();
    int massimo = 1;
    auto* asseX = new QValueAxis;
    asseX->setRange(1, 12);
    asseX->setTickCount(12);
    asseX->setLabelFormat(QStringLiteral("%d"));
    asseX->setTitleText(QStringLiteral("Mese"));
    auto* asseY = new QValueAxis;
    asseY->setLabelFormat(QStringLiteral("%d"));
    grafico->addAxis(asseX, Qt::AlignBottom);
    grafico->addAxis(asseY, Qt::AlignLeft);
    for (const QString& tipo : std::as_const(tipi)) {
        // Last year in the same colour as this year, dashed.
        QColor colore;
        // The current year comes first: its pen colour, given by the theme when the series is
        // added, is kept in colore for the dashed line of the year before.
        for (bool precedente : {false, true}) {
            // A type absent from that year's map is drawn as twelve zeros.
            const QList<int> mesi = (precedente ? r.perMesePrecedente : r.perMese).value(tipo, QList<int>(12));
            auto* linea = new QLineSeries;
            linea->setName(QStringLiteral("%1 %2").arg(tipo).arg(r.criteri.anno - (precedente ? 1 : 0)));
            for (int mese = 0; mese < 12; ++mese)
                linea->append(mese + 1, mesi.value(mese));
            massimo = qMax(massimo, massimoDi(mesi));
            grafico->addSeries(linea);
            linea->attachAxis(asseX);
            linea->attachAxis(asseY);
            QPen penna = linea->pen();
            if (precedente) {
                penna.setColor(colore);
                penna.setStyle(Qt::DashLine);
            } else {
                penna.setWidthF(penna.widthF() * 1.5);
                colore = penna.color();
            }
            linea->setPen(penna);
        }
    }
    // The value axis is scaled only here, after every line of both years has raised massimo.
    scalaIntera(asseY, 0, massimo);
    return grafico;
}

QChart* piramide(const StatisticheAnno::Riepilogo& r) {
    QChart* grafico = nuovoGrafico(QStringLiteral("Donatori attivi per età e sesso al 31/12/%1").arg(r.criteri.anno));
    auto* uomini = new QBarSet(QStringLiteral("Uomini"));
    auto* donne = new QBarSet(QStringLiteral("Donne"));
    QStringList fasce;
    int massimo = 1;
    for (auto it = r.piramide.cbegin(); it != r.piramide.cend(); ++it) {
        // A band is labelled with its first age and the four after it: key 20 gives "20-24". QMap
        // walks its keys in ascending order, so bands run from the youngest.
        fasce << QStringLiteral("%1-%2").arg(it.key()).arg(it.key() + 4);
        // Men to the left of the axis, women to the right.
        *uomini << -it->first;
        *donne << it->second;
        massimo = qMax(massimo, qMax(it->first, it->second));
    }
    auto* serie = new QHorizontalBarSeries;
    serie->append(uomini);
    serie->append(donne);
    serie->setBarWidth(0.9);
    grafico->addSeries(serie);
    // Men's counts are stored negative so their bars grow to the left; the axis is symmetric, e.g.
    // 30 men and 25 women in the largest band give -30..30.
    assi(grafico, serie, fasce, true, -massimo, massimo);
    return grafico;
}

QChart* barre(const QString& titolo, const QStringList& categorie, const QList<QPair<QString, QList<int>>>& insiemi) {
    QChart* grafico = nuovoGrafico(titolo);
    auto* serie = new QBarSeries;
    int massimo = 1;
    for (const auto& [nome, valori] : insiemi) {
        auto* insieme = new QBarSet(nome);
        for (int v : valori)
            *insieme << v;
        serie->append(insieme);
        massimo = qMax(massimo, massimoDi(valori));
    }
    grafico->addSeries(serie);
    assi(grafico, serie, categorie, false, 0, massimo);
    // With a single set the legend would only repeat the title, so it is hidden.
    if (insiemi.size() == 1)
        grafico->legend()->hide();
    return grafico;
}

QChart* indice(const StatisticheAnno::Riepilogo& r) {
    QChart* grafico = nuovoGrafico(QStringLiteral("Indice di donazione negli ultimi dieci anni"));
    auto* linea = new QLineSeries;
    linea->setName(QStringLiteral("Donazioni per donatore attivo"));
    double massimo = 1;
    for (const StatisticheAnno::Andamento& a : r.storico) {
        linea->append(a.anno, a.indice());
        massimo = qMax(massimo, a.indice());
    }
    grafico->addSeries(linea);
    auto* asseX = new QValueAxis;
    // The x axis spans the ten years ending at the chosen one, whatever storico holds; the y axis
    // ends 10% above the highest index, and at least at 1.1.
    asseX->setRange(r.criteri.anno - 9, r.criteri.anno);
    asseX->setTickCount(10);
    asseX->setLabelFormat(QStringLiteral("%d"));
    auto* asseY = new QValueAxis;
    asseY->setRange(0, massimo * 1.1);
    asseY->setLabelFormat(QStringLiteral("%.1f"));
    grafico->addAxis(asseX, Qt::AlignBottom);
    grafico->addAxis(asseY, Qt::AlignLeft);
    linea->attachAxis(asseX);
    linea->attachAxis(asseY);
    grafico->legend()->hide();
    return grafico;
}

QList<QPair<QString, QList<int>>> andamenti(const StatisticheAnno::Riepilogo& r) {
    QList<int> nuovi, persi, rientrati;
    for (const StatisticheAnno::Andamento& a : r.storico) {
        nuovi << a.nuovi;
        persi << a.persi;
        rientrati << a.rientrati;
    }
    // Three sets, each with one value per storico year in the same order as anni(), so bars fall
    // under the right year.
    return {{QStringLiteral("Nuovi"), nuovi}, {QStringLiteral("Persi"), persi}, {QStringLiteral("Rientrati"), rientrati}};
}

} // namespace

QList<Grafico> Elenco(const StatisticheAnno::Riepilogo& r) {
    QList<Grafico> grafici;
    const int anno = r.criteri.anno;

    Grafico mesi{QStringLiteral("Donazioni per mese"), {{QStringLiteral("Tipo, anno")}, {}}};
    // The header has "Tipo, anno", the twelve months and "Totale": 14 columns in all.
    mesi.tabella.intestazione << kMesi << QStringLiteral("Totale");
    // Rows of the chosen year come first, then those of the year before; each is labelled with
    // type and year and ends with the sum of its twelve counts.
    for (auto [mappa, a] : {std::pair{&r.perMese, anno}, std::pair{&r.perMesePrecedente, anno - 1}}) {
        for (auto it = mappa->cbegin(); it != mappa->cend(); ++it) {
            QStringList riga{QStringLiteral("%1 %2").arg(it.key()).arg(a)};
            int totale = 0;
            for (int n : it.value()) {
                riga << QString::number(n);
                totale += n;
            }
            mesi.tabella.righe << (riga << QString::number(totale));
        }
    }
    grafici << mesi;

    Grafico eta{QStringLiteral("Età e sesso"), {{QStringLiteral("Età"), QStringLiteral("Uomini"), QStringLiteral("Donne")}, {}}};
    for (auto it = r.piramide.cbegin(); it != r.piramide.cend(); ++it)
        eta.tabella.righe << QStringList{QStringLiteral("%1-%2").arg(it.key()).arg(it.key() + 4),
                                         QString::number(it->first), QString::number(it->second)};
    grafici << eta;

    Grafico gruppi{QStringLiteral("Gruppi sanguigni"), {{QStringLiteral("Gruppo"), QStringLiteral("Attivi")}, {}}};
    for (auto it = r.gruppiSanguigni.cbegin(); it != r.gruppiSanguigni.cend(); ++it)
        gruppi.tabella.righe << QStringList{it.key(), QString::number(it.value())};
    grafici << gruppi;

    Grafico ricambio{QStringLiteral("Nuovi, persi e rientrati"),
                     {{QStringLiteral("Anno"), QStringLiteral("Attivi"), QStringLiteral("Nuovi"), QStringLiteral("Persi"),
                       QStringLiteral("Rientrati")},
                      {}}};
    Grafico indici{QStringLiteral("Indice di donazione"),
                   {{QStringLiteral("Anno"), QStringLiteral("Donazioni"), QStringLiteral("Attivi"), QStringLiteral("Indice")}, {}}};
    // Both ten-year tables are filled in the same pass over storico, oldest year first.
    for (const StatisticheAnno::Andamento& a : r.storico) {
        ricambio.tabella.righe << QStringList{QString::number(a.anno), QString::number(a.attivi), QString::number(a.nuovi),
                                              QString::number(a.persi), QString::number(a.rientrati)};
        indici.tabella.righe << QStringList{QString::number(a.anno), QString::number(a.donazioni),
                                            QString::number(a.attivi), numero(a.indice())};
    }
    grafici << ricambio << indici;
    return grafici;
}

// Any position other than 0 to 3 gives the index chart; the QChart returned belongs to the caller.
QChart* Crea(const StatisticheAnno::Riepilogo& r, int posizione) {
    switch (posizione) {
    case 0:
        return perMese(r);
    case 1:
        return piramide(r);
    case 2:
        return barre(QStringLiteral("Donatori attivi per gruppo sanguigno, %1").arg(r.criteri.anno),
                     r.gruppiSanguigni.keys(), {{QStringLiteral("Attivi"), r.gruppiSanguigni.values()}});
    case 3:
        return barre(QStringLiteral("Nuovi, persi e rientrati negli ultimi dieci anni"), anni(r), andamenti(r));
    default:
        return indice(r);
    }
}

} // namespace GraficiStatistiche

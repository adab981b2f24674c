/*
 * Statistics screen: the chosen year and group select a Riepilogo computed by
 * StatisticheAnno::Calcola, shown as a line of figures and one tab per chart, each tab a splitter
 * with the chart view on the left and its table on the right. Every change of year or group calls
 * aggiorna, which replaces m_riepilogo and rebuilds all the tabs. The buttons act on that state:
 * copying and saving take the chart of the current tab, and the PDF report is written from
 * m_riepilogo, that is from the last computation that succeeded.
 */
#include "TfrStatistiche.h"

#include "Accesso.h"
#include "EseguiDialogo.h"
#include "GraficiStatistiche.h"
#include "Messaggio.h"
#include "RapportoStatistiche.h"
#include "ScritturaCompleta.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kTitolo = QStringLiteral("Statistiche");

// A read-only grid sized by header and rows; a row shorter than the header leaves its last cells
// empty. The first column aligns left, the numbers right.
QTableWidget* tabella(const GraficiStatistiche::Tabella& t) {
    auto* griglia = new QTableWidget(int(t.righe.size()), int(t.intestazione.size()));
    griglia->setHorizontalHeaderLabels(t.intestazione);
    griglia->verticalHeader()->hide();
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < t.righe.size(); ++r)
        for (int c = 0; c < t.intestazione.size(); ++c) {
            auto* cella = new QTableWidgetItem(t.righe.at(r).value(c));
            cella->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            griglia->setItem(r, c, cella);
        }
    griglia->resizeColumnsToContents();
    return griglia;
}

} // namespace

TfrStatistiche::TfrStatistiche(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("frStatistiche"));
    setWindowTitle(kTitolo);
    seAnno = new QSpinBox;
    seAnno->setObjectName(QStringLiteral("seAnno"));
    seAnno->setRange(1900, 9999);
    // The year and the combo's items are set before the signals are connected: the first addItem
    // changes the current index, and a recompute then would reach lbCifre and pcGrafici before
    // they exist.
    seAnno->setValue(QDate::currentDate().year());
    cbGruppo = new QComboBox;
    cbGruppo->setObjectName(QStringLiteral("cbGruppo"));
    // Data 0 means the whole section, as in Criteri::gruppo; groups with id 0 are skipped below so
    // that choice appears only once.
    cbGruppo->addItem(QStringLiteral("Tutta la sezione"), 0);
    const Accesso::SezioneLogin sezione = Accesso::LeggiSezione(db);
    m_sezione = sezione.nome;
    for (const Accesso::GruppoSezione& gruppo : sezione.gruppi)
        if (gruppo.id != 0)
            cbGruppo->addItem(gruppo.nome, gruppo.id);
    lbCifre = new QLabel;
    lbCifre->setObjectName(QStringLiteral("lbCifre"));
    lbCifre->setWordWrap(true);
    pcGrafici = new QTabWidget;
    btCopia = new QPushButton(QStringLiteral("Copia grafico"));
    btSalva = new QPushButton(QStringLiteral("Salva grafico..."));
    btStampa = new QPushButton(QStringLiteral("Stampa..."));
    connect(seAnno, &QSpinBox::valueChanged, this, &TfrStatistiche::aggiorna);
    connect(cbGruppo, &QComboBox::currentIndexChanged, this, &TfrStatistiche::aggiorna);
    connect(btCopia, &QPushButton::clicked, this, &TfrStatistiche::copia);
    connect(btSalva, &QPushButton::clicked, this, &TfrStatistiche::salvaConDialogo);
    connect(btStampa, &QPushButton::clicked, this, &TfrStatistiche::stampaConDialogo);

    auto* scelte = new QHBoxLayout;
    scelte->addWidget(new QLabel(QStringLiteral("Anno :")));
    scelte->addWidget(seAnno);
    scelte->addSpacing(16);
    scelte->addWidget(new QLabel(QStringLiteral("Gruppo :")));
    scelte->addWidget(cbGruppo, 1);
    scelte->addStretch();
    scelte->addWidget(btCopia);
    scelte->addWidget(btSalva);
    scelte->addWidget(btStampa);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(scelte);
    layout->addWidget(lbCifre);
    layout->addWidget(pcGrafici, 1);
    resize(1180, 700);
    // The first computation, made once every widget it fills exists.
    aggiorna();
}

bool TfrStatistiche::aggiorna() {
    QString errore;
    StatisticheAnno::Riepilogo nuovo;
    // On failure only the message is shown; m_riepilogo and the tabs keep the previous figures.
    if (!StatisticheAnno::Calcola(m_db, {seAnno->value(), cbGruppo->currentData().toInt()}, &nuovo, &errore)) {
        Messaggio(QStringLiteral("Statistiche non calcolate: %1").arg(errore), kTitolo, Pulsanti::Ok, Icona::Errore);
        return false;
    }
    m_riepilogo = nuovo;
    const StatisticheAnno::Andamento& a = m_riepilogo.anno;
    lbCifre->setText(QStringLiteral("<b>%1</b>: attivi %2 · nuovi %3 · persi %4 · rientrati %5 · donazioni %6 · "
                                    "indice di donazione %7 · candidati %8 · sospensioni %9")
                         .arg(a.anno)
                         .arg(a.attivi)
                         .arg(a.nuovi)
                         .arg(a.persi)
                         .arg(a.rientrati)
                         .arg(a.donazioni)
                         .arg(QLocale(QLocale::Italian).toString(a.indice(), 'f', 2))
                         .arg(m_riepilogo.candidati)
                         .arg(m_riepilogo.sospensioni));
    // The open tab is remembered so the operator stays on the same chart: on the third tab, index
    // 2, the rebuilt set opens on index 2 again. Before any tab exists the index is -1, taken as
    // 0.
    const int scelta = qMax(0, pcGrafici->currentIndex());
    while (pcGrafici->count() > 0) {
        QWidget* pagina = pcGrafici->widget(0);
        // removeTab does not delete the page widget, hence the explicit delete.
        pcGrafici->removeTab(0);
        delete pagina;
    }
    const QList<GraficiStatistiche::Grafico> grafici = GraficiStatistiche::Elenco(m_riepilogo);
    for (int i = 0; i < grafici.size(); ++i) {
        // The view takes ownership of the chart built by Crea.
        auto* vista = new QChartView(GraficiStatistiche::Crea(m_riepilogo, i));
        vista->setRenderHint(QPainter::Antialiasing);
        vista->setMinimumWidth(420);
        auto* divisore = new QSplitter;
        divisore->addWidget(vista);
        divisore->addWidget(tabella(grafici.at(i).tabella));
        divisore->setStretchFactor(0, 3);
        divisore->setStretchFactor(1, 2);
        divisore->setSizes({720, 480});
        pcGrafici->addTab(divisore, grafici.at(i).titolo);
    }
    // Clamped to the last tab; with no tabs it becomes -1.
    pcGrafici->setCurrentIndex(qMin(scelta, pcGrafici->count() - 1));
    return true;
}

QChartView* TfrStatistiche::vistaCorrente() const {
    auto* divisore = qobject_cast<QSplitter*>(pcGrafici->currentWidget());
    // Relies on the layout built in aggiorna, where the chart view is the splitter's first widget;
    // null when no tab exists.
    return divisore ? qobject_cast<QChartView*>(divisore->widget(0)) : nullptr;
}

void TfrStatistiche::copia() {
    if (QChartView* vista = vistaCorrente())
        QApplication::clipboard()->setPixmap(vista->grab());
}

bool TfrStatistiche::salvaGrafico(const QString& percorso, QString* errore) const {
    QChartView* vista = vistaCorrente();
    if (!vista) {
        *errore = QStringLiteral("Nessun grafico da salvare.");
        return false;
    }
    ScritturaCompleta file(percorso);
    if (!file.apri()) {
        *errore = file.errore();
        return false;
    }
    // Only a name ending in .svg, in any case, gives SVG; any other name, even "grafico.jpg", is
    // written as PNG.
    if (percorso.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        // The SVG takes the view's pixel size and rectangle as its size and view box.
        svg.setSize(vista->size());
        svg.setViewBox(vista->rect());
        svg.setTitle(pcGrafici->tabText(pcGrafici->currentIndex()));
        // The painter lives only inside this block, so the SVG is finished before conferma below.
        QPainter p(&svg);
        vista->render(&p);
    } else {
        vista->grab().save(&file, "PNG");
    }
    if (!file.conferma()) {
        *errore = file.errore();
        return false;
    }
    return true;
}

bool TfrStatistiche::stampaPdf(const QString& percorso, QString* errore) const {
    int pagine = 0;
    // The group name goes on the cover only when a group is chosen, since index 0 is the whole
    // section; the page count is not used.
    return RapportoStatistiche::ScriviPdf(m_riepilogo, {m_sezione, cbGruppo->currentIndex() > 0 ? cbGruppo->currentText() : QString()},
                                          percorso, &pagine, errore);
}

// The file chosen in a save dialog; empty when the operator gave up.
QString TfrStatistiche::fileDaSalvare(const QString& titolo, const QString& proposto, const QString& filtro,
                                      const QString& estensione) {
    QFileDialog dialogo(this, titolo, proposto, filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // The default suffix is added when the name is typed without one.
    dialogo.setDefaultSuffix(estensione);
    if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

void TfrStatistiche::salvaConDialogo() {
    const QString file = fileDaSalvare(QStringLiteral("Salva grafico"), QString(),
                                       QStringLiteral("Immagine PNG (*.png);;Disegno SVG (*.svg)"), QStringLiteral("png"));
    QString errore;
    // An empty name means the dialog was cancelled, and nothing is written.
    if (!file.isEmpty() && !salvaGrafico(file, &errore))
        Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
}

void TfrStatistiche::stampaConDialogo() {
    // The proposed name carries the year shown in the spin box.
    const QString file = fileDaSalvare(QStringLiteral("Rapporto statistico in PDF"),
                                       QStringLiteral("Statistiche_%1.pdf").arg(seAnno->value()),
                                       QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    QString errore;
    if (!file.isEmpty() && !stampaPdf(file, &errore))
        Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
}

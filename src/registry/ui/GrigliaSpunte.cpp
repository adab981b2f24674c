#include "GrigliaSpunte.h"

#include <QHeaderView>

GrigliaSpunte::GrigliaSpunte(const QStringList& titoli, QWidget* parent)
    : QTableWidget(0, titoli.size(), parent), m_conData(titoli.size() > 2) {
    setHorizontalHeaderLabels(titoli);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTableWidget::itemChanged, this, &GrigliaSpunte::spuntaCambiata);
}

void GrigliaSpunte::carica(const QList<Riga>& righe) {
    m_caricando = true;
    m_righe = righe;
    setRowCount(int(righe.size()));
    for (int i = 0; i < righe.size(); ++i) {
        auto* testo = new QTableWidgetItem(righe.at(i).testo);
        testo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(i, 0, testo);
        auto* spunta = new QTableWidgetItem;
        spunta->setCheckState(righe.at(i).spuntata ? Qt::Checked : Qt::Unchecked);
        setItem(i, 1, spunta);
        if (m_conData) {
            auto* data = new QTableWidgetItem(righe.at(i).data.toString(QStringLiteral("dd/MM/yyyy")));
            data->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(i, 2, data);
        }
    }
    impostaModificabile(m_modificabile);
    m_caricando = false;
}

void GrigliaSpunte::impostaModificabile(bool modificabile) {
    m_modificabile = modificabile;
    const bool prima = m_caricando;
    m_caricando = true;
    for (int i = 0; i < rowCount(); ++i) {
        if (QTableWidgetItem* spunta = item(i, 1))
            spunta->setFlags(modificabile ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
                                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    m_caricando = prima;
}

QList<GrigliaSpunte::Riga> GrigliaSpunte::cambiate() const {
    QList<Riga> elenco;
    for (int i = 0; i < rowCount() && i < m_righe.size(); ++i) {
        Riga riga = m_righe.at(i);
        const bool spuntata = item(i, 1)->checkState() == Qt::Checked;
        const QDate data =
            m_conData ? QDate::fromString(item(i, 2)->text(), QStringLiteral("dd/MM/yyyy")) : QDate();
        if (spuntata == riga.spuntata && data == riga.data)
            continue;
        riga.spuntata = spuntata;
        riga.data = data;
        elenco << riga;
    }
    return elenco;
}

void GrigliaSpunte::titoliAttenuati(bool attenuati) {
    for (int i = 0; i < columnCount(); ++i) {
        if (QTableWidgetItem* titolo = horizontalHeaderItem(i))
            titolo->setForeground(attenuati ? QBrush(QColor(128, 128, 128))
                                            : QBrush(palette().color(QPalette::WindowText)));
    }
}

// Ticking an award dates it today; clearing it empties the date.
void GrigliaSpunte::spuntaCambiata(QTableWidgetItem* cella) {
    if (m_caricando || !m_conData || cella->column() != 1)
        return;
    m_caricando = true;
    item(cella->row(), 2)
        ->setText(cella->checkState() == Qt::Checked
                      ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                      : QString());
    m_caricando = false;
}

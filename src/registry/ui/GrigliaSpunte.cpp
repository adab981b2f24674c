/*
 * Shows rows of text with a tick and, when a third title is given, a date, and reports back only
 * what the operator changed. carica fills the grid and keeps the loaded rows in m_righe,
 * impostaModificabile opens or closes the tick and date cells, spuntaCambiata reacts to each edit
 * and keeps tick and date in step, and cambiate compares the cells with m_righe for the save.
 * m_caricando is set around every change the code makes itself, so the itemChanged handler ignores
 * those changes.
 */
#include "GrigliaSpunte.h"

#include "CampoData.h"
#include "Messaggio.h"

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
            data->setData(Qt::UserRole, data->text());
            data->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(i, 2, data);
        }
    }
    // New items carry default flags, so the current mode is applied again to every row.
    impostaModificabile(m_modificabile);
    m_caricando = false;
}

void GrigliaSpunte::impostaModificabile(bool modificabile) {
    m_modificabile = modificabile;
    // The previous value is restored rather than cleared, so a call from carica leaves the guard
    // on until carica ends.
    const bool prima = m_caricando;
    m_caricando = true;
    for (int i = 0; i < rowCount(); ++i) {
        if (QTableWidgetItem* spunta = item(i, 1))
            spunta->setFlags(modificabile ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
                                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (QTableWidgetItem* data = m_conData ? item(i, 2) : nullptr)
            data->setFlags(modificabile ? Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable
                                        : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    // Ticks toggle through ItemIsUserCheckable without any edit trigger; the triggers serve only
    // the date column, and column 0 never gets an editable flag.
    setEditTriggers(modificabile && m_conData
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    m_caricando = prima;
}

QList<GrigliaSpunte::Riga> GrigliaSpunte::cambiate() const {
    QList<Riga> elenco;
    for (int i = 0; i < rowCount() && i < m_righe.size(); ++i) {
        Riga riga = m_righe.at(i);
        // A row counts as changed when its tick or its date differs from the loaded row; the copy
        // returned keeps its key and text and carries the new tick and date.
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

// Ticking an award dates it today; clearing it empties the date. A date
// typed by hand is kept as dd/mm/yyyy and ticks the award: a hand-over date
// means it was handed over, and the save stores what the grid shows. One
// that is no date is refused.
void GrigliaSpunte::spuntaCambiata(QTableWidgetItem* cella) {
    if (m_caricando)
        return;
    if (!m_conData) {
        emit cambiata();
        return;
    }
    m_caricando = true;
    // The last date accepted is kept beside the text, to go back to.
    const auto data = [](QTableWidgetItem* casella, const QDate& giorno) {
        const QString testo = giorno.isValid() ? giorno.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        casella->setText(testo);
        casella->setData(Qt::UserRole, testo);
    };
    if (cella->column() == 1) {
        // Ticking dates the row today and clearing empties its date; m_caricando keeps this change
        // from coming back into the handler.
        data(item(cella->row(), 2), cella->checkState() == Qt::Checked ? QDate::currentDate() : QDate());
    } else if (cella->column() == 2) {
        // Parsing through CampoData accepts both dd/MM/yyyy and d/M/yyyy, so "5/3/2024" is written
        // back as "05/03/2024".
        CampoData lettura;
        lettura.setText(cella->text());
        const QDate giorno = lettura.data().toDate();
        // Emptying a date clears the text but leaves the tick as it was.
        if (giorno.isValid() || cella->text().trimmed().isEmpty()) {
            data(cella, giorno);
            if (giorno.isValid())
                item(cella->row(), 1)->setCheckState(Qt::Checked);
        } else {
            // The refused text is replaced by the last accepted one before the message is shown.
            cella->setText(cella->data(Qt::UserRole).toString());
            Messaggio(QStringLiteral("Data non valida: scrivere la data come gg/mm/aaaa."),
                      window()->windowTitle(), Pulsanti::Ok, Icona::Errore);
        }
    }
    m_caricando = false;
    // Also emitted after a refused date, once the cell is back to its old text.
    emit cambiata();
}

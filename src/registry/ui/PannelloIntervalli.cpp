/*
 * Shows a donor's minimum intervals between donation types in a four-column grid and writes each
 * change straight back through IntervalliDonatore. mostra stores the card and the two permissions,
 * then ricarica rebuilds the grid from the database; every action (an edited cell, Personalizza,
 * Default) ends with ricarica, so the grid and the button's text show what was last read. The
 * button's text, set by ricarica, is what personalizzaClick uses to choose between copying the
 * general rows and dropping the donor's own.
 */
#include "PannelloIntervalli.h"

#include "IntervalliDonatore.h"
#include "Messaggio.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

PannelloIntervalli::PannelloIntervalli(QSqlDatabase db, const QString& titolo, QWidget* parent)
    : QWidget(parent), m_db(db), m_titolo(titolo) {
    setObjectName(QStringLiteral("pnIntervalli"));
    auto* layout = new QVBoxLayout(this);
    grdIntervalli = new QTableWidget(0, 4);
    grdIntervalli->setObjectName(QStringLiteral("grdIntervalli"));
    grdIntervalli->setHorizontalHeaderLabels(
        {QStringLiteral("Donazione\nPrecedente"), QStringLiteral("Donazione\nSuccessiva"),
         QStringLiteral("Giorni\nIntervallo"), QStringLiteral("Diff.\nDonne")});
    grdIntervalli->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdIntervalli->verticalHeader()->hide();
    // This signal also fires for changes the code makes itself; ricarica blocks it while it fills
    // the grid.
    connect(grdIntervalli, &QTableWidget::cellChanged, this, &PannelloIntervalli::intervalloCambiato);
    layout->addWidget(grdIntervalli);
    auto* riga = new QHBoxLayout;
    auto* nota = new QLabel(
        QStringLiteral("Per creare un nuovo Intervallo utilizzare il menù \"Tabelle/Intervallo Donazioni\""));
    nota->setWordWrap(true);
    riga->addWidget(nota, 1);
    btPersonalizza = new QPushButton(QStringLiteral("Personalizza"));
    btPersonalizza->setObjectName(QStringLiteral("btPersonalizza"));
    connect(btPersonalizza, &QPushButton::clicked, this, &PannelloIntervalli::personalizzaClick);
    riga->addWidget(btPersonalizza);
    layout->addLayout(riga);
}

void PannelloIntervalli::mostra(int tessera, bool inModifica, bool personalizzabile) {
    m_tessera = tessera;
    m_inModifica = inModifica;
    m_personalizzabile = personalizzabile;
    ricarica();
}

// The donor's own rows in white, editable while he is edited; the general
// ones in light yellow, never editable here.
void PannelloIntervalli::ricarica() {
    // Without the blocker each setItem would reach intervalloCambiato, which itself calls
    // ricarica.
    const QSignalBlocker blocco(grdIntervalli);
    const QList<IntervalloDonatore> elenco = IntervalliDonatore::Elenco(m_db, m_tessera);
    // The first row's personale flag decides for the whole list; an empty list counts as general.
    const bool propri = !elenco.isEmpty() && elenco.first().personale;
    const bool modificabili = propri && m_inModifica;
    grdIntervalli->setRowCount(int(elenco.size()));
    for (int r = 0; r < elenco.size(); ++r) {
        const IntervalloDonatore& i = elenco.at(r);
        const QStringList celle{i.descrizionePrecedente, i.descrizioneSuccessiva, QString::number(i.giorni),
                                QString::number(i.diffDonne)};
        for (int c = 0; c < celle.size(); ++c) {
            auto* cella = new QTableWidgetItem(celle.at(c));
            cella->setBackground(propri ? QColor(Qt::white) : QColor(255, 255, 128));
            cella->setForeground(QColor(Qt::black));
            Qt::ItemFlags flag = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Only the days and the women's difference can be typed; the two type descriptions
            // stay fixed.
            if (modificabili && c >= 2)
                flag |= Qt::ItemIsEditable;
            cella->setFlags(flag);
            // Every cell carries the pair of type codes, the key intervalloCambiato needs, which
            // it reads from column 0.
            cella->setData(Qt::UserRole, QStringList{i.precedente, i.successiva});
            grdIntervalli->setItem(r, c, cella);
        }
    }
    btPersonalizza->setText(propri ? QStringLiteral("Default") : QStringLiteral("Personalizza"));
    btPersonalizza->setEnabled(m_personalizzabile);
}

void PannelloIntervalli::personalizzaClick() {
    QString errore;
    bool fatto = true;
    // Default asks for confirmation first; Personalizza does not.
    if (btPersonalizza->text() == QLatin1String("Personalizza")) {
        fatto = IntervalliDonatore::Personalizza(m_db, m_tessera, &errore);
    } else {
        if (Messaggio(QStringLiteral("Confermi ripristino Intervalli di Default?"),
                      QStringLiteral("Ripristino Intervalli Donatore"), Pulsanti::YesNo,
                      Icona::Domanda) != Risposta::Yes)
            return;
        fatto = IntervalliDonatore::RipristinaDefault(m_db, m_tessera, &errore);
    }
    if (!fatto)
        MessaggioConDettagli(QStringLiteral("Intervalli del donatore non cambiati."), m_titolo, errore);
    // The grid is reloaded even on failure, so it shows what is stored.
    ricarica();
}

void PannelloIntervalli::intervalloCambiato(int riga, int colonna) {
    // Changes to the two description columns are not saved.
    if (colonna < 2)
        return;
    const QStringList tipi = grdIntervalli->item(riga, 0)->data(Qt::UserRole).toStringList();
    IntervalloDonatore intervallo;
    intervallo.precedente = tipi.value(0);
    intervallo.successiva = tipi.value(1);
    // Both numbers are read from the row whichever column changed; text that is not a number
    // becomes 0.
    intervallo.giorni = grdIntervalli->item(riga, 2)->text().trimmed().toInt();
    intervallo.diffDonne = grdIntervalli->item(riga, 3)->text().trimmed().toInt();
    QString errore;
    if (!IntervalliDonatore::Modifica(m_db, m_tessera, intervallo, &errore))
        MessaggioConDettagli(QStringLiteral("Intervallo non salvato."), m_titolo, errore);
    // After a refused save, the reload puts the stored values back.
    ricarica();
}

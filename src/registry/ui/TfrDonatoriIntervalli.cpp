// The tab "Intervalli" of the donor screen: the donor's personalised
// minimum intervals, or the general ones when he has none.
#include "IntervalliDonatore.h"
#include "Messaggio.h"
#include "TfrDonatori.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

// Builds the "Intervalli" tab: a four-column table (previous donation, next donation, interval
// days, difference for women) with no row header, and below it a hint with the button that
// switches the donor between his own intervals and the general ones.
QWidget* TfrDonatori::creaIntervalli() {
    auto* scheda = new QWidget;
    auto* layout = new QVBoxLayout(scheda);
    grdIntervalli = new QTableWidget(0, 4);
    grdIntervalli->setObjectName(QStringLiteral("grdIntervalli"));
    grdIntervalli->setHorizontalHeaderLabels(
        {QStringLiteral("Donazione\nPrecedente"), QStringLiteral("Donazione\nSuccessiva"),
         QStringLiteral("Giorni\nIntervallo"), QStringLiteral("Diff.\nDonne")});
    grdIntervalli->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdIntervalli->verticalHeader()->hide();
    // cellChanged also fires for cells set from code, so caricaIntervalli blocks the table's
    // signals while it refills it; only the operator's edits reach intervalloCambiato.
    connect(grdIntervalli, &QTableWidget::cellChanged, this, &TfrDonatori::intervalloCambiato);
    layout->addWidget(grdIntervalli);
    auto* riga = new QHBoxLayout;
    auto* nota = new QLabel(
        QStringLiteral("Per creare un nuovo Intervallo utilizzare il menù \"Tabelle/Intervallo Donazioni\""));
    nota->setWordWrap(true);
    riga->addWidget(nota, 1);
    btPersonalizza = new QPushButton(QStringLiteral("Personalizza"));
    btPersonalizza->setObjectName(QStringLiteral("btPersonalizza"));
    connect(btPersonalizza, &QPushButton::clicked, this, &TfrDonatori::personalizzaClick);
    riga->addWidget(btPersonalizza);
    layout->addLayout(riga);
    return scheda;
}

// The donor's own rows in white, editable while he is edited; the general
// ones in light yellow, never editable here.
void TfrDonatori::caricaIntervalli() {
    // Without the blocker, filling each cell could be taken by intervalloCambiato for an edit and
    // written back.
    const QSignalBlocker blocco(grdIntervalli);
    const QList<IntervalloDonatore> elenco = IntervalliDonatore::Elenco(db(), tessera());
    // The first row decides for the whole list; an empty list counts as the general intervals, so
    // it shows as yellow and offers "Personalizza".
    const bool propri = !elenco.isEmpty() && elenco.first().personale;
    // Cells are editable only when the rows are the donor's own and the donor is being edited.
    const bool modificabili = propri && tbSysForm->stato() == TabellaDati::Stato::Modifica;
    // Setting the row count also drops the rows left over from the previous donor.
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
            // Only the days (column 2) and the difference for women (column 3) can be typed; the
            // two donation types stay fixed.
            if (modificabili && c >= 2)
                flag |= Qt::ItemIsEditable;
            cella->setFlags(flag);
            // Every cell carries the codes of the previous and next type; intervalloCambiato reads
            // them back from column 0.
            cella->setData(Qt::UserRole, QStringList{i.precedente, i.successiva});
            grdIntervalli->setItem(r, c, cella);
        }
    }
    // The caption also sets the mode: personalizzaClick compares it with "Personalizza".
    btPersonalizza->setText(propri ? QStringLiteral("Default") : QStringLiteral("Personalizza"));
    // A new donor's number is not his until he is saved.
    btPersonalizza->setEnabled(tbSysForm->riga() >= 0 &&
                               tbSysForm->stato() != TabellaDati::Stato::Inserimento && !solaConsultazione());
}

// The table is reloaded whether the change succeeded or not, so after a failure it shows the rows
// as they are stored.
void TfrDonatori::personalizzaClick() {
    QString errore;
    bool fatto = true;
    if (btPersonalizza->text() == QLatin1String("Personalizza")) {
        fatto = IntervalliDonatore::Personalizza(db(), tessera(), &errore);
    } else {
        if (Messaggio(QStringLiteral("Confermi ripristino Intervalli di Default?"),
                      QStringLiteral("Ripristino Intervalli Donatore"), Pulsanti::YesNo,
                      Icona::Domanda) != Risposta::Yes)
            return;
        fatto = IntervalliDonatore::RipristinaDefault(db(), tessera(), &errore);
    }
    if (!fatto)
        MessaggioConDettagli(QStringLiteral("Intervalli del donatore non cambiati."), windowTitle(), errore);
    caricaIntervalli();
}

// Writes the whole row again, with both numbers taken from its cells.
void TfrDonatori::intervalloCambiato(int riga, int colonna) {
    if (colonna < 2)
        return;
    const QStringList tipi = grdIntervalli->item(riga, 0)->data(Qt::UserRole).toStringList();
    IntervalloDonatore intervallo;
    intervallo.precedente = tipi.value(0);
    intervallo.successiva = tipi.value(1);
    // Text that is not a whole number becomes 0; for example "abc" is passed on as 0 days.
    intervallo.giorni = grdIntervalli->item(riga, 2)->text().trimmed().toInt();
    intervallo.diffDonne = grdIntervalli->item(riga, 3)->text().trimmed().toInt();
    QString errore;
    if (!IntervalliDonatore::Modifica(db(), tessera(), intervallo, &errore))
        MessaggioConDettagli(QStringLiteral("Intervallo non salvato."), windowTitle(), errore);
    caricaIntervalli();
}

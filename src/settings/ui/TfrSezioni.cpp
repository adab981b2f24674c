/*
 * Shows the sections in a two-column, read-only table and adds new ones from a name and a city
 * field. The constructor builds the table, the fields and the buttons, then fills the table with
 * ricarica. aggiungi hands the typed values to ArchivioSezioni::Aggiungi and, on success, clears
 * the fields and reloads the whole table from the database, so the table always shows what the
 * archive lists rather than what was typed. "Chiudi" only accepts the dialog.
 */
#include "TfrSezioni.h"

#include "ArchivioSezioni.h"
#include "Messaggio.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrSezioni::TfrSezioni(QSqlDatabase db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("frSezioni"));
    setWindowTitle(QStringLiteral("Sezioni LUMA"));
    grSezioni = new QTableWidget(0, 2);
    grSezioni->setObjectName(QStringLiteral("grSezioni"));
    grSezioni->setHorizontalHeaderLabels({QStringLiteral("Sezione"), QStringLiteral("Città")});
    grSezioni->horizontalHeader()->setStretchLastSection(true);
    grSezioni->setColumnWidth(0, 220);
    grSezioni->verticalHeader()->hide();
    // Cells cannot be edited in place: the only way to change sections here is through the two
    // fields and aggiungi.
    grSezioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grSezioni->setSelectionBehavior(QAbstractItemView::SelectRows);
    edNome = new QLineEdit;
    edNome->setObjectName(QStringLiteral("edNome"));
    edCitta = new QLineEdit;
    edCitta->setObjectName(QStringLiteral("edCitta"));
    btAggiungi = new QPushButton(QStringLiteral("Aggiungi"));
    btAggiungi->setObjectName(QStringLiteral("btAggiungi"));
    connect(btAggiungi, &QPushButton::clicked, this, &TfrSezioni::aggiungi);
    auto* chiudi = new QPushButton(QStringLiteral("Chiudi"));
    connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);

    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Sezione:"), edNome);
    campi->addRow(QStringLiteral("Città:"), edCitta);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grSezioni, 1);
    layout->addLayout(campi);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(btAggiungi);
    pulsanti->addWidget(chiudi);
    layout->addLayout(pulsanti);
    resize(460, 360);
    ricarica();
}

bool TfrSezioni::aggiungi() {
    QString errore;
    // On refusal the archive's error text is shown under the window title and focus goes back to
    // the name, while both fields keep their text so the user can correct it.
    if (!ArchivioSezioni::Aggiungi(m_db, edNome->text(), edCitta->text(), &errore)) {
        Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
        edNome->setFocus();
        return false;
    }
    edNome->clear();
    edCitta->clear();
    ricarica();
    return true;
}

void TfrSezioni::ricarica() {
    const QList<ArchivioSezioni::Sezione> sezioni = ArchivioSezioni::Elenco(m_db);
    // setRowCount drops any rows beyond the new count and setItem replaces each cell, so a reload
    // needs no clearing first; an empty list leaves an empty table.
    grSezioni->setRowCount(int(sezioni.size()));
    for (int i = 0; i < sezioni.size(); ++i) {
        grSezioni->setItem(i, 0, new QTableWidgetItem(sezioni.at(i).nome));
        grSezioni->setItem(i, 1, new QTableWidgetItem(sezioni.at(i).citta));
    }
}

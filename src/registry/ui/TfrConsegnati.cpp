/*
 * Shows one donor's deliveries in a four-column grid and writes each tick of the "Consegnato"
 * column straight to the database. The constructor builds the grid and calls carica, which refills
 * every row from ConsegneDonatore::Elenco. spuntaCambiata reacts to a changed cell and passes the
 * new tick, today's date and the current operator to ConsegneDonatore::Segna. It then reloads, so
 * the grid shows what is stored whether or not the write succeeded.
 */
#include "TfrConsegnati.h"

#include "ConsegneDonatore.h"
#include "Messaggio.h"
#include "Sessione.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

TfrConsegnati::TfrConsegnati(QSqlDatabase db, int tessera, const QString& nominativo, QWidget* parent)
    : QDialog(parent), m_db(db), m_tessera(tessera) {
    setObjectName(QStringLiteral("frConsegnati"));
    setWindowTitle(QStringLiteral("Consegnati"));
    auto* layout = new QVBoxLayout(this);
    auto* titolo = new QLabel(QStringLiteral("Consegne a %1 - %2").arg(tessera).arg(nominativo));
    titolo->setObjectName(QStringLiteral("pnSysDbForm"));
    titolo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(titolo);
    Griglia = new QTableWidget(0, 4);
    Griglia->setHorizontalHeaderLabels({QStringLiteral("Consegna"), QStringLiteral("Data"),
                                        QStringLiteral("Consegnato"), QStringLiteral("Operatore")});
    Griglia->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Griglia->verticalHeader()->hide();
    connect(Griglia, &QTableWidget::cellChanged, this, &TfrConsegnati::spuntaCambiata);
    layout->addWidget(Griglia);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Close);
    pulsanti->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(pulsanti);
    resize(560, 320);
    carica();
}

void TfrConsegnati::carica() {
    // Blocks cellChanged while rows are rebuilt: otherwise each setItem and setCheckState would
    // call spuntaCambiata and write the loaded state back to the database.
    const QSignalBlocker blocco(Griglia);
    const QList<ConsegnaDonatore> elenco = ConsegneDonatore::Elenco(m_db, m_tessera);
    // Sizing to the list drops leftover rows of an earlier load and adds the blank rows filled
    // below.
    Griglia->setRowCount(int(elenco.size()));
    for (int r = 0; r < elenco.size(); ++r) {
        const ConsegnaDonatore& c = elenco.at(r);
        const QStringList testi{c.descrizione, c.data.toString(QStringLiteral("dd/MM/yyyy")), QString(),
                                c.operatore};
        for (int col = 0; col < testi.size(); ++col) {
            auto* cella = new QTableWidgetItem(testi.at(col));
            cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Every cell of a row carries the delivery's id, though only the one in column 2 is
            // read back in spuntaCambiata.
            cella->setData(Qt::UserRole, c.consegna);
            Griglia->setItem(r, col, cella);
        }
        QTableWidgetItem* spunta = Griglia->item(r, 2);
        // No cell is editable, so once the load is done the only change a user can make is this
        // tick.
        spunta->setFlags(spunta->flags() | Qt::ItemIsUserCheckable);
        spunta->setCheckState(c.consegnato ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrConsegnati::spuntaCambiata(int riga, int colonna) {
    // cellChanged fires for any column; only a change of the tick is a delivery.
    if (colonna != 2)
        return;
    QTableWidgetItem* spunta = Griglia->item(riga, 2);
    QString errore;
    if (!ConsegneDonatore::Segna(m_db, m_tessera, spunta->data(Qt::UserRole).toInt(),
                                 spunta->checkState() == Qt::Checked, sessione().OperatoreCorrente,
                                 QDate::currentDate(), &errore))
        MessaggioConDettagli(QStringLiteral("Consegna non registrata."), windowTitle(), errore);
    // Reloading after a failed write puts the tick back to what the database holds; after a
    // success the row shows the stored date and operator.
    carica();
}

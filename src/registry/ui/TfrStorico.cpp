/*
 * Shows the change history of one card number in a read-only grid. The checkboxes enable the date
 * fields, and the operator combo is filled from the operators found for that card. Any change to a
 * checkbox, a date or the operator calls carica. carica rebuilds the filter from the widgets as
 * they stand, reads the entries again and refills every row of the grid.
 */
#include "TfrStorico.h"

#include "LetturaStorico.h"
#include "Messaggio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A null old or new value shows as a blank cell rather than as text from the variant.
QString testoValore(const QVariant& valore) {
    return valore.isNull() ? QString() : valore.toString();
}

// Date fields start disabled; they are enabled only while their checkbox is ticked.
QDateEdit* campoData(const QDate& data) {
    auto* campo = new QDateEdit(data);
    campo->setCalendarPopup(true);
    campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    campo->setEnabled(false);
    return campo;
}

} // namespace

TfrStorico::TfrStorico(QSqlDatabase db, int tessera, const QString& nominativo, QWidget* parent)
    : QDialog(parent), m_db(db), m_tessera(tessera) {
    setObjectName(QStringLiteral("frStorico"));
    setWindowTitle(QStringLiteral("Storico"));
    auto* layout = new QVBoxLayout(this);
    auto* titolo = new QLabel(QStringLiteral("Modifiche ai dati di %1 - %2").arg(tessera).arg(nominativo));
    titolo->setObjectName(QStringLiteral("pnSysDbForm"));
    titolo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(titolo);

    auto* filtri = new QHBoxLayout;
    chkDal = new QCheckBox(QStringLiteral("Dal"));
    // The default period runs from one month ago to today, but a bound counts only when its box is
    // checked.
    edDal = campoData(QDate::currentDate().addMonths(-1));
    chkAl = new QCheckBox(QStringLiteral("Al"));
    edAl = campoData(QDate::currentDate());
    cbOperatore = new QComboBox;
    // Row 0 means all operators and carries no data; carica filters only when an index above 0 is
    // chosen.
    cbOperatore->addItem(QStringLiteral("(tutti)"));
    // The item shows the operator's display name and keeps the raw operator value as data, which
    // is what the filter uses.
    for (const QString& operatore : LetturaStorico::Operatori(m_db, m_tessera))
        cbOperatore->addItem(LetturaStorico::NomeOperatore(operatore), operatore);
    filtri->addWidget(chkDal);
    filtri->addWidget(edDal);
    filtri->addWidget(chkAl);
    filtri->addWidget(edAl);
    filtri->addSpacing(12);
    filtri->addWidget(new QLabel(QStringLiteral("Operatore :")));
    filtri->addWidget(cbOperatore, 1);
    layout->addLayout(filtri);
    connect(chkDal, &QCheckBox::toggled, edDal, &QWidget::setEnabled);
    connect(chkAl, &QCheckBox::toggled, edAl, &QWidget::setEnabled);
    for (QCheckBox* scelta : {chkDal, chkAl})
        connect(scelta, &QCheckBox::toggled, this, &TfrStorico::carica);
    // A date changed while its box is unchecked still triggers a reread, which gives the same
    // rows.
    for (QDateEdit* data : {edDal, edAl})
        connect(data, &QDateEdit::dateChanged, this, &TfrStorico::carica);
    connect(cbOperatore, &QComboBox::currentIndexChanged, this, &TfrStorico::carica);

    Griglia = new QTableWidget(0, 8);
    Griglia->setHorizontalHeaderLabels({QStringLiteral("Data e ora"), QStringLiteral("Operatore"),
                                        QStringLiteral("Postazione"), QStringLiteral("Operazione"),
                                        QStringLiteral("Dato"), QStringLiteral("Campo"),
                                        QStringLiteral("Prima"), QStringLiteral("Dopo")});
    Griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    Griglia->horizontalHeader()->setStretchLastSection(true);
    Griglia->verticalHeader()->hide();
    layout->addWidget(Griglia);
    lblRighe = new QLabel;
    layout->addWidget(lblRighe);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Close);
    pulsanti->button(QDialogButtonBox::Close)->setText(QStringLiteral("Chiudi"));
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(pulsanti);
    resize(980, 460);
    // Loaded here, after every filter widget exists, because carica reads them all.
    carica();
}

void TfrStorico::carica() {
    FiltroStorico filtro;
    filtro.tessera = m_tessera;
    if (chkDal->isChecked())
        filtro.dal = edDal->date();
    if (chkAl->isChecked())
        filtro.al = edAl->date();
    if (cbOperatore->currentIndex() > 0)
        filtro.operatore = cbOperatore->currentData().toString();
    QList<VoceStorico> voci;
    QString errore;
    // On a read error the grid and row count are emptied, so no stale history stays on screen, and
    // the details are shown.
    if (!LetturaStorico::Leggi(m_db, filtro, &voci, &errore)) {
        Griglia->setRowCount(0);
        lblRighe->clear();
        MessaggioConDettagli(QStringLiteral("Storico non leggibile."), windowTitle(), errore);
        return;
    }
    Griglia->setRowCount(int(voci.size()));
    for (int r = 0; r < voci.size(); ++r) {
        const VoceStorico& v = voci.at(r);
        // One text per column, in the header's order; the data column joins the table's display
        // name and the row key in brackets.
        const QStringList testi{v.momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                LetturaStorico::NomeOperatore(v.operatore),
                                v.postazione,
                                LetturaStorico::NomeOperazione(v.operazione),
                                LetturaStorico::NomeTabella(v.tabella) + QStringLiteral(" (") + v.chiave +
                                    QLatin1Char(')'),
                                v.campo,
                                testoValore(v.vecchio),
                                testoValore(v.nuovo)};
        // Every cell gets a new item; setRowCount above has already sized the grid to the entries
        // read.
        for (int col = 0; col < testi.size(); ++col)
            Griglia->setItem(r, col, new QTableWidgetItem(testi.at(col)));
    }
    Griglia->resizeColumnsToContents();
    lblRighe->setText(QStringLiteral("Modifiche mostrate: %1").arg(voci.size()));
}

/*
 * A filter dialog with one grid row per field, in the order given, and columns for the label, an
 * exact value and a range. The grid is prefilled from the criteria passed in, and criteri() reads
 * it back. Row i always belongs to m_campi[i], which criteri() relies on. Azzera empties the three
 * entry columns without closing the dialog.
 */
#include "TfrFiltro.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrFiltro::TfrFiltro(const QList<CampoMaschera>& campi, const QList<CriterioFiltro>& criteri, QWidget* parent)
    : QDialog(parent), m_campi(campi) {
    setObjectName(QStringLiteral("Filtro"));
    setWindowTitle(QStringLiteral("Filtra i dati"));

    grdCampi = new QTableWidget(int(campi.size()), 4);
    grdCampi->setObjectName(QStringLiteral("grdCampi"));
    grdCampi->setHorizontalHeaderLabels(
        {QStringLiteral("Campo"), QStringLiteral("Valore"), QStringLiteral("Da"), QStringLiteral("A")});
    grdCampi->verticalHeader()->hide();
    grdCampi->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdCampi->horizontalHeader()->setSectionResizeMode(ColCampo, QHeaderView::ResizeToContents);
    for (int i = 0; i < campi.size(); ++i) {
        auto* etichetta = new QTableWidgetItem(campi.at(i).etichetta);
        // Only enabled: the label can be neither selected nor edited.
        etichetta->setFlags(Qt::ItemIsEnabled);
        grdCampi->setItem(i, ColCampo, etichetta);
        for (int c : {ColValore, ColDa, ColA})
            grdCampi->setItem(i, c, new QTableWidgetItem);
        // When several criteria name the same field, the last one wins, as each overwrites the
        // row. A criterion whose field is not listed is not shown, so criteri() no longer returns
        // it.
        for (const CriterioFiltro& criterio : criteri) {
            if (criterio.campo != campi.at(i).nome)
                continue;
            grdCampi->item(i, ColValore)->setText(criterio.valore);
            grdCampi->item(i, ColDa)->setText(criterio.da);
            grdCampi->item(i, ColA)->setText(criterio.a);
        }
    }

    auto* pulsanti =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset);
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    pulsanti->button(QDialogButtonBox::Reset)->setText(QStringLiteral("Azzera"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pulsanti->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, [this] {
        for (int i = 0; i < grdCampi->rowCount(); ++i) {
            for (int c : {ColValore, ColDa, ColA})
                grdCampi->item(i, c)->setText(QString());
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Valore esatto (\"*\" per qualsiasi testo) oppure intervallo Da / A; "
                                  "date come gg/mm/aaaa.")));
    layout->addWidget(grdCampi);
    layout->addWidget(pulsanti);
    resize(520, 360);
}

// The result follows the order of the fields, with the texts as typed and not trimmed. Rows that
// CriterioFiltro::vuoto() reports as empty are left out.
QList<CriterioFiltro> TfrFiltro::criteri() const {
    QList<CriterioFiltro> elenco;
    for (int i = 0; i < m_campi.size(); ++i) {
        const CriterioFiltro criterio{m_campi.at(i).nome, grdCampi->item(i, ColValore)->text(),
                                      grdCampi->item(i, ColDa)->text(), grdCampi->item(i, ColA)->text()};
        if (!criterio.vuoto())
            elenco << criterio;
    }
    return elenco;
}

/*
 * A dialog listing the given groups in a combo and reporting the chosen group's id once accepted.
 * Names are shown and ids are stored as item data.
 */
#include "TfrmCambiaGruppoSezione.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCambiaGruppoSezione::TfrmCambiaGruppoSezione(const QList<GruppoSezione>& gruppi, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmCambiaGruppoSezione"));
    setWindowTitle(QStringLiteral("Spostamento Donatore in altro Gruppo"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Selezionare il gruppo in cui si vuole spostare il donatore:")));
    cbGruppi = new QComboBox;
    for (const GruppoSezione& gruppo : gruppi)
        cbGruppi->addItem(gruppo.nome, gruppo.id);
    layout->addWidget(cbGruppi);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(pulsanti);
}

// With an empty list there is no current data, and the invalid variant converts to 0.
int TfrmCambiaGruppoSezione::gruppoScelto() const {
    return cbGruppi->currentData().toInt();
}

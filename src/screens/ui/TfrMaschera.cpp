/*
 * Builds a read-only dialog that shows one row of a query result. Each given field gets a labelled
 * QLineEdit named after the field, and testoDi turns the record's value into text. The single
 * Close button rejects the dialog.
 */
#include "TfrMaschera.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSqlRecord>
#include <QVariant>

namespace {

// Byte arrays are decoded as UTF-8 and dates are written as dd/MM/yyyy. Other values go through
// QVariant::toString, so an invalid value, such as a field name the record does not hold, shows as
// empty text.
QString testoDi(const QVariant& valore) {
    switch (valore.typeId()) {
    case QMetaType::QByteArray: // text blobs come back as UTF-8 bytes
        return QString::fromUtf8(valore.toByteArray());
    case QMetaType::QDate:
        return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return valore.toString();
    }
}

} // namespace

TfrMaschera::TfrMaschera(const QList<CampoMaschera>& campi, const QSqlRecord& record, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Maschera"));
    setWindowTitle(QStringLiteral("Campi Recod Selezionato"));
    auto* layout = new QFormLayout(this);
    for (const CampoMaschera& campo : campi) {
        auto* testo = new QLineEdit(testoDi(record.value(campo.nome)));
        // The line edit's object name is the field name, so it can be found by the column it
        // shows.
        testo->setObjectName(campo.nome);
        testo->setReadOnly(true);
        layout->addRow(campo.etichetta + QStringLiteral(" :"), testo);
    }
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(pulsanti);
}

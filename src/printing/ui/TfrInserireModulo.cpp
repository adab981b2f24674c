/*
 * Shows a dialog telling the operator which pre-printed form to load and into which printer, with
 * an optional date field. The date starts from the session's DataOdierna string and falls back to
 * today when that string does not parse. esegui runs the dialog through EseguiDialogo. Only on
 * Accepted does it write the chosen date back to the session in the same format, so the next
 * opening starts from it. Cancel leaves the session as it was.
 */
#include "TfrInserireModulo.h"

#include "EseguiDialogo.h"
#include "Sessione.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace {

// The one format used both to parse DataOdierna and to write it back, so the stored text always
// round-trips through the date field.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The printer the form goes to: the one named, else the system's default;
// said plainly when the system has none.
QString nomeStampante(const QString& stampante) {
    // An empty name means the system's default printer, and an empty default name means the system
    // has no printer.
    const QString nome = stampante.isEmpty() ? QPrinterInfo::defaultPrinterName() : stampante;
    return nome.isEmpty() ? QStringLiteral("(nessuna stampante installata)") : nome;
}

} // namespace

TfrInserireModulo::TfrInserireModulo(const QString& modulo, const QString& stampante, bool conData,
                                     QWidget* parent)
    : QDialog(parent), lbModulo(new QLabel(modulo)), lbStampante(new QLabel(nomeStampante(stampante))),
      edData(nullptr) {
    setObjectName(QStringLiteral("frInserireModulo"));
    setWindowTitle(QStringLiteral("Inserire Modulo"));
    auto* colonna = new QVBoxLayout(this);
    auto* titolo = new QLabel(QStringLiteral("Inserire modulo prestampato"));
    QFont grande = titolo->font();
    // The title font is scaled by 1.3, so a 9 pt font becomes 11.7 pt; the form and printer labels
    // reuse the same enlarged bold font.
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    grande.setBold(true);
    titolo->setFont(grande);
    lbModulo->setFont(grande);
    lbStampante->setFont(grande);
    // Fixed top-to-bottom order: title, form name, the plain "nella stampante" label, then printer
    // name, so the text reads as one sentence.
    for (QLabel* l : {titolo, lbModulo, new QLabel(QStringLiteral("nella stampante")), lbStampante}) {
        l->setAlignment(Qt::AlignCenter);
        colonna->addWidget(l);
    }
    if (conData) {
        edData = new QDateEdit;
        edData->setObjectName(QStringLiteral("edData"));
        edData->setCalendarPopup(true);
        edData->setDisplayFormat(kFormatoData);
        // An empty or differently formatted DataOdierna gives an invalid date, and the field then
        // shows today instead.
        const QDate data = QDate::fromString(sessione().DataOdierna, kFormatoData);
        edData->setDate(data.isValid() ? data : QDate::currentDate());
        auto* riga = new QFormLayout;
        riga->addRow(QStringLiteral("Data "), edData);
        colonna->addLayout(riga);
    }
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    colonna->addWidget(pulsanti);
    setMinimumWidth(340);
}

bool TfrInserireModulo::esegui() {
    if (EseguiDialogo(*this) != QDialog::Accepted)
        return false;
    // edData is null when the dialog was built without the date, and then the session is not
    // touched.
    if (edData)
        sessione().DataOdierna = edData->date().toString(kFormatoData);
    return true;
}

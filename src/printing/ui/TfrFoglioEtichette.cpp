/*
 * Dialog that edits the label-sheet settings of one kind: it reads them from the database (or
 * starts from ImpostazioniEtichette::nuove when none are read) and loads them into the fields. On
 * OK, impostazioni() copies the fields over the loaded settings, controlla() checks them and
 * salva() writes them; only when both succeed does the dialog close. Imposta runs it as a dialog
 * and reports whether it was accepted.
 */
#include "TfrFoglioEtichette.h"

#include "EseguiDialogo.h"
#include "Messaggio.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox* millimetri(double valore, double massimo = 1000) {
    auto* campo = new QDoubleSpinBox;
    // QDoubleSpinBox clamps values set outside this range, so a stored value above the maximum
    // shows as the maximum.
    campo->setRange(0, massimo);
    campo->setDecimals(2);
    campo->setSuffix(QStringLiteral(" mm"));
    campo->setValue(valore);
    return campo;
}

QSpinBox* intero(int valore) {
    auto* campo = new QSpinBox;
    // A sheet with no rows or columns could never be filled.
    campo->setRange(1, 99);
    campo->setValue(valore);
    return campo;
}

} // namespace

TfrFoglioEtichette::TfrFoglioEtichette(QSqlDatabase db, const QString& tipo, QWidget* parent)
    : QDialog(parent), m_db(std::move(db)) {
    setObjectName(QStringLiteral("frFoglioEtichette"));
    setWindowTitle(QStringLiteral("Imposta Foglio Etichette"));
    QString errore;
    const auto letta = ImpostazioniEtichette::leggi(m_db, tipo, &errore);
    // A read error is shown, but the dialog still opens with the new defaults.
    if (!errore.isEmpty())
        Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
    m_impostazioni = letta ? *letta : ImpostazioniEtichette::nuove(tipo);
    const ImpostazioniEtichette& i = m_impostazioni;

    edAltezza = millimetri(i.altezzaPagina);
    edLarghezza = millimetri(i.larghezzaPagina);
    edSinistro = millimetri(i.margineSx);
    edDestro = millimetri(i.margineDx);
    edSuperiore = millimetri(i.margineSup);
    edInferiore = millimetri(i.margineInf);
    // Stored counts of zero or less fall back to 2 columns and 5 rows; an empty font to Arial and
    // a zero size to 8.
    edColonne = intero(i.colonne > 0 ? i.colonne : 2);
    edRighe = intero(i.righe > 0 ? i.righe : 5);
    edSpazio = millimetri(i.spazioColonne, 100);
    cbFont = new QFontComboBox;
    // Editable so a font name not installed can still be typed; setEditText keeps the stored name
    // shown even when the list has no match.
    cbFont->setEditable(true);
    cbFont->setCurrentFont(QFont(i.font.isEmpty() ? QStringLiteral("Arial") : i.font));
    cbFont->setEditText(i.font.isEmpty() ? QStringLiteral("Arial") : i.font);
    edDimensione = new QDoubleSpinBox;
    edDimensione->setRange(1, 72);
    edDimensione->setDecimals(1);
    edDimensione->setValue(i.dimensioneFont > 0 ? i.dimensioneFont : 8);
    chkBold = new QCheckBox(QStringLiteral("Bold"));
    chkBold->setChecked(i.grassetto);

    auto* pagina = new QGroupBox(QStringLiteral(" Pagina "));
    auto* fp = new QFormLayout(pagina);
    fp->addRow(QStringLiteral("Altezza :"), edAltezza);
    fp->addRow(QStringLiteral("Larghezza :"), edLarghezza);
    auto* margini = new QGroupBox(QStringLiteral(" Margini "));
    auto* fm = new QFormLayout(margini);
    fm->addRow(QStringLiteral("Sinistro :"), edSinistro);
    fm->addRow(QStringLiteral("Destro :"), edDestro);
    fm->addRow(QStringLiteral("Superiore :"), edSuperiore);
    fm->addRow(QStringLiteral("Inferiore :"), edInferiore);
    auto* etichette = new QGroupBox(QStringLiteral(" Etichette "));
    auto* fe = new QFormLayout(etichette);
    fe->addRow(QStringLiteral("N° Colonne :"), edColonne);
    fe->addRow(QStringLiteral("N° Righe :"), edRighe);
    fe->addRow(QStringLiteral("Spazio fra Colonne :"), edSpazio);
    auto* carattere = new QGroupBox(QStringLiteral("Carattere"));
    auto* fc = new QFormLayout(carattere);
    fc->addRow(QStringLiteral("Font :"), cbFont);
    fc->addRow(QStringLiteral("Dimensione :"), edDimensione);
    fc->addRow(QString(), chkBold);

    auto* griglia = new QGridLayout;
    griglia->addWidget(pagina, 0, 0);
    // The margins group spans both rows to the right of the page and label groups.
    griglia->addWidget(margini, 0, 1, 2, 1);
    griglia->addWidget(etichette, 1, 0);
    griglia->addWidget(carattere, 2, 0, 1, 2);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &TfrFoglioEtichette::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addWidget(pulsanti);
}

bool TfrFoglioEtichette::Imposta(QSqlDatabase db, const QString& tipo, QWidget* parent) {
    TfrFoglioEtichette dialogo(std::move(db), tipo, parent);
    return EseguiDialogo(dialogo) == QDialog::Accepted;
}

ImpostazioniEtichette TfrFoglioEtichette::impostazioni() const {
    // Starting from the loaded copy keeps any field this dialog does not show.
    ImpostazioniEtichette i = m_impostazioni;
    i.altezzaPagina = edAltezza->value();
    i.larghezzaPagina = edLarghezza->value();
    i.margineSx = edSinistro->value();
    i.margineDx = edDestro->value();
    i.margineSup = edSuperiore->value();
    i.margineInf = edInferiore->value();
    i.colonne = edColonne->value();
    i.righe = edRighe->value();
    i.spazioColonne = edSpazio->value();
    // The font chosen in the list, or the name typed in it.
    i.font = cbFont->currentText().trimmed();
    i.dimensioneFont = edDimensione->value();
    i.grassetto = chkBold->isChecked();
    return i;
}

void TfrFoglioEtichette::accept() {
    const ImpostazioniEtichette i = impostazioni();
    const QString rifiuto = i.controlla();
    // A rejected check or a failed save keeps the dialog open with the operator's values;
    // m_impostazioni changes only after a successful save.
    if (!rifiuto.isEmpty()) {
        Messaggio(rifiuto, windowTitle(), Pulsanti::Ok, Icona::Avviso);
        return;
    }
    QString errore;
    if (!i.salva(m_db, &errore)) {
        Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
        return;
    }
    m_impostazioni = i;
    QDialog::accept();
}

/*
 * Collects what a donor's leave permit needs. The document fields come from the stored Documenti
 * of the chosen type and are refilled when the type changes. The day and hours are proposed by
 * PermessoDonatore::proposti from adesso, the doctor comes from the session and the margins from
 * the workstation values. accept first stores the doctor and margins, then the document through
 * PermessoDonatore::memorizza, and only a successful store closes the dialog as Accepted. After
 * esegui returns true, callers read the permit through the getters.
 */
#include "TfrStampaPermesso.h"

#include "EseguiDialogo.h"
#include "ImpostazioniPostazione.h"
#include "Messaggio.h"
#include "Sessione.h"
#include "ValoriPostazione.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The formats the getters hand back, e.g. an hour of 8:30 is returned as "08:30".
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoOra = QStringLiteral("HH:mm");
// Lower bound of both margin fields, also written to the settings when their status after sync is
// not NoError.
constexpr double kMargineMinimo = 5;

QDoubleSpinBox* margine(double valore) {
    auto* campo = new QDoubleSpinBox;
    // Range 5–100 mm in 0.1 mm steps; a stored value outside it is clamped, so 3 becomes 5.
    campo->setRange(kMargineMinimo, 100);
    campo->setDecimals(1);
    campo->setSuffix(QStringLiteral(" mm"));
    campo->setValue(valore);
    return campo;
}

QDateEdit* campoData(const QString& nome) {
    // Today is only a starting value, replaced by the stored or proposed date.
    auto* campo = new QDateEdit(QDate::currentDate());
    campo->setObjectName(nome);
    campo->setCalendarPopup(true);
    campo->setDisplayFormat(kFormatoData);
    return campo;
}

} // namespace

TfrStampaPermesso::TfrStampaPermesso(QSqlDatabase db, int tessera,
                                     const PermessoDonatore::Documenti& documenti, const QDateTime& adesso,
                                     QWidget* parent)
    : QDialog(parent), cbTipoDoc(new QComboBox), edNumDoc(new QLineEdit),
      edRilasciatoIl(campoData(QStringLiteral("edRilasciatoIl"))), edRilasciatoDa(new QLineEdit),
      edData(campoData(QStringLiteral("edData"))), edDalle(new QTimeEdit), edAlle(new QTimeEdit),
      edDottore(new QLineEdit), edMargineSx(nullptr), edMargineSup(nullptr),
      rbParziale(new QRadioButton(QStringLiteral("Parziale"))),
      rbTotale(new QRadioButton(QStringLiteral("Totale"))), m_db(std::move(db)), m_tessera(tessera),
      m_documenti(documenti) {
    setObjectName(QStringLiteral("frStampaPermesso"));
    setWindowTitle(QStringLiteral("Stampa Permesso"));
    // Item order gives indices 0, 1 and 2, which select the stored document in mostraDocumento and
    // are passed to memorizza as the type.
    cbTipoDoc->addItems(
        {QStringLiteral("Carta d'identità"), QStringLiteral("Passaporto"), QStringLiteral("Patente")});
    edNumDoc->setMaxLength(15);
    edRilasciatoDa->setMaxLength(100);
    edDottore->setMaxLength(100);

    auto* documento = new QGroupBox(QStringLiteral("Documento"));
    auto* gd = new QGridLayout(documento);
    gd->addWidget(cbTipoDoc, 0, 0, 1, 4);
    gd->addWidget(new QLabel(QStringLiteral("N° Documento")), 1, 0);
    gd->addWidget(edNumDoc, 1, 1);
    gd->addWidget(new QLabel(QStringLiteral("Rilasciato il ")), 1, 2);
    gd->addWidget(edRilasciatoIl, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("da")), 2, 0);
    gd->addWidget(edRilasciatoDa, 2, 1, 1, 3);

    for (QTimeEdit* ora : {edDalle, edAlle})
        ora->setDisplayFormat(kFormatoOra);
    auto* permesso = new QFormLayout;
    permesso->addRow(QStringLiteral("Data"), edData);
    auto* ore = new QHBoxLayout;
    ore->addWidget(edDalle);
    ore->addWidget(new QLabel(QStringLiteral("Alle :")));
    ore->addWidget(edAlle);
    permesso->addRow(QStringLiteral("Dalle :"), ore);
    permesso->addRow(QStringLiteral("Dottore"), edDottore);

    const ValoriPostazione valori = ValoriPostazione::leggi();
    // Built only here, after the workstation values are read, which is why the initializer list
    // leaves them null.
    edMargineSx = margine(valori.margineSxPermesso);
    edMargineSup = margine(valori.margineSupPermesso);
    auto* margini = new QGroupBox(QStringLiteral("Margini"));
    auto* gm = new QFormLayout(margini);
    gm->addRow(QStringLiteral("Sinistro "), edMargineSx);
    gm->addRow(QStringLiteral("Superiore"), edMargineSup);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo Permesso"));
    auto* gt = new QVBoxLayout(tipo);
    gt->addWidget(rbParziale);
    gt->addWidget(rbTotale);
    // Totale is the kind of permit chosen at first.
    rbTotale->setChecked(true);

    auto* basso = new QHBoxLayout;
    basso->addWidget(margini);
    basso->addWidget(tipo);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &TfrStampaPermesso::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(documento);
    colonna->addLayout(permesso);
    colonna->addLayout(basso);
    colonna->addWidget(pulsanti);

    cbTipoDoc->setCurrentIndex(m_documenti.tipo);
    // The fields are filled once explicitly and connected only afterwards. Each later change of
    // type refills them from the stored document, discarding what was typed.
    mostraDocumento(m_documenti.tipo);
    connect(cbTipoDoc, &QComboBox::currentIndexChanged, this, &TfrStampaPermesso::mostraDocumento);
    const PermessoDonatore::Orari orari = PermessoDonatore::proposti(adesso);
    edData->setDate(orari.data);
    edDalle->setTime(orari.dalle);
    edAlle->setTime(orari.alle);
    edDottore->setText(sessione().MedicoPermesso);
}

void TfrStampaPermesso::mostraDocumento(int tipo) {
    // Index -1 (no selection) or any other out-of-range type leaves the fields as they are.
    if (tipo < 0 || tipo > 2)
        return;
    const PermessoDonatore::Documento& d = m_documenti.documenti[static_cast<size_t>(tipo)];
    edNumDoc->setText(d.numero);
    edRilasciatoDa->setText(d.rilasciatoDa);
    // An invalid stored date keeps whatever date the field already shows: today at first, or the
    // previous type's date.
    if (d.rilasciatoIl.isValid())
        edRilasciatoIl->setDate(d.rilasciatoIl);
}

bool TfrStampaPermesso::esegui() {
    return EseguiDialogo(*this) == QDialog::Accepted;
}

void TfrStampaPermesso::accept() {
    // Written before the document is stored, so it is kept even if memorizza fails below.
    sessione().MedicoPermesso = edDottore->text().trimmed();
    {
        const auto s = ImpostazioniPostazione::apri(ImpostazioniPostazione::kStampa);
        s->setValue(QStringLiteral("StampPermMSx"), margineSx());
        s->setValue(QStringLiteral("StampPermMSup"), margineSup());
        // sync writes the values out now, so status() reflects the write.
        s->sync();
        if (s->status() != QSettings::NoError) {
            s->setValue(QStringLiteral("StampPermMSx"), kMargineMinimo);
            s->setValue(QStringLiteral("StampPermMSup"), kMargineMinimo);
        }
    }
    const PermessoDonatore::Documento documento{edNumDoc->text(), edRilasciatoDa->text(),
                                                edRilasciatoIl->date()};
    QString errore;
    // On failure the error is shown and the dialog stays open, although the doctor and margins are
    // already stored.
    if (!PermessoDonatore::memorizza(m_db, m_tessera, cbTipoDoc->currentIndex(), documento, &errore)) {
        Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
        return;
    }
    QDialog::accept();
}

// The getters read the widgets as they stand and are meant for use after esegui returns true.
QString TfrStampaPermesso::data() const {
    return edData->date().toString(kFormatoData);
}

QString TfrStampaPermesso::dalle() const {
    return edDalle->time().toString(kFormatoOra);
}

QString TfrStampaPermesso::alle() const {
    return edAlle->time().toString(kFormatoOra);
}

bool TfrStampaPermesso::totale() const {
    return rbTotale->isChecked();
}

double TfrStampaPermesso::margineSx() const {
    return edMargineSx->value();
}

double TfrStampaPermesso::margineSup() const {
    return edMargineSup->value();
}

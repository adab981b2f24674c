/*
 * Base of the list print dialogs. The constructor builds the options form, the heading box and the
 * OK/Cancel buttons; each subclass fills the form and answers elenco() with the list its fields
 * ask for. OK recomposes that list, prepares a report from it and opens its preview, while Cancel
 * closes the hosting MDI window or the dialog. On the first show the dialog registers each data
 * set of its list in the shared catalogue, and the destructor removes exactly those names.
 */
#include "TfrTipoStampaElenco.h"

#include "CatalogoDati.h"
#include "DatiDiElenco.h"
#include "EseguiReport.h"
#include "Report.h"
#include "ReportElenco.h"
#include "Sessione.h"
#include "TDataMod.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

TfrTipoStampaElenco::TfrTipoStampaElenco(const QString& nome, const QString& didascalia, QWidget* parent)
    : QWidget(parent), chkIntestazione(new QCheckBox(QStringLiteral("Stampa Intestazione LUMA"))),
      m_opzioni(new QFormLayout) {
    setObjectName(nome);
    setWindowTitle(didascalia);
    chkIntestazione->setChecked(true);
    // clicked is emitted only by user interaction, so setChecked(true) above leaves the session
    // setting as it was. Each click then stores the choice at once.
    connect(chkIntestazione, &QCheckBox::clicked, this,
            [](bool spuntata) { sessione().StampaIntestazione = spuntata; });

    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    btnOk = pulsanti->button(QDialogButtonBox::Ok);
    btnAnnulla = pulsanti->button(QDialogButtonBox::Cancel);
    connect(btnOk, &QPushButton::clicked, this, &TfrTipoStampaElenco::conferma);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrTipoStampaElenco::annulla);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_opzioni);
    layout->addWidget(chkIntestazione);
    layout->addStretch();
    layout->addWidget(pulsanti);
}

TfrTipoStampaElenco::~TfrTipoStampaElenco() {
    for (const QString& nome : m_datiOfferti)
        CatalogoDati::rimuovi(nome);
}

void TfrTipoStampaElenco::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Registration happens once; later shows find the names already listed and skip it.
    if (!m_datiOfferti.isEmpty())
        return;
    const StampaElenco composto = elenco();
    for (const StampaElenco::Dati& d : composto.dati) {
        // Each name is the list's window name, a dot and the set's name. The provider calls
        // elenco() whenever it is asked, so it reads the filters on screen at that time, not those
        // of the first show.
        const QString nome = composto.finestra + QLatin1Char('.') + d.nome;
        CatalogoDati::registra(nome,
                               std::make_shared<DatiDiElenco>([this] { return elenco(); }, d.nome, db()));
        m_datiOfferti << nome;
    }
}

QDateEdit* TfrTipoStampaElenco::nuovaData(const QString& nome, const QDate& data) {
    auto* campo = new QDateEdit(data);
    campo->setObjectName(nome);
    campo->setCalendarPopup(true);
    campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return campo;
}

QSqlDatabase TfrTipoStampaElenco::db() {
    // Without a current data module, a default, invalid connection is returned.
    return TDataMod::corrente() ? TDataMod::corrente()->DB() : QSqlDatabase();
}

CriteriElenco::GruppoSezione TfrTipoStampaElenco::gruppoSezione() {
    const Sessione& s = sessione();
    // Group 0 means none chosen and gives the empty group. Otherwise the name comes from the
    // database, or from the session when the lookup yields none.
    if (s.IdGruppoSezione == 0)
        return {};
    return {s.IdGruppoSezione,
            CriteriElenco::NomeGruppo(db(), s.IdGruppoSezione, s.IdSezione).value_or(s.NomeGruppoSezione)};
}

void TfrTipoStampaElenco::conferma() {
    // conferma is also a public slot, so this check stops a call made while OK is disabled.
    if (!btnOk->isEnabled())
        return;
    sessione().StampaIntestazione = chkIntestazione->isChecked();
    Report report;
    // The preview opens only when the report could be prepared.
    if (ReportElenco::Prepara(elenco(), db(), report))
        EseguiReport(report, ModoStampa::Anteprima, this);
}

void TfrTipoStampaElenco::annulla() {
    if (auto* finestra = qobject_cast<QMdiSubWindow*>(parentWidget()))
        finestra->close();
    else
        close();
}

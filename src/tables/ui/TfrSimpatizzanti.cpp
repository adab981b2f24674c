/*
 * Edits supporters in TB_SIMPATIZZANTI one row at a time on top of the shared database form. The
 * constructor builds two search boxes, the supporter, address and privacy groups, and registers
 * each entry widget in campi under its column name. The table's rigaCambiata and statoCambiato
 * signals both run adattaAlloStato, which keeps the "Sede LUMA" box and the search boxes in step
 * with the row and with edit mode. The tax code read when an edit begins is passed to the check
 * done before saving, and Stampa saves a pending edit before it asks what to print.
 */
#include "TfrSimpatizzanti.h"

#include "CampoData.h"
#include "ControlloCodiceFiscale.h"
#include "DatiSql.h"
#include "EseguiDialogo.h"
#include "EseguiReport.h"
#include "FiltroDati.h"
#include "Messaggio.h"
#include "Report.h"
#include "SceltaConsenso.h"
#include "Sessione.h"
#include "SottotitoloFiltro.h"
#include "StampeElenchi.h"
#include "TfrFiltro.h"
#include "TfrTipoStampaSimpatiz.h"
#include "VariabiliSessione.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Clears a search box when the operator leaves it.
class SvuotaAllUscita : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed only on the two search boxes, so the cast to QLineEdit holds; the event is still
    // passed on, so the box loses focus normally.
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::FocusOut)
            static_cast<QLineEdit*>(oggetto)->clear();
        return QObject::eventFilter(oggetto, evento);
    }
};

} // namespace

TfrSimpatizzanti::TfrSimpatizzanti(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frSimpatizzanti"), parent, db) {
    setWindowTitle(QStringLiteral("Scheda Simpatizzante"));
    pnSysDbForm->setText(QStringLiteral("SIMPATIZZANTI"));
    tbSysForm->setTable(QStringLiteral("TB_SIMPATIZZANTI"));
    // New rows take ICODICE from the generator GEN_TB_SIMPATIZZANTI_ID.
    tbSysForm->impostaCollegamentoGeneratore(QStringLiteral("ICODICE=GEN_TB_SIMPATIZZANTI_ID"));
    // The order of this list matters: Stampa reads order 1 as "Città" and any other as "Cognome".
    impostaOrdini({{QStringLiteral("Cognome"), QStringLiteral("SCOGNOME")},
                   {QStringLiteral("Città"), QStringLiteral("SCITTA")}});
    impostaCampi({{QStringLiteral("SCOGNOME"), QStringLiteral("Cognome")},
                  {QStringLiteral("SNOME"), QStringLiteral("Nome")},
                  {QStringLiteral("SINDIRIZZO"), QStringLiteral("Indirizzo")},
                  {QStringLiteral("SCITTA"), QStringLiteral("Città")},
                  {QStringLiteral("SCAP"), QStringLiteral("C.A.P.")},
                  {QStringLiteral("SPROVINCIA"), QStringLiteral("Provincia")}});

    auto* ricerca = new QHBoxLayout;
    edCercaCognome = new QLineEdit;
    edCercaCognome->setPlaceholderText(QStringLiteral("Cerca per cognome"));
    edCercaNome = new QLineEdit;
    edCercaNome->setPlaceholderText(QStringLiteral("Cerca per nome"));
    auto* svuota = new SvuotaAllUscita(this);
    for (QLineEdit* casella : {edCercaCognome, edCercaNome})
        casella->installEventFilter(svuota);
    // textEdited fires only for the operator's typing, so the clear done on focus out does not
    // start a search.
    connect(edCercaCognome, &QLineEdit::textEdited, this,
            [this](const QString& testo) { cerca(QStringLiteral("SCOGNOME"), testo); });
    connect(edCercaNome, &QLineEdit::textEdited, this,
            [this](const QString& testo) { cerca(QStringLiteral("SNOME"), testo); });
    ricerca->addWidget(new QLabel(QStringLiteral("Cognome :")));
    ricerca->addWidget(edCercaCognome);
    ricerca->addWidget(new QLabel(QStringLiteral("Nome :")));
    ricerca->addWidget(edCercaNome);
    layoutCorpo()->addLayout(ricerca);

    auto* simpatizzante = new QGroupBox(QStringLiteral("Simpatizzante :"));
    auto* grigliaSimp = new QGridLayout(simpatizzante);
    aggiungiCampo(grigliaSimp, 0, 0, QStringLiteral("Cognome :"), QStringLiteral("SCOGNOME"), 30);
    aggiungiCampo(grigliaSimp, 0, 2, QStringLiteral("Nome :"), QStringLiteral("SNOME"), 30);
    aggiungiCampo(grigliaSimp, 1, 0, QStringLiteral("C.Fisc. :"), QStringLiteral("SCODFISC"), 30);
    aggiungiCampo(grigliaSimp, 1, 2, QStringLiteral("P. Iva :"), QStringLiteral("SPARTIVA"), 15);
    ckSedeLuma = new QCheckBox(QStringLiteral("Sede LUMA"));
    grigliaSimp->addWidget(ckSedeLuma, 2, 1);
    // clicked comes only from the operator, so the setChecked in adattaAlloStato does not write
    // the row back; the column holds "S" or "N".
    connect(ckSedeLuma, &QCheckBox::clicked, this, [this](bool spuntato) {
        tbSysForm->impostaValore(QStringLiteral("BSEDELUMA"),
                                 spuntato ? QStringLiteral("S") : QStringLiteral("N"));
    });

    auto* dati = new QGroupBox(QStringLiteral("Dati  :"));
    auto* grigliaDati = new QGridLayout(dati);
    aggiungiCampo(grigliaDati, 0, 0, QStringLiteral("Indirizzo :"), QStringLiteral("SINDIRIZZO"), 100);
    aggiungiCampo(grigliaDati, 0, 2, QStringLiteral("C.A.P. :"), QStringLiteral("SCAP"), 5);
    aggiungiCampo(grigliaDati, 1, 0, QStringLiteral("Città :"), QStringLiteral("SCITTA"), 100);
    aggiungiCampo(grigliaDati, 1, 2, QStringLiteral("Prov. :"), QStringLiteral("SPROVINCIA"), 2);
    aggiungiCampo(grigliaDati, 2, 0, QStringLiteral("Telefono :"), QStringLiteral("STELEFONO"), 15);
    aggiungiCampo(grigliaDati, 2, 2, QStringLiteral("Telefono :"), QStringLiteral("STELEFONO2"), 15);
    aggiungiCampo(grigliaDati, 3, 0, QStringLiteral("Fax :"), QStringLiteral("STELEFONO3"), 15);
    aggiungiCampo(grigliaDati, 3, 2, QStringLiteral("E-Mail :"), QStringLiteral("SEMAIL"), 100);
    edNote = new QTextEdit;
    edNote->setObjectName(QStringLiteral("MNOTE"));
    edNote->setAcceptRichText(true);
    edNote->setMinimumHeight(90);
    grigliaDati->addWidget(new QLabel(QStringLiteral("Note :")), 4, 0, Qt::AlignTop);
    // The notes span columns 1 to 3, under both pairs of fields above.
    grigliaDati->addWidget(edNote, 4, 1, 1, 3);
    collegaCampo(edNote, QStringLiteral("MNOTE"));
    campi.insert(QStringLiteral("MNOTE"), edNote);

    // Privacy: the notice signed and the consent to each channel.
    auto* privacy = new QGroupBox(QStringLiteral("Privacy :"));
    auto* grigliaPrivacy = new QGridLayout(privacy);
    auto* informativa = new CampoData;
    informativa->setObjectName(QStringLiteral("DINFORMATIVA"));
    grigliaPrivacy->addWidget(new QLabel(QStringLiteral("Informativa il :")), 0, 0, Qt::AlignRight);
    grigliaPrivacy->addWidget(informativa, 0, 1);
    collegaCampo(informativa, QStringLiteral("DINFORMATIVA"));
    campi.insert(QStringLiteral("DINFORMATIVA"), informativa);
    // Each entry is column, label, grid row and label column; the widget goes one column to the
    // right, so the SMS consent sits at row 0, columns 2 and 3, beside the date in columns 0 and
    // 1.
    const std::tuple<const char*, const char*, int, int> consensi[] = {
        {"SCONSENSO_SMS", "Consenso SMS :", 0, 2},
        {"SCONSENSO_EMAIL", "Consenso e-mail :", 1, 0},
        {"SCONSENSO_POSTA", "Consenso posta :", 1, 2}};
    for (const auto& [colonna, etichetta, riga, col] : consensi) {
        auto* scelta = new SceltaConsenso;
        scelta->setObjectName(QLatin1String(colonna));
        grigliaPrivacy->addWidget(new QLabel(QLatin1String(etichetta)), riga, col, Qt::AlignRight);
        grigliaPrivacy->addWidget(scelta, riga, col + 1);
        collegaCampo(scelta, QLatin1String(colonna));
        campi.insert(QLatin1String(colonna), scelta);
    }

    layoutCorpo()->addWidget(simpatizzante);
    layoutCorpo()->addWidget(dati);
    layoutCorpo()->addWidget(privacy);

    connect(tbSysForm, &TabellaDati::rigaCambiata, this, &TfrSimpatizzanti::adattaAlloStato);
    connect(tbSysForm, &TabellaDati::statoCambiato, this, &TfrSimpatizzanti::adattaAlloStato);
    resize(760, 560);
}

// Puts the label at colonna and the field at colonna + 1, binds the field to its column, and caps
// typing at lunghezza characters, e.g. 2 for the province.
QLineEdit* TfrSimpatizzanti::aggiungiCampo(QGridLayout* griglia, int riga, int colonna,
                                           const QString& etichetta, const QString& campo, int lunghezza) {
    auto* casella = new QLineEdit;
    casella->setObjectName(campo);
    casella->setMaxLength(lunghezza);
    griglia->addWidget(new QLabel(etichetta), riga, colonna, Qt::AlignRight);
    griglia->addWidget(casella, riga, colonna + 1);
    collegaCampo(casella, campo);
    campi.insert(campo, casella);
    return casella;
}

void TfrSimpatizzanti::FormShow() {
    TfrSysDBForm::FormShow();
    // Opens on the last row; adattaAlloStato is also called directly so the box and the searches
    // match that row even if no change signal arrives.
    tbSysForm->Last();
    adattaAlloStato();
}

// The stored code is read only after the base class accepts the edit; on refusal the old value is
// kept.
bool TfrSimpatizzanti::tbSysFormBeforeEdit() {
    if (!TfrSysDBForm::tbSysFormBeforeEdit())
        return false;
    m_codiceFiscalePrima = tbSysForm->valore(QStringLiteral("SCODFISC"));
    return true;
}

// A refusal from the base class wins, and the tax code check is not run.
std::optional<Rifiuto> TfrSimpatizzanti::tbSysFormBeforePost() {
    if (auto rifiuto = TfrSysDBForm::tbSysFormBeforePost())
        return rifiuto;
    QVariantMap valori;
    for (const char* colonna : {"SCOGNOME", "SNOME", "SCODFISC"})
        valori.insert(QLatin1String(colonna), tbSysForm->valore(QLatin1String(colonna)));
    // Surname, name and code come from the row being saved; m_codiceFiscalePrima is null for a new
    // row.
    const EsitoControlloCf cf = ControlloCodiceFiscale::Simpatizzante(valori, m_codiceFiscalePrima);
    // A non-empty refusal text blocks saving and is shown under the title "Codice fiscale".
    if (!cf.rifiuto.isEmpty())
        return Rifiuto{cf.rifiuto, QStringLiteral("Codice fiscale")};
    // Warnings alone do not block saving: the operator is asked, and any answer but Yes returns an
    // empty refusal, so the row is not saved.
    if (!cf.avvisi.isEmpty() &&
        Messaggio(ControlloCodiceFiscale::Domanda(cf.avvisi), QStringLiteral("Codice fiscale"),
                  Pulsanti::YesNo, Icona::Avviso, true) != Risposta::Yes)
        return Rifiuto{};
    return std::nullopt;
}

void TfrSimpatizzanti::tbSysFormNewRecord() {
    TfrSysDBForm::tbSysFormNewRecord();
    // A new row has no earlier code, so its code is checked as typed anew.
    m_codiceFiscalePrima = QVariant();
    // New supporters start as not a LUMA site, so the box reads unchecked.
    tbSysForm->impostaValore(QStringLiteral("BSEDELUMA"), QStringLiteral("N"));
}

void TfrSimpatizzanti::adattaAlloStato() {
    const bool modifica = tbSysForm->inModifica();
    // The box can be clicked only while editing, but shows the row's value at all times.
    ckSedeLuma->setEnabled(modifica);
    // The value is trimmed, so "S" padded with trailing spaces still counts as checked.
    ckSedeLuma->setChecked(tbSysForm->valore(QStringLiteral("BSEDELUMA")).toString().trimmed() ==
                           QLatin1String("S"));
    // Searching moves to another row, so it is turned off while a row is being edited.
    edCercaCognome->setEnabled(!modifica);
    edCercaNome->setEnabled(!modifica);
}

void TfrSimpatizzanti::cerca(const QString& campo, const QString& testo) {
    // An empty box, such as after deleting the last letter, leaves the current row where it is.
    if (!testo.isEmpty())
        tbSysForm->Locate(campo, testo, true);
}

void TfrSimpatizzanti::Stampa(ModoStampa modo) {
    // A pending edit must be saved first; if saving fails nothing is printed.
    if (tbSysForm->inModifica() && !Salva())
        return;
    TfrTipoStampaSimpatiz dialogo(this);
    const int scelta = dialogo.esegui();
    // Cancel, or no choice (already said), prints nothing.
    if (scelta < TfrTipoStampaSimpatiz::kScheda || scelta > TfrTipoStampaSimpatiz::kElenco)
        return;
    const bool soloSedi = dialogo.chkSoloSedi->isChecked();
    // Order 1 is "Città", the second order set in the constructor; any other order prints by
    // surname.
    const QString ordine = ordineScelto() == 1 ? QStringLiteral("Città") : QStringLiteral("Cognome");

    ElencoDaStampare elenco;
    QString sottotitolo;
    if (scelta == TfrTipoStampaSimpatiz::kScheda) {
        // The single sheet uses the current row's ICODICE.
        elenco = StampeElenchi::SchedaSimpatizzante(tbSysForm->valore(QStringLiteral("ICODICE")).toInt(),
                                                    soloSedi);
    } else {
        const QList<CampoMaschera> campiFiltro{{QStringLiteral("SCOGNOME"), QStringLiteral("Cognome :")},
                                               {QStringLiteral("SNOME"), QStringLiteral("Nome :")},
                                               {QStringLiteral("SCAP"), QStringLiteral("C.A.P. :")},
                                               {QStringLiteral("SCITTA"), QStringLiteral("Città :")},
                                               {QStringLiteral("SPROVINCIA"), QStringLiteral("Provincia :")}};
        // The filter offers only these five columns, and its labels are reused below for the
        // subtitle.
        TfrFiltro filtro(campiFiltro, {}, this);
        filtro.setWindowTitle(QStringLiteral("Filtra i dati per la stampa"));
        // Cancelling the filter prints nothing.
        if (EseguiDialogo(filtro) != QDialog::Accepted)
            return;
        const QList<CriterioFiltro> criteri = filtro.criteri();
        QString condizione;
        QString errore;
        // The criteria are turned into a condition against the columns of TB_SIMPATIZZANTI; on
        // failure the error text is shown and nothing is printed.
        if (!FiltroDati::condizione(db().record(QStringLiteral("TB_SIMPATIZZANTI")), criteri, db().driver(),
                                    &condizione, &errore)) {
            Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
            return;
        }
        elenco = StampeElenchi::Simpatizzanti(soloSedi, ordine, condizione);
        QMap<QString, QString> etichette;
        for (const CampoMaschera& campo : campiFiltro)
            etichette.insert(campo.nome, campo.etichetta);
        // The subtitle states the criteria by their screen labels and the order chosen.
        sottotitolo = SottotitoloFiltro(criteri, etichette, ordine);
    }
    Report report;
    // Only the list uses the list report; the other two choices use the sheet report, fed either
    // by one supporter or by the filtered selection.
    report.carica(scelta == TfrTipoStampaSimpatiz::kElenco ? QStringLiteral("ElencoSimpatizzanti")
                                                           : QStringLiteral("SchedaSimpatizzante"));
    report.impostaTesto(QStringLiteral("Dati"), VariabiliSessione::intestazione());
    // The header band follows the session setting.
    report.impostaVisibile(QStringLiteral("BandIntesta"), sessione().StampaIntestazione);
    if (scelta == TfrTipoStampaSimpatiz::kElenco)
        report.impostaTesto(QStringLiteral("SottoTitolo"), sottotitolo);
    // The SQL and its bound values are registered under the name "frSimpatizzanti.sqlStampa".
    report.registraDati(QStringLiteral("frSimpatizzanti.sqlStampa"),
                        std::make_shared<DatiSql>(db(), elenco.sql, elenco.valori));
    EseguiReport(report, modo, this);
}

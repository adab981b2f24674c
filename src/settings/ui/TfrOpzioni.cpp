/*
 * Runs the options window over the TB_AZIENDA table and the per-station values. On the "Sezione"
 * page each line edit is bound to a column by collegaCampo, and typing starts an insert or an edit
 * through iniziaModifica. mostraRiga copies the record back into the fields whenever the table
 * reports a change, and m_scrivendo stops that echo while the form itself is writing. The other
 * pages hold station values, logos and hidden technician tools. OK saves in a fixed order (groups,
 * station values, SMS password, record, whole-section group, menu configuration), then reloads the
 * settings and closes.
 */
#include "TfrOpzioni.h"

#include "ArchivioSezioni.h"
#include "BackupAutomatico.h"
#include "CaricaImpostazioni.h"
#include "CartellaProgramma.h"
#include "DepositoSegreti.h"
#include "EseguiDialogo.h"
#include "GrigliaGruppi.h"
#include "LumaIni.h"
#include "Messaggio.h"
#include "PaginaConfigurazione.h"
#include "PaginaManutenzione.h"
#include "PaginaVarie.h"
#include "Sessione.h"
#include "TDataMod.h"
#include "TabellaDati.h"
#include "TfrSezioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kProblemiGiornale =
    QStringLiteral("Attenzione: problemi su registrazione dati per trasmissione a sede Provinciale");

// "Entering Sezione:" starts the edit, like typing in the other fields.
class IngressoCampo : public QObject {
public:
    IngressoCampo(QObject* genitore, std::function<void()> azione)
        : QObject(genitore), m_azione(std::move(azione)) {}
    // Returning false lets the combo box still receive its focus event; the filter only adds the
    // action.
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::FocusIn)
            m_azione();
        return false;
    }

private:
    std::function<void()> m_azione;
};

} // namespace

TfrOpzioni::TfrOpzioni(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frOpzioni"), parent, db), m_salvataggio(this->db()) {
    setWindowTitle(QStringLiteral("Opzioni"));
    pnSysDbForm->setText(QStringLiteral("OPZIONI"));
    tbSysForm->setTable(QStringLiteral("TB_AZIENDA"));
    DBNav->hide();
    rgOrdina->hide();

    // The pages keep pointers to these chooser members, so the members must live as long as the
    // pages.
    sceltaStampante = [this](const QString& attuale) -> std::optional<QString> {
        QPrinter stampante;
        if (!attuale.isEmpty())
            stampante.setPrinterName(attuale);
        QPrintDialog dialogo(&stampante, this);
        if (EseguiDialogo(dialogo) != QDialog::Accepted)
            return std::nullopt;
        return stampante.printerName();
    };
    sceltaFile = [this](const QString& titolo, const QString& attuale) {
        QFileDialog dialogo(this, titolo, attuale,
                            QStringLiteral("Immagini (*.bmp *.png *.jpg *.jpeg);;Tutti (*)"));
        dialogo.setFileMode(QFileDialog::ExistingFile);
        // A cancelled dialog gives an empty string, which PaginaStampe reads as "keep the old
        // logo".
        if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        return dialogo.selectedFiles().first();
    };

    pcOpzioni = new QTabWidget;
    pcOpzioni->setObjectName(QStringLiteral("pcOpzioni"));
    tsSezione = creaPaginaSezione();
    tsVarie = new PaginaVarie(&sceltaStampante);
    tsStampe = new PaginaStampe(&sceltaFile);
    tsManutenzione = new PaginaManutenzione(this->db());
    tsConfigurazione = new PaginaConfigurazione(this->db());
    pcOpzioni->addTab(tsSezione, QStringLiteral("Sezione"));
    pcOpzioni->addTab(tsVarie, QStringLiteral("Varie"));
    pcOpzioni->addTab(tsStampe, QStringLiteral("Stampe"));
    pcOpzioni->addTab(tsManutenzione, QStringLiteral("Manutenzione"));
    pcOpzioni->addTab(tsConfigurazione, QStringLiteral("Configurazione"));
    // Both technician pages start hidden. Ctrl+Alt+M shows "Manutenzione", and "Configurazione"
    // appears only while the maintenance code is accepted.
    pcOpzioni->setTabVisible(pcOpzioni->indexOf(tsManutenzione), false);
    pcOpzioni->setTabVisible(pcOpzioni->indexOf(tsConfigurazione), false);
    connect(pcOpzioni, &QTabWidget::currentChanged, this, &TfrOpzioni::paginaCambiata);
    connect(tsManutenzione, &PaginaManutenzione::sbloccoCambiato, this, [this](bool sbloccata) {
        pcOpzioni->setTabVisible(pcOpzioni->indexOf(tsConfigurazione), sbloccata);
    });
    auto* tecnico = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M), this);
    // The shortcut works only while focus is inside this form.
    tecnico->setContext(Qt::WidgetWithChildrenShortcut);
    connect(tecnico, &QShortcut::activated, this, &TfrOpzioni::mostraManutenzione);

    cbAuto = new QCheckBox(QStringLiteral("Non visualizzare più questa finesta all'avvio del programma"));
    cbAuto->setObjectName(QStringLiteral("cbAuto"));
    btOK = new QPushButton(QStringLiteral("OK"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btAnnulla = new QPushButton(QStringLiteral("Annulla"));
    btAnnulla->setObjectName(QStringLiteral("btAnnulla"));
    for (QPushButton* pulsante : {btOK, btAnnulla})
        pulsante->setMinimumWidth(96);
    connect(btOK, &QPushButton::clicked, this, &TfrOpzioni::btOKClick);
    connect(btAnnulla, &QPushButton::clicked, this, &TfrOpzioni::btAnnullaClick);
    auto* piede = new QHBoxLayout;
    piede->addWidget(cbAuto);
    piede->addStretch();
    piede->addWidget(btOK);
    piede->addWidget(btAnnulla);
    layoutCorpo()->addWidget(pcOpzioni, 1);
    layoutCorpo()->addLayout(piede);

    // Both row changes and state changes redraw the fields, so entering or leaving edit mode shows
    // the record's current values.
    connect(tbSysForm, &TabellaDati::rigaCambiata, this, &TfrOpzioni::mostraRiga);
    connect(tbSysForm, &TabellaDati::statoCambiato, this, &TfrOpzioni::mostraRiga);
    resize(900, 640);
}

QWidget* TfrOpzioni::creaPaginaSezione() {
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tsSezione"));
    const LunghezzeColonne lunghezze(db(), QStringLiteral("TB_AZIENDA"));
    const auto campo = [&](QLineEdit*& edit, const char* nome, const QString& colonna) {
        edit = new QLineEdit;
        edit->setObjectName(QLatin1String(nome));
        // A column with no known length (0 or less) leaves the field unlimited.
        if (lunghezze.massimo(colonna) > 0)
            edit->setMaxLength(lunghezze.massimo(colonna));
        collegaCampo(edit, colonna);
    };
    campo(edRagSociale, "edRagSociale", QStringLiteral("SRAGSOCIALE"));
    campo(edIndirizzo, "edIndirizzo", QStringLiteral("SINDIRIZZO"));
    campo(edCap, "edCap", QStringLiteral("SCAP"));
    campo(edCitta, "edCitta", QStringLiteral("SCITTA"));
    campo(edProv, "edProv", QStringLiteral("SPROV"));
    campo(edTelefono1, "edTelefono1", QStringLiteral("STELEFONO1"));
    campo(edTelefono2, "edTelefono2", QStringLiteral("STELEFONO2"));
    campo(edFax, "edFax", QStringLiteral("SFAX"));
    campo(edPresidente, "edPresidente", QStringLiteral("SPRESIDENTE"));
    campo(edCellulare, "edCellulare", QStringLiteral("SCELLULARE"));
    campo(edEmail, "edEmail", QStringLiteral("SEMAIL"));
    edCap->setMaximumWidth(64);
    edProv->setMaximumWidth(40);

    cbSezione = new QComboBox;
    cbSezione->setObjectName(QStringLiteral("cbSezione"));
    cbSezione->setMinimumWidth(240);
    // The filter is parented to the combo box, so it is destroyed with it.
    cbSezione->installEventFilter(new IngressoCampo(cbSezione, [this] { iniziaModifica(); }));
    connect(cbSezione, &QComboBox::activated, this, &TfrOpzioni::cbSezioneChange);
    btSezioni = new QPushButton(QStringLiteral("Sezioni..."));
    btSezioni->setObjectName(QStringLiteral("btSezioni"));
    btSezioni->setToolTip(QStringLiteral("Aggiunge le sezioni dell'associazione"));
    connect(btSezioni, &QPushButton::clicked, this, &TfrOpzioni::btSezioniClick);
    // aggiornaSezione locks the section once one is stored; Shift+F5 in the heading field unlocks
    // the combo so the section can be changed.
    auto* riabilita = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5), edRagSociale);
    riabilita->setContext(Qt::WidgetShortcut);
    connect(riabilita, &QShortcut::activated, this, [this] { cbSezione->setEnabled(true); });

    // Several short fields on one line, each after its label.
    const auto riga = [](QWidget* primo, const QList<QPair<QString, QWidget*>>& altri) {
        auto* layout = new QHBoxLayout;
        // Fields with a fixed maximum width get no stretch and the others share the space. On the
        // C.A.P. line, edCap (64 px) and edProv (40 px) keep their width while edCitta grows.
        layout->addWidget(primo, primo->maximumWidth() < QWIDGETSIZE_MAX ? 0 : 1);
        for (const auto& [etichetta, campo] : altri) {
            // An empty label adds the field on its own, as for the second phone.
            if (!etichetta.isEmpty())
                layout->addWidget(new QLabel(etichetta));
            layout->addWidget(campo, campo->maximumWidth() < QWIDGETSIZE_MAX ? 0 : 1);
        }
        return layout;
    };
    auto* sezione = new QHBoxLayout;
    sezione->addWidget(cbSezione, 1);
    sezione->addWidget(btSezioni);
    auto* nota = new QLabel(QStringLiteral("(per ricesione SMS da Sede Provinciale e Centri Trasfusionali)"));
    nota->setStyleSheet(QStringLiteral("color: #555; font-size: 8pt;"));
    auto* dati = new QFormLayout;
    dati->addRow(QStringLiteral("Sezione:"), sezione);
    dati->addRow(QStringLiteral("Intestazione:"), edRagSociale);
    dati->addRow(QStringLiteral("Indirizzo :"), edIndirizzo);
    dati->addRow(QStringLiteral("C.A.P. :"), riga(edCap, {{QStringLiteral("Città :"), edCitta},
                                                          {QStringLiteral("Provincia :"), edProv}}));
    dati->addRow(QStringLiteral("Telefono :"), riga(edTelefono1, {{QString(), edTelefono2}}));
    dati->addRow(QStringLiteral("Fax:"), edFax);
    dati->addRow(QStringLiteral("Presidente:"), edPresidente);
    dati->addRow(QStringLiteral("Cellulare:"), edCellulare);
    dati->addRow(QString(), nota);
    dati->addRow(QStringLiteral("E-Mail :"), edEmail);

    grGruppi = new GrigliaGruppi(db());
    btNuovoGruppo = new QPushButton(QStringLiteral("Nuovo"));
    btNuovoGruppo->setObjectName(QStringLiteral("btNuovoGruppo"));
    btEliminaGruppo = new QPushButton(QStringLiteral("Cancella"));
    btEliminaGruppo->setObjectName(QStringLiteral("btEliminaGruppo"));
    connect(btNuovoGruppo, &QPushButton::clicked, grGruppi, &GrigliaGruppi::aggiungi);
    connect(btEliminaGruppo, &QPushButton::clicked, grGruppi, &GrigliaGruppi::elimina);
    auto* gruppi = new QGroupBox(QStringLiteral("Gruppi Sezione:"));
    auto* pulsantiGruppi = new QHBoxLayout;
    pulsantiGruppi->addWidget(btNuovoGruppo);
    pulsantiGruppi->addWidget(btEliminaGruppo);
    pulsantiGruppi->addStretch();
    auto* layoutGruppi = new QVBoxLayout(gruppi);
    layoutGruppi->addWidget(grGruppi, 1);
    layoutGruppi->addLayout(pulsantiGruppi);

    auto* layout = new QHBoxLayout(pagina);
    layout->addLayout(dati, 3);
    layout->addWidget(gruppi, 2);
    return pagina;
}

void TfrOpzioni::collegaCampo(QLineEdit* campo, const QString& colonna) {
    m_campi.append({campo, colonna});
    // textEdited fires only when the operator types, not on setText from mostraRiga, so redrawing
    // never writes the record back.
    connect(campo, &QLineEdit::textEdited, this, [this, colonna](const QString& testo) {
        if (iniziaModifica()) {
            // m_scrivendo keeps mostraRiga, if the table signals during the write, from resetting
            // the text and cursor of the field being typed in.
            m_scrivendo = true;
            tbSysForm->impostaValore(colonna, testo);
            m_scrivendo = false;
        }
    });
}

bool TfrOpzioni::iniziaModifica() {
    // A read-only table refuses the edit, and the callers then write nothing.
    if (tbSysForm->solaLettura())
        return false;
    if (tbSysForm->inModifica())
        return true;
    // Starting the edit can fire the table's state signal. m_scrivendo mutes mostraRiga meanwhile,
    // and std::exchange restores the caller's value afterwards.
    const bool scrivendo = std::exchange(m_scrivendo, true);
    // With no current row (riga() < 0) a new record is inserted; otherwise the current one is
    // edited.
    const bool iniziata = tbSysForm->riga() < 0 ? tbSysForm->Insert() : tbSysForm->Edit();
    m_scrivendo = scrivendo;
    return iniziata;
}

void TfrOpzioni::mostraRiga() {
    if (m_scrivendo)
        return;
    for (const auto& [campo, colonna] : m_campi) {
        const QString testo = tbSysForm->valore(colonna).toString();
        // Setting only text that changed keeps the cursor of the other fields where it is.
        if (campo->text() != testo)
            campo->setText(testo);
    }
    // findData gives -1 when the id is 0 or unknown, which leaves the combo blank.
    cbSezione->setCurrentIndex(cbSezione->findData(idSezione()));
}

void TfrOpzioni::caricaSezioni() {
    cbSezione->clear();
    for (const ArchivioSezioni::Sezione& sezione : ArchivioSezioni::Elenco(db()))
        cbSezione->addItem(sezione.nome, sezione.id);
    // The list has just been rebuilt, so the selection is taken again from the record.
    cbSezione->setCurrentIndex(cbSezione->findData(idSezione()));
}

void TfrOpzioni::aggiornaSezione() {
    const int id = idSezione();
    // The section can be chosen only while none is stored; the group buttons need a section and a
    // writable table.
    cbSezione->setEnabled(id == 0);
    grGruppi->impostaSezione(id);
    for (QPushButton* pulsante : {btNuovoGruppo, btEliminaGruppo})
        pulsante->setEnabled(id != 0 && !tbSysForm->solaLettura());
}

int TfrOpzioni::idSezione() const {
    return tbSysForm->valore(QStringLiteral("IDSEZIONE")).toInt();
}

void TfrOpzioni::cbSezioneChange(int indice) {
    // activated fires only for the operator's choice; an index of -1 or a refused edit changes
    // nothing.
    if (indice < 0 || !iniziaModifica())
        return;
    m_scrivendo = true;
    tbSysForm->impostaValore(QStringLiteral("IDSEZIONE"), cbSezione->itemData(indice));
    // The heading is replaced by the section's name.
    tbSysForm->impostaValore(QStringLiteral("SRAGSOCIALE"), cbSezione->itemText(indice));
    m_scrivendo = false;
    // mostraRiga was muted during the writes above, so the heading field is updated by hand.
    edRagSociale->setText(cbSezione->itemText(indice));
    grGruppi->impostaSezione(idSezione());
}

void TfrOpzioni::btSezioniClick() {
    TfrSezioni dialogo(db(), this);
    EseguiDialogo(dialogo);
    // Sections added in the dialog appear in the combo after this reload.
    caricaSezioni();
}

void TfrOpzioni::mostraManutenzione() {
    const int pagina = pcOpzioni->indexOf(tsManutenzione);
    pcOpzioni->setTabVisible(pagina, true);
    pcOpzioni->setCurrentIndex(pagina);
    tsManutenzione->edPassword->setFocus();
}

void TfrOpzioni::paginaCambiata(int indice) {
    const int precedente = std::exchange(m_paginaPrecedente, indice);
    // Coming back to "Sezione" from another page starts an edit, just as typing would.
    if (pcOpzioni->widget(indice) == tsSezione && precedente != indice)
        iniziaModifica();
    // The menu configuration is read once, the first time its page opens; btOKClick saves it only
    // if it was loaded.
    if (pcOpzioni->widget(indice) == tsConfigurazione && !tsConfigurazione->caricata())
        tsConfigurazione->carica();
}

void TfrOpzioni::FormShow() {
    TfrSysDBForm::FormShow();
    // In consultation-only mode every bound field is read-only.
    for (const auto& coppia : m_campi)
        coppia.first->setReadOnly(solaConsultazione());
    // The record as shown is remembered for m_salvataggio's later checks; row 0 is used when there
    // is no current row.
    m_salvataggio.ricorda(tbSysForm->record(qMax(tbSysForm->riga(), 0)));
    // The combo is filled before mostraRiga so that findData can select the stored section.
    caricaSezioni();
    btSezioni->setVisible(sessione().LivelloOperatore <= 0);
    aggiornaSezione();
    mostraRiga();

    const ValoriPostazione valori = ValoriPostazione::leggi();
    DepositoSegreti& deposito = depositoSegreti();
    const std::optional<QString> password = deposito.leggi(kSegretoPasswordSMS);
    // Only a stored, non-empty password shows the "memorizzata" placeholder.
    tsVarie->carica(valori, password && !password->isEmpty(), deposito.descrizione());
    mostraBackup();
    tsStampe->carica(valori.logo, valori.logoEt);
    cbAuto->setChecked(valori.nonVisualizzareOpzioni);
    // With m_paginaPrecedente at 0, selecting tsSezione (index 0) either fires no currentChanged
    // or reaches paginaCambiata with indice equal to precedente, so opening the window starts no
    // edit.
    m_paginaPrecedente = 0;
    pcOpzioni->setCurrentWidget(tsSezione);
}

void TfrOpzioni::mostraBackup() {
    const TDataMod* dataMod = TDataMod::corrente();
    // With no data module there is no copy to look at, and the page shows the warning in red.
    if (!dataMod) {
        tsVarie->mostraBackup(QStringLiteral("Nessun backup verificato"), {}, true);
        return;
    }
    const ParametriConnessione& parametri = dataMod->parametri();
    const BackupAutomatico automatico(
        parametri, LumaIni(CartellaProgramma::Percorso()).cartellaBackup(parametri.percorsoDB));
    tsVarie->mostraBackup(automatico.descrizioneUltimo(), automatico.fileUltimo(), automatico.daSegnalare());
}

std::optional<Rifiuto> TfrOpzioni::tbSysFormBeforePost() {
    // A refusal from the base class wins; the company checks run only after it passes.
    if (auto rifiuto = TfrSysDBForm::tbSysFormBeforePost())
        return rifiuto;
    const auto rifiuto = m_salvataggio.controlla(tbSysForm->record(tbSysForm->riga()));
    if (!rifiuto)
        return std::nullopt;
    // On refusal the "Sezione" page is shown and the field whose column matches the refusal gets
    // the focus.
    pcOpzioni->setCurrentWidget(tsSezione);
    for (const auto& [campo, colonna] : m_campi) {
        if (colonna == rifiuto->colonna)
            campo->setFocus();
    }
    return Rifiuto{rifiuto->testo, SalvataggioAzienda::kTitolo};
}

void TfrOpzioni::tbSysFormAfterPost() {
    TfrSysDBForm::tbSysFormAfterPost();
    QString errore;
    // A journal failure is reported, but the record stays saved.
    if (!m_salvataggio.dopoSalvataggio(tbSysForm->record(tbSysForm->riga()), &errore))
        MessaggioConDettagli(kProblemiGiornale, QStringLiteral("Contattare Assistenza!"), errore);
    // Journal rows written from now on carry the section just saved.
    if (idSezione() != 0)
        sessione().IdSezione = idSezione();
    // Evaluates the combo lock and the group buttons again, now that a section may be stored.
    aggiornaSezione();
}

void TfrOpzioni::btOKClick() {
    // A section is required before anything is saved.
    if (idSezione() == 0) {
        Messaggio(SalvataggioAzienda::kSezioneMancante, SalvataggioAzienda::kTitolo, Pulsanti::Ok,
                  Icona::Errore);
        pcOpzioni->setCurrentWidget(tsSezione);
        cbSezione->setFocus();
        return;
    }
    // Groups are saved first; a refused group keeps the window open with nothing else written.
    if (!grGruppi->salva())
        return;
    // Starting from the stored values keeps any value that no page shows.
    ValoriPostazione valori = ValoriPostazione::leggi();
    tsVarie->raccogli(valori);
    valori.logo = tsStampe->logo();
    valori.logoEt = tsStampe->logoEt();
    valori.nonVisualizzareOpzioni = cbAuto->isChecked();
    // A failure here is reported but does not stop the remaining saves.
    if (!valori.scriviOpzioni())
        Messaggio(QStringLiteral("Impossibile registrare le impostazioni della postazione."), windowTitle(),
                  Pulsanti::Ok, Icona::Errore);
    QString errore;
    // The password is written only when SMS sending is on and something was typed.
    if (const auto password = tsVarie->passwordDigitata();
        valori.invioSMS && password && !depositoSegreti().scrivi(kSegretoPasswordSMS, *password, &errore))
        Messaggio(QStringLiteral("Impossibile conservare la password SMS: ") + errore, windowTitle(),
                  Pulsanti::Ok, Icona::Errore);
    // A refused post stops here and leaves the window open for correction.
    if (tbSysForm->inModifica() && !Salva())
        return;
    // Also when nothing on the page was changed: the section has its
    // whole-section group whatever the way it was made.
    if (!m_salvataggio.assicuraGruppoTutti(idSezione(), &errore))
        MessaggioConDettagli(QStringLiteral("Impossibile creare il gruppo \"Tutti\" della sezione."),
                             SalvataggioAzienda::kTitolo, errore);
    // Skipped when the configuration page was never opened, so the stored switches stay as they
    // were.
    if (tsConfigurazione->caricata() && !tsConfigurazione->salva(&errore))
        Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
    // The settings are reloaded from the database before the window closes.
    CaricaImpostazioni(db());
    chiudi();
}

void TfrOpzioni::btAnnullaClick() {
    // Cancelling with no section set shows the warning and then asks for the program to end.
    if (idSezione() == 0) {
        Messaggio(SalvataggioAzienda::kSezioneMancante, SalvataggioAzienda::kTitolo, Pulsanti::Ok,
                  Icona::Errore);
        emit fineProgrammaRichiesta();
    }
    // The settings are reloaded and the window closes in either case.
    CaricaImpostazioni(db());
    chiudi();
}

void TfrOpzioni::chiudi() {
    // Inside an MDI area the enclosing frame is closed; otherwise the form closes itself.
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(parentWidget()))
        cornice->close();
    else
        close();
}

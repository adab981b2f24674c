/*
 * Builds the screen that prints newsletter addresses or donor availability. The left column picks
 * the way of choosing and the output (sheet, labels, list, SMS or letter); the right column holds
 * the filters. aggiornaVisibilita shows only the panels that fit the current choices, and criteri
 * turns the widgets into SelezioneDonatori::Criteri at the moment it is called. While the screen
 * exists it registers a data source under ElencoGiornalini::kDati that selects with those
 * criteria, and its destructor removes that source. Any filter change discards the SMS selection,
 * so it must be prepared again.
 */
#include "TfrStampaGiornalini.h"

#include "CatalogoDati.h"
#include "ElencoGiornalini.h"
#include "ScelteGiornalini.h"
#include "Sessione.h"
#include "TDataMod.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The people the screen's filters choose, read when a template asks: the
// designer's preview of this screen's templates.
class DatiDellaSchermata : public SorgenteDati {
public:
    DatiDellaSchermata(QSqlDatabase db, const TfrStampaGiornalini* schermata)
        : m_db(std::move(db)), m_schermata(schermata) {}
    // The query parameters are ignored. Each read selects afresh with the screen's current
    // criteria, so a preview follows the filters as they stand.
    bool leggi(const QVariantMap&, RigheDati& righe, QString& errore) override {
        return SelezioneDonatori::Seleziona(m_db, m_schermata->criteri(), &righe, &errore);
    }

private:
    QSqlDatabase m_db;
    // Not owned; the screen's destructor unregisters this source from CatalogoDati.
    const TfrStampaGiornalini* m_schermata;
};

// Sets the object name and hands the same widget back, so creating and naming fit in one
// expression. findChild and objectName checks rely on these names, as aggiornaVisibilita does for
// pnlSupporto and pnlTipoSelezione.
template <typename W> W* nominato(W* widget, const char* nome) {
    widget->setObjectName(QLatin1String(nome));
    return widget;
}

// Accepts zero to five digits, so the field may be empty. It is sized for six zeros plus 12 px of
// padding.
QLineEdit* soloCifre(const char* nome) {
    auto* campo = nominato(new QLineEdit, nome);
    campo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), campo));
    campo->setFixedWidth(campo->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return campo;
}

QDateEdit* campoData(const char* nome) {
    // Starts at today's date, with a calendar popup and the dd/MM/yyyy format.
    auto* campo = nominato(new QDateEdit(QDate::currentDate()), nome);
    campo->setCalendarPopup(true);
    campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return campo;
}

} // namespace

TfrStampaGiornalini::TfrStampaGiornalini(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frStampaGiornalini"));
    setWindowTitle(QStringLiteral("Stampa Indirizzi/Disponibilità Donatori"));
    // The lambda defers asking for the workstation's gateway until it is called.
    gateway = [] { return GatewaySms::DellaPostazione(); };
    impostaDialoghiFile();

    auto* sinistra = new QWidget;
    auto* destra = new QWidget;
    new QVBoxLayout(sinistra);
    new QVBoxLayout(destra);
    // Both columns are filled before the SMS panel is added, so it sits below the output panels on
    // the left; the stretches then keep everything at the top.
    costruisciUscite(sinistra);
    costruisciSelezione(destra);
    costruisciDisponibilita(destra);
    costruisciSms();
    sinistra->layout()->addWidget(pnlSms);
    static_cast<QVBoxLayout*>(sinistra->layout())->addStretch();
    static_cast<QVBoxLayout*>(destra->layout())->addStretch();

    // Shows the prepared SMS recipients from m_modelloSms. It stays hidden until
    // aggiornaVisibilita finds rows in SMS mode.
    grSelezione = nominato(new QTableView, "grSelezione");
    m_modelloSms = new QStandardItemModel(this);
    grSelezione->setModel(m_modelloSms);
    grSelezione->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grSelezione->verticalHeader()->hide();
    grSelezione->hide();

    lblIstruzioni = nominato(new QLabel, "lblIstruzioni");
    QFont grassetto = lblIstruzioni->font();
    grassetto.setBold(true);
    lblIstruzioni->setFont(grassetto);
    btnOk = nominato(new QPushButton(QStringLiteral("OK")), "btnOk");
    btnOk->setDefault(true);
    btnOk->setToolTip(QStringLiteral("Tasto destro: modifica il modello Giornalini"));
    // A right-click on OK opens the designer instead of printing.
    btnOk->setContextMenuPolicy(Qt::CustomContextMenu);
    btnEsci = nominato(new QPushButton(QStringLiteral("Esci")), "btnEsci");
    connect(btnOk, &QPushButton::clicked, this, &TfrStampaGiornalini::conferma);
    connect(btnOk, &QWidget::customContextMenuRequested, this, &TfrStampaGiornalini::apriDesigner);
    // Inside an MDI subwindow the subwindow itself is closed rather than only this widget inside
    // it.
    connect(btnEsci, &QPushButton::clicked, this, [this] {
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
    });

    auto* colonne = new QHBoxLayout;
    colonne->addWidget(sinistra, 1);
    colonne->addWidget(destra, 1);
    auto* piede = new QHBoxLayout;
    piede->addWidget(lblIstruzioni, 1);
    piede->addWidget(btnOk);
    piede->addWidget(btnEsci);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colonne);
    layout->addWidget(grSelezione, 1);
    layout->addLayout(piede);

    // caricaScelte fills the combos before seguiFiltri connects them, so that filling is not taken
    // as a filter change. aggiornaVisibilita runs last, to start with only the way of choosing
    // shown.
    CatalogoDati::registra(ElencoGiornalini::kDati, std::make_shared<DatiDellaSchermata>(db(), this));
    caricaScelte();
    seguiFiltri(destra);
    leggiImpostazioniFoglio();
    aggiornaVisibilita();
    istruzione(QStringLiteral("Selezionare il tipo di stampa desiderata"));
    resize(1000, 720);
}

QSqlDatabase TfrStampaGiornalini::db() {
    // Without a current TDataMod this returns an invalid QSqlDatabase, and the queries on it then
    // give empty lists or no donor.
    return TDataMod::corrente() ? TDataMod::corrente()->DB() : QSqlDatabase();
}

TfrStampaGiornalini::~TfrStampaGiornalini() {
    CatalogoDati::rimuovi(ElencoGiornalini::kDati);
}

void TfrStampaGiornalini::costruisciUscite(QWidget* colonna) {
    auto* tipo = nominato(new QGroupBox(QStringLiteral("Tipo Selezione Donatori")), "pnlTipoSelezione");
    rbSelezione = nominato(new QRadioButton(QStringLiteral("Selezione")), "rbSelezione");
    rbDisponibilita = nominato(new QRadioButton(QStringLiteral("Disponibilità")), "rbDisponibilita");
    auto* lt = new QHBoxLayout(tipo);
    lt->addWidget(rbSelezione);
    lt->addWidget(rbDisponibilita);
    lt->addStretch();
    connect(rbSelezione, &QRadioButton::toggled, this, &TfrStampaGiornalini::aggiornaVisibilita);
    connect(rbDisponibilita, &QRadioButton::toggled, this, &TfrStampaGiornalini::aggiornaVisibilita);

    auto* supporto = nominato(new QGroupBox(QStringLiteral("Supporto Stampa")), "pnlSupporto");
    grSupporto = new QButtonGroup(this);
    auto* ls = new QGridLayout(supporto);
    const QStringList voci{QStringLiteral("Su Foglio"), QStringLiteral("Su Etichette"),
                           QStringLiteral("Elenco"), QStringLiteral("SMS Sollecito"),
                           QStringLiteral("Lettera Sollecito")};
    // A button's id is its position in voci, and the code compares ids with Supporto values
    // (SmsSollecito, Elenco, LetteraSollecito), so this order must match that enum. There are
    // three per row: "SMS Sollecito", index 3, lands at row 1, column 0.
    for (int i = 0; i < voci.size(); ++i) {
        auto* rb = new QRadioButton(voci[i]);
        rbSupporto << rb;
        grSupporto->addButton(rb, i);
        ls->addWidget(rb, i / 3, i % 3);
    }
    // Only the newly checked button acts. Choosing SMS forces the donor type to Donatori and
    // resets the count of sendable messages before the credit is shown.
    connect(grSupporto, &QButtonGroup::idToggled, this, [this](int id, bool scelto) {
        if (!scelto)
            return;
        if (id == SmsSollecito) {
            cbTipoDonatori->setCurrentIndex(int(SelezioneDonatori::Tipo::Donatori));
            m_smsInviabili = 0;
            mostraCredito();
        }
        aggiornaVisibilita();
        istruzione(QStringLiteral("Impostare i filtri desiderati"));
    });

    pnlFoglio = nominato(new QGroupBox(QStringLiteral("Posizione e carattere dell'indirizzo")), "pnlFoglio");
    edMargineSx = nominato(new QDoubleSpinBox, "edMargineSx");
    edMargineSup = nominato(new QDoubleSpinBox, "edMargineSup");
    // Both margins run from 0 to 290 mm, in tenths.
    for (QDoubleSpinBox* m : {edMargineSx, edMargineSup}) {
        m->setRange(0, 290);
        m->setDecimals(1);
        m->setSuffix(QStringLiteral(" mm"));
    }
    cbFont = nominato(new QFontComboBox, "cbFont");
    edDimensione = nominato(new QSpinBox, "edDimensione");
    edDimensione->setRange(4, 72);
    btnGrassetto = nominato(new QToolButton, "btnGrassetto");
    btnGrassetto->setText(QStringLiteral("G"));
    btnCorsivo = nominato(new QToolButton, "btnCorsivo");
    btnCorsivo->setText(QStringLiteral("C"));
    for (QToolButton* b : {btnGrassetto, btnCorsivo})
        b->setCheckable(true);
    QFont f = btnGrassetto->font();
    f.setBold(true);
    btnGrassetto->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    btnCorsivo->setFont(f);
    btnColore = nominato(new QToolButton, "btnColore");
    btnColore->setText(QStringLiteral("Colore..."));
    connect(btnColore, &QToolButton::clicked, this, &TfrStampaGiornalini::scegliColore);
    auto* lf = new QFormLayout(pnlFoglio);
    lf->addRow(QStringLiteral("Da sinistra :"), edMargineSx);
    lf->addRow(QStringLiteral("Dall'alto :"), edMargineSup);
    auto* stile = new QHBoxLayout;
    stile->addWidget(cbFont, 1);
    stile->addWidget(edDimensione);
    stile->addWidget(btnGrassetto);
    stile->addWidget(btnCorsivo);
    stile->addWidget(btnColore);
    lf->addRow(QStringLiteral("Carattere :"), stile);

    pnlEtichette = nominato(new QGroupBox(QStringLiteral("Etichette")), "pnlEtichette");
    btnImpostaFoglio = nominato(new QPushButton(QStringLiteral("Imposta Foglio")), "btnImpostaFoglio");
    chkEvidenzia = nominato(new QCheckBox(QStringLiteral("Evidenzia Nome e CAP")), "chkEvidenzia");
    chkExcel = nominato(new QCheckBox(QStringLiteral("Esporta in formato Excel")), "chkExcel");
    auto* le = new QVBoxLayout(pnlEtichette);
    le->addWidget(btnImpostaFoglio, 0, Qt::AlignLeft);
    le->addWidget(chkEvidenzia);
    le->addWidget(chkExcel);

    pnlElenco = nominato(new QGroupBox(QStringLiteral("Stampa Donatori con: ")), "pnlElenco");
    cbRecapito = nominato(new QComboBox, "cbRecapito");
    auto* ll = new QHBoxLayout(pnlElenco);
    ll->addWidget(cbRecapito);
    ll->addStretch();

    pnlLettera = nominato(new QGroupBox(QStringLiteral("Lettera di sollecito")), "pnlLettera");
    btnImpostaFoglioLettera =
        nominato(new QPushButton(QStringLiteral("Imposta Foglio")), "btnImpostaFoglioLettera");
    btnModificaLettera = nominato(new QPushButton(QStringLiteral("Modifica Lettera")), "btnModificaLettera");
    edLettera = nominato(new QLineEdit, "edLettera");
    edLettera->setReadOnly(true);
    // The chosen letter is a static shared by every instance of the screen, so a new screen shows
    // the last one picked.
    edLettera->setText(LetteraScelta());
    btnScegliLettera = nominato(new QPushButton(QStringLiteral("...")), "btnScegliLettera");
    btnScegliLettera->setToolTip(QStringLiteral("Scegli la lettera (file RTF)"));
    btnNuovaLettera = nominato(new QPushButton(QStringLiteral("Nuova Lettera")), "btnNuovaLettera");
    btnCopiaTag = nominato(new QPushButton(QStringLiteral("Copia TAG")), "btnCopiaTag");
    // Both Imposta Foglio buttons open the same sheet setup.
    for (QPushButton* b : {btnImpostaFoglio, btnImpostaFoglioLettera})
        connect(b, &QPushButton::clicked, this, &TfrStampaGiornalini::impostaFoglio);
    connect(btnScegliLettera, &QPushButton::clicked, this, &TfrStampaGiornalini::scegliLettera);
    connect(btnNuovaLettera, &QPushButton::clicked, this, &TfrStampaGiornalini::nuovaLettera);
    connect(btnModificaLettera, &QPushButton::clicked, this, &TfrStampaGiornalini::apriEditorLettera);
    connect(btnCopiaTag, &QPushButton::clicked, this, &TfrStampaGiornalini::copiaTag);
    auto* lle = new QVBoxLayout(pnlLettera);
    auto* file = new QHBoxLayout;
    file->addWidget(edLettera, 1);
    file->addWidget(btnScegliLettera);
    lle->addLayout(file);
    auto* pulsantiLettera = new QHBoxLayout;
    for (QPushButton* b : {btnImpostaFoglioLettera, btnModificaLettera, btnNuovaLettera, btnCopiaTag})
        pulsantiLettera->addWidget(b);
    pulsantiLettera->addStretch();
    lle->addLayout(pulsantiLettera);

    chkIntestazione = nominato(new QCheckBox(QStringLiteral("Stampa Intestazione LUMA")), "chkIntestazione");
    chkIntestazione->setChecked(sessione().StampaIntestazione);

    auto* l = static_cast<QVBoxLayout*>(colonna->layout());
    l->addWidget(tipo);
    l->addWidget(supporto);
    // The four output panels sit together, and aggiornaVisibilita shows the one matching the
    // chosen output.
    for (QWidget* w : {static_cast<QWidget*>(pnlFoglio), static_cast<QWidget*>(pnlEtichette),
                       static_cast<QWidget*>(pnlElenco), static_cast<QWidget*>(pnlLettera)})
        l->addWidget(w);
    l->addWidget(chkIntestazione);
}

void TfrStampaGiornalini::costruisciSelezione(QWidget* colonna) {
    pnlTipoDonatori = nominato(new QGroupBox(QStringLiteral("Tipo Donatori")), "pnlTipoDonatori");
    cbTipoDonatori = nominato(new QComboBox, "cbTipoDonatori");
    // The items' order is the order of SelezioneDonatori::Tipo: the index is cast to it here, in
    // criteri and in aggiornaVisibilita.
    cbTipoDonatori->addItems({QStringLiteral("Tutti"), QStringLiteral("Donatori"),
                              QStringLiteral("Pensionati"), QStringLiteral("Simpatizzanti")});
    cbTipoDonatori->setCurrentIndex(int(SelezioneDonatori::Tipo::Donatori));
    chkFamiglie = nominato(new QCheckBox(QStringLiteral("Raggruppa per Famiglie")), "chkFamiglie");
    chkFamiglie->setChecked(true);
    auto* lt = new QHBoxLayout(pnlTipoDonatori);
    lt->addWidget(cbTipoDonatori);
    lt->addWidget(chkFamiglie);
    lt->addStretch();
    connect(cbTipoDonatori, &QComboBox::currentIndexChanged, this, &TfrStampaGiornalini::cambiaTipoDonatori);

    pnlStati = nominato(new QGroupBox(QStringLiteral("Stato Donatori")), "pnlStati");
    auto* lst = new QGridLayout(pnlStati);
    // Four boxes per row. The n-th box's state is the n-th letter of the codes in criteri, so this
    // order is the one criteri decodes.
    for (const char* stato : {"Attivi", "Esami", "Sospesi", "Candidati", "Inattivi", "Ex", "Deceduti"}) {
        auto* c = new QCheckBox(QString::fromLatin1(stato));
        c->setObjectName(QStringLiteral("chk") + c->text());
        lst->addWidget(c, int(chkStati.size()) / 4, int(chkStati.size()) % 4);
        chkStati << c;
    }
    // By default only Attivi and Esami are checked.
    chkStati[0]->setChecked(true);
    chkStati[1]->setChecked(true);

    pnlSoloDonatore = nominato(new QGroupBox(QStringLiteral("Solo Donatore ")), "pnlSoloDonatore");
    edSoloDonatore = nominato(new QLineEdit, "edSoloDonatore");
    edSoloDonatore->setPlaceholderText(QStringLiteral("tessera o cognome, poi Invio"));
    lblSoloDonatore = nominato(new QLabel, "lblSoloDonatore");
    btnTogliDonatore = nominato(new QToolButton, "btnTogliDonatore");
    btnTogliDonatore->setText(QStringLiteral("X"));
    btnTogliDonatore->setToolTip(QStringLiteral("Tutti i donatori"));
    // The lookup runs when editing ends and sets m_soloTessera. The X button clears the text and
    // looks up again, which finds nobody, resets the card to 0 and empties the label.
    connect(edSoloDonatore, &QLineEdit::editingFinished, this, &TfrStampaGiornalini::cercaDonatore);
    connect(btnTogliDonatore, &QToolButton::clicked, this, [this] {
        edSoloDonatore->clear();
        cercaDonatore();
    });
    auto* ld = new QHBoxLayout(pnlSoloDonatore);
    edSoloDonatore->setMinimumWidth(
        edSoloDonatore->fontMetrics().horizontalAdvance(edSoloDonatore->placeholderText()) + 16);
    ld->addWidget(edSoloDonatore);
    ld->addWidget(lblSoloDonatore, 1);
    ld->addWidget(btnTogliDonatore);

    auto* citta = new QGroupBox(QStringLiteral("Città"));
    rbTutteCitta = nominato(new QRadioButton(QStringLiteral("Tutte")), "rbTutteCitta");
    rbSoloCitta = nominato(new QRadioButton(QStringLiteral("Solo città")), "rbSoloCitta");
    rbTutteCitta->setChecked(true);
    edCitta = nominato(new QLineEdit, "edCitta");
    edCitta->setMaxLength(50);
    edCitta->setEnabled(false);
    // The city can be typed only while "Solo città" is chosen, and criteri ignores it otherwise.
    connect(rbSoloCitta, &QRadioButton::toggled, edCitta, &QWidget::setEnabled);
    auto* lc = new QHBoxLayout(citta);
    lc->addWidget(rbTutteCitta);
    lc->addWidget(rbSoloCitta);
    lc->addWidget(edCitta, 1);

    auto* ordine = new QGroupBox(QStringLiteral("Stampa Ordinati Per"));
    cbOrdine = nominato(new QComboBox, "cbOrdine");
    cbOrdine->addItems({QStringLiteral("Città+indirizzo"), QStringLiteral("Città+Donatore"),
                        QStringLiteral("Donatore"), QStringLiteral("Ultima Donazione")});
    // The items follow SelezioneDonatori::Ordine, and criteri casts the index to it.
    cbOrdine->setCurrentIndex(int(SelezioneDonatori::Ordine::CittaIndirizzo));
    auto* lo = new QHBoxLayout(ordine);
    lo->addWidget(cbOrdine);
    lo->addStretch();

    auto* l = static_cast<QVBoxLayout*>(colonna->layout());
    for (QWidget* w : {static_cast<QWidget*>(pnlTipoDonatori), static_cast<QWidget*>(pnlStati),
                       static_cast<QWidget*>(pnlSoloDonatore), static_cast<QWidget*>(citta),
                       static_cast<QWidget*>(ordine)})
        l->addWidget(w);
}

void TfrStampaGiornalini::costruisciDisponibilita(QWidget* colonna) {
    pnlDisponibilita =
        nominato(new QGroupBox(QStringLiteral("Selezione Disponibilità alla donazione")), "pnlDisponibilita");
    cbTipoDonazione = nominato(new QComboBox, "cbTipoDonazione");
    dtDisponibilita = campoData("dtDisponibilita");
    cbGruppo = nominato(new QComboBox, "cbGruppo");
    cbRh = nominato(new QComboBox, "cbRh");
    // Rh options carry the sign between brackets, and criteri keeps the character at position 1.
    // So "[+]" gives "+", and the empty item gives an empty string.
    cbRh->addItems({QString(), QStringLiteral("[+]"), QStringLiteral("[-]")});
    chkNonSollecitati =
        nominato(new QCheckBox(QStringLiteral("Non ancora sollecitati dal:")), "chkNonSollecitati");
    dtNonSollecitati = campoData("dtNonSollecitati");
    dtNonSollecitati->setEnabled(false);
    // Each date or age field is enabled only with its checkbox, and criteri reads it only then.
    connect(chkNonSollecitati, &QCheckBox::toggled, dtNonSollecitati, &QWidget::setEnabled);
    edGiorni = soloCifre("edGiorni");
    chkEta =
        nominato(new QCheckBox(QStringLiteral("Non selezionare Donatori con età  superiore a  ")), "chkEta");
    edEta = soloCifre("edEta");
    edEta->setEnabled(false);
    connect(chkEta, &QCheckBox::toggled, edEta, &QWidget::setEnabled);

    auto* l = new QFormLayout(pnlDisponibilita);
    l->addRow(QStringLiteral("Tipo Donazione :"), cbTipoDonazione);
    l->addRow(QStringLiteral("Disp. alla Data :"), dtDisponibilita);
    auto* gruppo = new QHBoxLayout;
    gruppo->addWidget(cbGruppo);
    gruppo->addWidget(new QLabel(QStringLiteral("Rh :")));
    gruppo->addWidget(cbRh);
    gruppo->addStretch();
    l->addRow(QStringLiteral("Gruppo Sanguigno :"), gruppo);
    auto* sollecito = new QHBoxLayout;
    sollecito->addWidget(chkNonSollecitati);
    sollecito->addWidget(dtNonSollecitati);
    sollecito->addStretch();
    l->addRow(sollecito);
    auto* giorni = new QHBoxLayout;
    giorni->addWidget(new QLabel(QStringLiteral("Che non effettua donazioni da  almeno")));
    giorni->addWidget(edGiorni);
    giorni->addWidget(new QLabel(QStringLiteral("gg.")));
    giorni->addStretch();
    l->addRow(giorni);
    auto* eta = new QHBoxLayout;
    eta->addWidget(chkEta);
    eta->addWidget(edEta);
    eta->addWidget(new QLabel(QStringLiteral(" anni compiuti")));
    eta->addStretch();
    l->addRow(eta);
    auto* nota = new QLabel(QStringLiteral(
        "ATTENZIONE: Quando non è impostato un intervallo di tempo minimo fra l'ultimo tipo di donazione "
        "effettuata dal donatore ed il tipo di donazione richiesta vengono assunti 90 gg."));
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color: #a00000"));
    l->addRow(nota);
    colonna->layout()->addWidget(pnlDisponibilita);
}

void TfrStampaGiornalini::seguiFiltri(QWidget* filtri) {
    // Messages go to the people the grid shows: once a filter changes, the
    // grid no longer says who they are, so "Prepara" must run again.
    const auto cambiata = [this] { scartaSelezioneSms(); };
    // Besides the widgets inside the filters column, found by type, the two mode buttons in the
    // other column are followed too.
    for (QRadioButton* modo : {rbSelezione, rbDisponibilita})
        connect(modo, &QRadioButton::toggled, this, cambiata);
    for (QAbstractButton* b : filtri->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::toggled, this, cambiata);
    for (QLineEdit* e : filtri->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, cambiata);
    for (QComboBox* c : filtri->findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, cambiata);
    for (QDateEdit* d : filtri->findChildren<QDateEdit*>())
        connect(d, &QDateEdit::dateChanged, this, cambiata);
}

void TfrStampaGiornalini::caricaScelte() {
    // Descriptions are shown and codes kept as item data. Index -1 leaves no type chosen, which
    // criteri turns into an empty code. The empty first group means no group filter, and criteri
    // then leaves Rh empty as well.
    for (const auto& [codice, descrizione] : ScelteGiornalini::TipiDonazione(db()))
        cbTipoDonazione->addItem(descrizione, codice);
    cbTipoDonazione->setCurrentIndex(-1);
    cbGruppo->addItem(QString());
    cbGruppo->addItems(ScelteGiornalini::GruppiSanguigni(db()));
}

void TfrStampaGiornalini::aggiornaVisibilita() {
    const bool scelto = rbSelezione->isChecked() || rbDisponibilita->isChecked();
    const bool disponibilita = rbDisponibilita->isChecked();
    const Supporto s = supporto();
    const bool uscita = scelto && grSupporto->checkedId() >= 0;
    // The letter output exists only for availability, so back in Selezione mode the choice falls
    // back to Elenco.
    if (!disponibilita && s == LetteraSollecito)
        rbSupporto[Elenco]->setChecked(true);
    // Nothing but the way of choosing until one is chosen.
    for (QGroupBox* g : findChildren<QGroupBox*>())
        if (g != pnlSms && g->objectName() != QLatin1String("pnlTipoSelezione"))
            g->setVisible(scelto);
    findChild<QGroupBox*>(QStringLiteral("pnlSupporto"))->setVisible(scelto);
    chkIntestazione->setVisible(uscita);
    rbSupporto[LetteraSollecito]->setVisible(disponibilita);
    pnlFoglio->setVisible(uscita && s == SuFoglio);
    pnlEtichette->setVisible(uscita && s == SuEtichette);
    pnlElenco->setVisible(uscita && s == Elenco);
    pnlLettera->setVisible(uscita && s == LetteraSollecito);
    pnlSms->setVisible(uscita && s == SmsSollecito);
    pnlDisponibilita->setVisible(scelto && disponibilita);
    pnlTipoDonatori->setVisible(scelto && !disponibilita);
    chkFamiglie->setVisible(!disponibilita);
    // The last state box (Deceduti) is hidden and unchecked in availability mode, and criteri also
    // drops its code there.
    chkStati.last()->setVisible(!disponibilita);
    if (disponibilita)
        chkStati.last()->setChecked(false);
    const SelezioneDonatori::Tipo tipo = SelezioneDonatori::Tipo(cbTipoDonatori->currentIndex());
    // States can be chosen only for Tutti or Donatori, or in availability mode, where criteri
    // always uses Donatori.
    pnlStati->setEnabled(disponibilita || tipo == SelezioneDonatori::Tipo::Tutti ||
                         tipo == SelezioneDonatori::Tipo::Donatori);
    pnlSoloDonatore->setVisible(scelto && !disponibilita && tipo == SelezioneDonatori::Tipo::Donatori);
    grSelezione->setVisible(uscita && s == SmsSollecito && m_modelloSms->rowCount() > 0);
    // The SMS output first prepares the recipients, so the button reads Prepara. OK is enabled
    // only once both a mode and an output are chosen.
    btnOk->setText(s == SmsSollecito ? QStringLiteral("Prepara") : QStringLiteral("OK"));
    btnOk->setEnabled(uscita);

    const int recapito = cbRecapito->currentIndex();
    const QStringList recapiti =
        disponibilita ? QStringList{QStringLiteral("Tutti"), QStringLiteral("Telefono"),
                                    QStringLiteral("Cellulare"), QStringLiteral("EMail")}
                      : QStringList{QStringLiteral("Tutti"),          QStringLiteral("Telefono"),
                                    QStringLiteral("Cellulare"),      QStringLiteral("EMail"),
                                    QStringLiteral("Senza Telefono"), QStringLiteral("Senza Cellulare"),
                                    QStringLiteral("Senza EMail")};
    // The contact list has 4 items for availability and 7 otherwise. It is rebuilt only when its
    // length changes, keeping the index when it still fits: "Senza Cellulare" (5) becomes "Tutti"
    // (0) on switching to availability.
    if (cbRecapito->count() != recapiti.size()) {
        cbRecapito->clear();
        cbRecapito->addItems(recapiti);
        cbRecapito->setCurrentIndex(recapito >= 0 && recapito < recapiti.size() ? recapito : 0);
    }
}

void TfrStampaGiornalini::cercaDonatore() {
    // An empty or unmatched text gives no donor. The card then resets to 0, and the label is
    // cleared or says none was found.
    const auto trovato = ScelteGiornalini::CercaDonatore(db(), edSoloDonatore->text());
    m_soloTessera = trovato ? trovato->tessera : 0;
    if (trovato)
        lblSoloDonatore->setText(
            QStringLiteral("Tessera %1 - %2").arg(trovato->tessera).arg(trovato->nominativo));
    else
        lblSoloDonatore->setText(edSoloDonatore->text().trimmed().isEmpty()
                                     ? QString()
                                     : QStringLiteral("Nessun donatore trovato"));
}

SelezioneDonatori::Criteri TfrStampaGiornalini::criteri() const {
    using S = SelezioneDonatori;
    S::Criteri c;
    // In availability mode the type is always Donatori, and family grouping is off.
    c.modo = rbDisponibilita->isChecked() ? S::Modo::Disponibilita : S::Modo::Selezione;
    c.tipo = c.modo == S::Modo::Disponibilita ? S::Tipo::Donatori : S::Tipo(cbTipoDonatori->currentIndex());
    // The letters match the state boxes by position, so Attivi and Esami checked give "AE". In
    // availability mode a checked Deceduti box ('D') is skipped.
    const QString codici = QStringLiteral("AESCIXD");
    c.stati.clear();
    for (int i = 0; i < chkStati.size(); ++i)
        if (chkStati[i]->isChecked() && !(c.modo == S::Modo::Disponibilita && codici[i] == QLatin1Char('D')))
            c.stati += codici[i];
    c.famiglie = c.modo == S::Modo::Selezione && chkFamiglie->isChecked();
    c.citta = rbSoloCitta->isChecked() ? edCitta->text().trimmed() : QString();
    // A single card applies only to Donatori in Selezione mode, the one case where its panel is
    // visible.
    c.tessera = c.modo == S::Modo::Selezione && c.tipo == S::Tipo::Donatori ? m_soloTessera : 0;
    c.gruppoSezione = sessione().IdGruppoSezione;
    // Contact filtering applies only to the Elenco output; qMax turns an empty combo's -1 into
    // index 0.
    c.recapito = supporto() == Elenco ? S::Recapito(qMax(0, cbRecapito->currentIndex())) : S::Recapito::Tutti;
    c.ordine = S::Ordine(cbOrdine->currentIndex());
    if (c.modo == S::Modo::Disponibilita) {
        c.tipoDonazione = cbTipoDonazione->currentData().toString();
        c.allaData = dtDisponibilita->date();
        c.gruppoSanguigno = cbGruppo->currentText();
        c.rh = c.gruppoSanguigno.isEmpty() ? QString() : cbRh->currentText().mid(1, 1);
        // An unchecked age box gives 0, and an unchecked sollecito box gives a null QDate. An
        // empty days field gives -1, which keeps it distinct from a typed "0".
        c.etaMassima = chkEta->isChecked() ? edEta->text().toInt() : 0;
        c.nonSollecitatiDal = chkNonSollecitati->isChecked() ? dtNonSollecitati->date() : QDate();
        c.giorniSenzaDonare = edGiorni->text().isEmpty() ? -1 : edGiorni->text().toInt();
    }
    return c;
}

TfrStampaGiornalini::Supporto TfrStampaGiornalini::supporto() const {
    // With no button checked, checkedId is -1 and this returns Supporto 0, the first output.
    // aggiornaVisibilita checks checkedId itself before relying on the result.
    return Supporto(qMax(0, grSupporto->checkedId()));
}

// A function-local static: one string shared by all screens for the program's life. It is returned
// by reference, so callers can change the chosen letter.
QString& TfrStampaGiornalini::LetteraScelta() {
    static QString lettera;
    return lettera;
}

// The footer label, set bold in the constructor, tells the operator the next step to take.
void TfrStampaGiornalini::istruzione(const QString& testo) {
    lblIstruzioni->setText(testo);
}

/*
 * Implements the base widget of the table screens. The constructor stacks a title label, the
 * navigator bar, the filter banner, the descendant's body layout and the order group, and adds an
 * Escape shortcut. tbSysForm is given this screen as its event receiver, and the private
 * EventiTabella overrides forward each event to the virtual tbSysForm handlers, which keep
 * m_modificato and the navigator's buttons in step. The first showEvent runs FormCreate then
 * FormShow exactly once, and closeEvent runs FormCloseQuery and, if it agrees, FormClose.
 * Filtering keeps the descendant's own filter in m_filtroBase and joins the dialog's criteria onto
 * it. The Relativo return travels between screens through the shared RitornoRelativo::corrente().
 */
#include "TfrSysDBForm.h"

#include "CampiCollegati.h"
#include "DelegatoGriglia.h"
#include "FiltroDati.h"
#include "GeometriaMaschera.h"
#include "LivelliMaschere.h"
#include "Messaggio.h"
#include "RitornoRelativo.h"
#include "Sessione.h"
#include "TABLevelDlg.h"
#include "TDataMod.h"
#include "TfrFiltro.h"
#include "TfrMaschera.h"
#include "TfrTrova.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Banner text, shown in pnFiltro only while m_criteriFiltro is not empty.
const QString kFiltroAttivo = QStringLiteral("   ATTENZIONE :FILTRO ATTIVO ");

// Without a current TDataMod this yields an invalid QSqlDatabase, which the constructor then keeps
// as m_db.
QSqlDatabase databaseDellaSessione() {
    return TDataMod::corrente() ? TDataMod::corrente()->DB() : QSqlDatabase();
}

// Each call builds a fresh QSettings keyed by the session's program name, so settings are separate
// per program.
QSettings impostazioni() {
    return QSettings(QStringLiteral("Pralo"), sessione().NomeProgramma);
}

// Walks the columns in visual order and skips hidden ones. It returns the first visible column
// that is editable on this row, else the first visible one, else -1 when all are hidden. Example:
// visual order 3, 1, 2 with 3 read-only and 1 editable gives 1; with none editable it gives 3.
// Callers clamp -1 to 0.
int primaColonnaVisibile(const QTableView* griglia, const QAbstractItemModel* modello, int riga) {
    int prima = -1;
    for (int v = 0; v < griglia->horizontalHeader()->count(); ++v) {
        const int colonna = griglia->horizontalHeader()->logicalIndex(v);
        if (griglia->isColumnHidden(colonna))
            continue;
        if (prima < 0)
            prima = colonna;
        if (modello->flags(modello->index(riga, colonna)) & Qt::ItemIsEditable)
            return colonna;
    }
    return prima;
}

} // namespace

TfrSysDBForm::~TfrSysDBForm() = default;

// A valid db argument wins; otherwise the session's database is used.
TfrSysDBForm::TfrSysDBForm(const QString& nomeMaschera, QWidget* parent, QSqlDatabase db)
    : QWidget(parent), m_db(db.isValid() ? db : databaseDellaSessione()) {
    // nomeMaschera() returns objectName(), so access levels and settings keys use this trimmed
    // name.
    setObjectName(nomeMaschera.trimmed());

    tbSysForm = new TabellaDati(m_db, this);
    tbSysForm->setObjectName(QStringLiteral("tbSysForm"));
    // Passes this screen as the table's EventiTabella receiver; each private override calls the
    // matching tbSysForm... virtual.
    tbSysForm->impostaEventi(this);
    m_campiCollegati = new CampiCollegati(tbSysForm, this);
    // Both state and row changes re-enable the navigator buttons, because their availability
    // depends on both.
    connect(tbSysForm, &TabellaDati::statoCambiato, this, &TfrSysDBForm::abilitaPulsanti);
    connect(tbSysForm, &TabellaDati::rigaCambiata, this, &TfrSysDBForm::abilitaPulsanti);
    // Keeps the table's title in step with the window title.
    connect(this, &QWidget::windowTitleChanged, tbSysForm, &TabellaDati::impostaTitolo);

    pnSysDbForm = new QLabel;
    pnSysDbForm->setObjectName(QStringLiteral("pnSysDbForm"));
    pnSysDbForm->setAlignment(Qt::AlignCenter);
    pnSysDbForm->setStyleSheet(QStringLiteral("QLabel { background: #1f4e79; color: white; font-weight: bold;"
                                              " font-size: 13pt; padding: 6px; }"));

    DBNav = new NavigatoreDB;
    connect(DBNav, &NavigatoreDB::premuto, this, &TfrSysDBForm::premuto);

    btnLevel = new QToolButton;
    btnLevel->setObjectName(QStringLiteral("btnLevel"));
    btnLevel->setText(QStringLiteral("Livello"));
    btnLevel->setToolTip(QStringLiteral("Livello minimo dell'operatore per modificare i dati"));
    connect(btnLevel, &QToolButton::clicked, this, &TfrSysDBForm::btnLevelClick);

    pnFiltro = new QLabel;
    pnFiltro->setObjectName(QStringLiteral("pnFiltro"));
    pnFiltro->setStyleSheet(QStringLiteral("QLabel { background: #c00000; color: white; font-weight: bold;"
                                           " padding: 3px; }"));
    btAnnullaFilro = new QPushButton(QStringLiteral("Annulla Filtri"));
    btAnnullaFilro->setObjectName(QStringLiteral("btAnnullaFilro"));
    connect(btAnnullaFilro, &QPushButton::clicked, this, &TfrSysDBForm::btAnnullaFilroClick);

    rgOrdina = new QGroupBox(QStringLiteral(" Ordina per "));
    rgOrdina->setObjectName(QStringLiteral("rgOrdina"));
    m_ordini = new QButtonGroup(this);
    auto* scelte = new QHBoxLayout(rgOrdina);
    // The stretch goes in first; impostaOrdini inserts each radio button at its index, before the
    // stretch, so the choices stay left-aligned.
    scelte->addStretch();
    // The default orders have empty columns, and rgOrdinaClick ignores empty columns, so the base
    // choice never reorders the table.
    impostaOrdini({{QStringLiteral("Codice"), {}}, {QStringLiteral("Descrizione"), {}}});
    connect(m_ordini, &QButtonGroup::idClicked, this, &TfrSysDBForm::rgOrdinaClick);

    // Kept in m_barra so apri can measure the navigator row's width.
    auto* barra = m_barra = new QHBoxLayout;
    barra->addWidget(DBNav, 1);
    barra->addWidget(btnLevel);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(pnFiltro, 1);
    filtro->addWidget(btAnnullaFilro);
    m_corpo = new QVBoxLayout;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pnSysDbForm);
    layout->addLayout(barra);
    layout->addLayout(filtro);
    layout->addLayout(m_corpo, 1);
    layout->addWidget(rgOrdina);
    // No criteria yet, so the filter banner and its cancel button start hidden.
    DBNavFilterDialogUpdateState();

    // Escape drops the row being edited or inserted, as "Annulla" does.
    m_esc = new QShortcut(
        QKeySequence(Qt::Key_Escape), this, this,
        [this] {
            if (tbSysForm->inModifica())
                Annulla();
        },
        Qt::WidgetWithChildrenShortcut);
    // Stays off until abilitaPulsanti sees an edit or insert. WidgetWithChildrenShortcut fires it
    // only while the focus is inside this screen.
    m_esc->setEnabled(false);
}

QMdiSubWindow* TfrSysDBForm::apri(TfrSysDBForm* maschera, QMdiArea* area) {
    // The size a screen gave itself is the size of its child window's content.
    QSize dimensione = maschera->testAttribute(Qt::WA_Resized) ? maschera->size() : QSize();
    // Wide enough for the whole navigator: no button goes into an overflow menu.
    const QMargins margini = maschera->layout()->contentsMargins();
    // The navigator row's preferred width plus the layout's side margins is the least width the
    // screen may open at.
    const int barra = maschera->m_barra->sizeHint().width() + margini.left() + margini.right();
    if (dimensione.isValid())
        dimensione.setWidth(qMax(dimensione.width(), barra));
    // sizeHint returns this from now on; an invalid size falls back to QWidget's own hint.
    maschera->m_dimensionePreferita = dimensione;
    // Over a maximised screen the new one opens maximised too and fills the
    // area: sized first, it kept its own height under the merged title bar.
    const bool massimizzata = area->activeSubWindow() && area->activeSubWindow()->isMaximized();
    QMdiSubWindow* finestra = area->addSubWindow(maschera);
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    // Runs FormActivate each time this child window becomes the active one. The maschera context
    // drops the connection when the screen is destroyed.
    connect(area, &QMdiArea::subWindowActivated, maschera, [maschera, finestra](QMdiSubWindow* attiva) {
        if (attiva == finestra)
            maschera->FormActivate();
    });
    // The maximised path returns early, skipping both the m_occupaArea sizing and the remembered
    // size.
    if (massimizzata) {
        finestra->showMaximized();
        return finestra;
    }
    if (maschera->m_occupaArea) {
        // The widgets are never squeezed below what they need, as long as
        // the area has room for it.
        finestra->setMinimumSize(finestra->minimumSizeHint().boundedTo(area->viewport()->size()));
        // When the screen asked for no size and does not fill the area, neither branch runs and
        // the window keeps the size addSubWindow gave it.
        finestra->resize(area->viewport()->size());
    } else if (dimensione.isValid())
        // Never larger than the area it opens in.
        finestra->resize(
            (dimensione.grownBy(finestra->contentsMargins()) +
             QSize(0, finestra->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, finestra)))
                .boundedTo(area->viewport()->size()));
    finestra->show();
    return finestra;
}

QSize TfrSysDBForm::sizeHint() const {
    return m_dimensionePreferita.isValid() ? m_dimensionePreferita : QWidget::sizeHint();
}

// This is -1 when no choice is checked, as after impostaOrdini with an empty list.
int TfrSysDBForm::ordineScelto() const {
    return m_ordini->checkedId();
}

// Button ids equal positions in ordini, so ordineScelto() indexes m_colonneOrdine directly. Old
// buttons are deleted before the new ones are added, and the first new one is checked.
void TfrSysDBForm::impostaOrdini(const QList<Ordine>& ordini) {
    for (QAbstractButton* vecchio : m_ordini->buttons())
        delete vecchio;
    m_colonneOrdine = ordini;
    for (int i = 0; i < ordini.size(); ++i) {
        auto* scelta = new QRadioButton(ordini.at(i).etichetta);
        m_ordini->addButton(scelta, i);
        static_cast<QHBoxLayout*>(rgOrdina->layout())->insertWidget(i, scelta);
    }
    if (!ordini.isEmpty())
        m_ordini->button(0)->setChecked(true);
}

// An explicit list from impostaCampi wins. Otherwise every field of the table's record is offered,
// labelled with its horizontal header text.
QList<CampoMaschera> TfrSysDBForm::campi() const {
    if (!m_campi.isEmpty())
        return m_campi;
    QList<CampoMaschera> tutti;
    const QSqlRecord record = tbSysForm->record();
    for (int i = 0; i < record.count(); ++i)
        tutti << CampoMaschera{record.fieldName(i), tbSysForm->headerData(i, Qt::Horizontal).toString()};
    return tutti;
}

// A condition FiltroDati cannot build shows its error and returns false with the filter untouched.
// A refusal by the table returns false with no message here. In both cases m_criteriFiltro keeps
// its old criteria.
bool TfrSysDBForm::applicaFiltro(const QList<CriterioFiltro>& criteri) {
    QString condizione;
    QString errore;
    if (!FiltroDati::condizione(tbSysForm->record(), criteri, m_db.driver(), &condizione, &errore,
                                m_campiCalcolati)) {
        Messaggio(errore, QStringLiteral("Filtra i dati"), Pulsanti::Ok, Icona::Errore);
        return false;
    }
    if (!tbSysForm->impostaFiltro(FiltroDati::unisci(m_filtroBase, condizione)))
        return false;
    // Only non-empty criteria are kept. A set of all-empty criteria therefore leaves the list
    // empty and hides the banner, while the table shows just m_filtroBase.
    m_criteriFiltro.clear();
    for (const CriterioFiltro& criterio : criteri) {
        if (!criterio.vuoto())
            m_criteriFiltro << criterio;
    }
    DBNavFilterDialogUpdateState();
    return true;
}

void TfrSysDBForm::posiziona(QMdiArea* area) {
    auto* finestra = qobject_cast<QMdiSubWindow*>(parentWidget());
    // A screen that is not in a child window, or whose window is maximised, is left where it is.
    if (!finestra || finestra->isMaximized())
        return;
    const bool unica = area->subWindowList().size() == 1;
    finestra->move(GeometriaMaschera::posizione(finestra->geometry(), area->viewport()->size(), unica));
}

void TfrSysDBForm::Stampa(ModoStampa) {}

// Text still in a field or grid cell is handed to the table before Post. A failed Post leaves
// m_modificato as it was.
bool TfrSysDBForm::Salva() {
    registraCampi();
    if (!tbSysForm->Post())
        return false;
    m_modificato = false;
    return true;
}

// Called after a successful Delete. It clears m_modificato only while rows remain and returns the
// row count.
int TfrSysDBForm::Cancella() {
    const int righe = tbSysForm->numeroRighe();
    if (righe > 0)
        m_modificato = false;
    return righe;
}

void TfrSysDBForm::Annulla() {
    tbSysForm->Cancel();
    m_modificato = false;
}

// A pending edit must be saved first; a refused save keeps the dialog closed. FiltroInitDialog
// runs first so the descendant's filter is captured before any criteria are applied.
void TfrSysDBForm::Filtra() {
    if (!Salva())
        return;
    FiltroInitDialog();
    auto* dialogo = new TfrFiltro(campi(), m_criteriFiltro, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is opened non-modally, applies its criteria only on accept and is freed on close.
    connect(dialogo, &QDialog::accepted, this, [this, dialogo] { applicaFiltro(dialogo->criteri()); });
    dialogo->open();
}

// Deleting, inserting and cloning rows are always hidden here. Filter and search buttons show only
// while consulting, and Relativo only while a row is edited or inserted.
void TfrSysDBForm::AttivaPulsanti() {
    const bool consultazione = !tbSysForm->inModifica();
    DBNav->mostra(NavigatoreDB::EliminaRiga, false);
    DBNav->mostra(NavigatoreDB::InserisciRiga, false);
    DBNav->mostra(NavigatoreDB::Filtra, consultazione);
    DBNav->mostra(NavigatoreDB::CercaSpecifico, consultazione);
    DBNav->mostra(NavigatoreDB::Cerca, consultazione);
    DBNav->mostra(NavigatoreDB::Relativo, !consultazione);
    DBNav->mostra(NavigatoreDB::Clona, false);
    abilitaPulsanti();
}

void TfrSysDBForm::FormCreate() {
    m_modificato = false;
    RitornoRelativo& ritorno = RitornoRelativo::corrente();
    // The shared counter numbers every screen created; DBNavRelativoClick later uses the latest
    // number as the pending return.
    ritorno.ultimaMaschera = ++ritorno.maschereCreate;
    m_livelloMinimo = LivelliMaschere::livelloMinimo(m_db, nomeMaschera());

    QSettings salvate = impostazioni();
    QWidget* cornice = finestra();
    const QRect geometria = salvate.value(chiaveImpostazioni(QStringLiteral("Geometria"))).toRect();
    if (geometria.isValid())
        cornice->setGeometry(geometria);
    // A remembered maximised state wins. Otherwise the size is cut to the screen by
    // GeometriaMaschera::ridotta, except for screens that fill the area.
    if (salvate.value(chiaveImpostazioni(QStringLiteral("Massimizzata")), false).toBool())
        cornice->setWindowState(cornice->windowState() | Qt::WindowMaximized);
    else if (cornice->screen() && !m_occupaArea)
        cornice->resize(
            GeometriaMaschera::ridotta(cornice->size(), cornice->screen()->availableGeometry().size()));
    // A size remembered on a larger screen or main window is cut to the area.
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(cornice);
        sotto && sotto->mdiArea() && !sotto->isMaximized())
        sotto->resize(sotto->size().boundedTo(sotto->mdiArea()->viewport()->size()));

    // A saved id with no matching button is ignored and the current choice stays.
    const int ordine = salvate.value(chiaveImpostazioni(QStringLiteral("Ordine")), 0).toInt();
    if (QAbstractButton* scelta = m_ordini->button(ordine))
        scelta->setChecked(true);
    // The table is opened only once the descendant has named it. The order is applied first so the
    // first query already uses it.
    if (!tbSysForm->tableName().isEmpty()) {
        rgOrdinaClick();
        tbSysForm->Apri();
    }
}

void TfrSysDBForm::FormShow() {
    const QString avviso =
        LivelliMaschere::messaggioSolaConsultazione(m_livelloMinimo, sessione().LivelloOperatore);
    // A non-empty warning means the operator's level is below the screen's minimum: insert, edit,
    // delete and save are hidden and the table turns read-only.
    m_solaConsultazione = !avviso.isEmpty();
    if (m_solaConsultazione) {
        for (NavigatoreDB::Pulsante p :
             {NavigatoreDB::Nuovo, NavigatoreDB::Modifica, NavigatoreDB::Cancella, NavigatoreDB::Salva})
            DBNav->mostra(p, false);
        tbSysForm->impostaSolaLettura(true);
        DBNav->setToolTip(avviso);
        DBNav->setStatusTip(avviso);
        Messaggio(avviso, QStringLiteral("Accesso Maschera"), Pulsanti::Ok, Icona::Avviso);
    }
    // Cleared here so the next FiltroInitDialog captures the descendant's filter afresh.
    m_filtroBase.clear();
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(parentWidget()); cornice && cornice->mdiArea())
        posiziona(cornice->mdiArea());
    tornaAlRelativo();
    AttivaPulsanti();
    m_campiCollegati->adatta();
    // m_creata is already set by showEvent, so the focus is actually moved.
    mettiAFuoco();
}

void TfrSysDBForm::FormClose() {
    QSettings salvate = impostazioni();
    const QWidget* cornice = finestra();
    salvate.setValue(chiaveImpostazioni(QStringLiteral("Massimizzata")), cornice->isMaximized());
    // Geometry is stored only when not maximised, so the normal size is kept for the next opening.
    if (!cornice->isMaximized())
        salvate.setValue(chiaveImpostazioni(QStringLiteral("Geometria")), cornice->geometry());
    salvate.setValue(chiaveImpostazioni(QStringLiteral("Ordine")), ordineScelto());
}

bool TfrSysDBForm::FormCloseQuery() {
    RitornoRelativo& ritorno = RitornoRelativo::corrente();
    // Pending typing reaches the table before the save question is asked.
    registraCampi();
    if (m_modificato) {
        switch (Messaggio(QStringLiteral("Conferma salvataggio dati."), windowTitle(), Pulsanti::YesNoCancel,
                          Icona::Domanda)) {
        case Risposta::Yes:
            // A refused save keeps the screen open with the row in edit.
            if (!Salva())
                return false;
            break;
        case Risposta::No:
            Annulla();
            // Discarding also drops the pending return set by Relativo; the remembered one below
            // may still set it again.
            ritorno.ritornoInSospeso = 0;
            break;
        default:
            // Cancel, or a closed message box, keeps the screen open.
            return false;
        }
    }
    // A return claimed by this screen is passed on with this row's value of the table's generator
    // column, or a null key when there is none.
    if (m_ritornoRicordato != 0) {
        ritorno.ritornoInSospeso = m_ritornoRicordato;
        const QString colonna = tbSysForm->colonnaGeneratore();
        ritorno.chiaveRitorno = colonna.isEmpty() ? QVariant() : tbSysForm->valore(colonna);
    }
    ritorno.mascheraChiusa = nomeMaschera();
    return true;
}

void TfrSysDBForm::FormActivate() {
    RitornoRelativo& ritorno = RitornoRelativo::corrente();
    // Only the first screen activated after Relativo claims the return, because the shared value
    // is reset to 0 here.
    if (ritorno.ritornoInSospeso != 0) {
        m_ritornoRicordato = ritorno.ritornoInSospeso;
        ritorno.ritornoInSospeso = 0;
    }
}

// Marks the screen modified and always allows the edit.
bool TfrSysDBForm::tbSysFormBeforeEdit() {
    m_modificato = true;
    return true;
}

void TfrSysDBForm::tbSysFormAfterEdit() {
    AttivaPulsanti();
    mettiAFuoco();
}

// Marks the screen modified and always allows the insert.
bool TfrSysDBForm::tbSysFormBeforeInsert() {
    m_modificato = true;
    return true;
}

void TfrSysDBForm::tbSysFormNewRecord() {}

void TfrSysDBForm::tbSysFormAfterInsert() {
    AttivaPulsanti();
    mettiAFuoco();
}

std::optional<Rifiuto> TfrSysDBForm::tbSysFormBeforePost() {
    return std::nullopt;
}

// Clears the modified mark, refreshes the buttons and hides TrovaArticolo.
void TfrSysDBForm::tbSysFormAfterPost() {
    m_modificato = false;
    AttivaPulsanti();
    DBNav->mostra(NavigatoreDB::TrovaArticolo, false);
}

// Same as after a post: the screen is no longer modified.
void TfrSysDBForm::tbSysFormAfterCancel() {
    m_modificato = false;
    AttivaPulsanti();
    DBNav->mostra(NavigatoreDB::TrovaArticolo, false);
}

bool TfrSysDBForm::tbSysFormBeforeDelete() {
    return true;
}

void TfrSysDBForm::FiltroInitDialog() {
    // While our criteria are on, the table's filter includes them: the
    // descendant's own filter was remembered when they were set.
    if (m_criteriFiltro.isEmpty())
        m_filtroBase = tbSysForm->filter();
}

// The banner and the cancel button are visible exactly while criteria are active.
void TfrSysDBForm::DBNavFilterDialogUpdateState() {
    const bool attivo = !m_criteriFiltro.isEmpty();
    pnFiltro->setText(attivo ? kFiltroAttivo : QString());
    pnFiltro->setVisible(attivo);
    btAnnullaFilro->setVisible(attivo);
}

void TfrSysDBForm::btAnnullaFilroClick() {
    // If the table refuses the base filter, the criteria and the banner stay.
    if (!tbSysForm->impostaFiltro(m_filtroBase))
        return;
    m_criteriFiltro.clear();
    DBNavFilterDialogUpdateState();
}

void TfrSysDBForm::btnLevelClick() {
    // The level is clamped to 0..10, so -1 (consultation only) is shown as 0. The dialog is
    // non-modal and freed on close; m_livelloMinimo is not re-read here.
    auto* dialogo = new TABLevelDlg(m_db, nomeMaschera(), qBound(0, m_livelloMinimo, 10), this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

void TfrSysDBForm::DBNavRelativoClick() {
    RitornoRelativo& ritorno = RitornoRelativo::corrente();
    // Marks the most recently created screen's number as the return the next activated screen will
    // claim.
    ritorno.ritornoInSospeso = ritorno.ultimaMaschera;
}

void TfrSysDBForm::rgOrdinaClick() {
    const int scelta = ordineScelto();
    // Does nothing for -1, an index beyond the list, or an order without a column.
    if (scelta >= 0 && scelta < m_colonneOrdine.size() && !m_colonneOrdine.at(scelta).colonna.isEmpty())
        tbSysForm->ordinaPer(m_colonneOrdine.at(scelta).colonna);
}

// The delegate is parented to the grid. Rows are one font line plus 6 pixels high. Only the first
// grid linked becomes m_griglia, which primoCampo uses for focus.
void TfrSysDBForm::collegaGriglia(QTableView* griglia) {
    griglia->setModel(tbSysForm);
    griglia->setItemDelegate(new DelegatoGriglia(griglia));
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->horizontalHeader()->setStretchLastSection(true);
    griglia->verticalHeader()->setDefaultSectionSize(griglia->fontMetrics().height() + 6);
    seguiRiga(griglia);
    if (!m_griglia)
        m_griglia = griglia;
}

QList<QMetaObject::Connection> TfrSysDBForm::seguiRiga(QTableView* griglia) {
    QList<QMetaObject::Connection> collegamenti;
    // The grid is the context object, so both connections end when the grid is destroyed.
    collegamenti << connect(
        griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this, griglia](const QModelIndex& attuale) {
            // Invalid indexes, the table's current row, and moves the table accepts need nothing
            // more.
            if (!attuale.isValid() || attuale.row() == tbSysForm->riga() || tbSysForm->vaiA(attuale.row()))
                return;
            // A click selects its row after this: put the grid back once it is done.
            QTimer::singleShot(0, griglia, [this, griglia] { riallinea(griglia, tbSysForm); });
        });
    collegamenti << connect(tbSysForm, &TabellaDati::rigaCambiata, griglia,
                            [this, griglia] { riallinea(griglia, tbSysForm); });
    return collegamenti;
}

void TfrSysDBForm::riallinea(QTableView* griglia, const TabellaDati* tabella) {
    const int riga = tabella->riga();
    // Nothing is done without a current row, when the grid shows another model, or without a
    // selection model.
    if (riga < 0 || griglia->model() != tabella || !griglia->selectionModel())
        return;
    const QModelIndex attuale = griglia->currentIndex();
    if (attuale.row() == riga && griglia->selectionModel()->isRowSelected(riga))
        return;
    // The current column is kept if it is visible; otherwise the first editable visible column is
    // used, with -1 clamped to 0.
    const int colonna = attuale.isValid() && !griglia->isColumnHidden(attuale.column())
                            ? attuale.column()
                            : primaColonnaVisibile(griglia, tabella, riga);
    griglia->selectionModel()->setCurrentIndex(tabella->index(riga, qMax(colonna, 0)),
                                               QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
}

void TfrSysDBForm::collegaCampo(QWidget* campo, const QString& colonna) {
    m_campiCollegati->collega(campo, colonna);
}

// While editing, the first bound field open to typing comes first. Next comes the linked grid if
// visible, then the first tab-focusable, visible, enabled widget of the body in focus-chain order.
// The result is null when there is none.
QWidget* TfrSysDBForm::primoCampo() const {
    if (tbSysForm->inModifica()) {
        if (QWidget* campo = m_campiCollegati->primoAperto())
            return campo;
    }
    if (m_griglia && m_griglia->isVisibleTo(this))
        return m_griglia;
    const auto fuoriDalCorpo = [this](const QWidget* w) {
        return DBNav->isAncestorOf(w) || w == btnLevel || w == btAnnullaFilro || rgOrdina->isAncestorOf(w);
    };
    // The walk stops on leaving this widget's descendants or on coming back to this widget itself.
    for (QWidget* w = nextInFocusChain(); w != this && isAncestorOf(w); w = w->nextInFocusChain()) {
        if (!fuoriDalCorpo(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled())
            return w;
    }
    return nullptr;
}

// Only in edit or insert: bound fields are written first, then any open grid cell editor.
void TfrSysDBForm::registraCampi() {
    if (!tbSysForm->inModifica())
        return;
    m_campiCollegati->registra();
    // A grid cell still being typed in: its editor is a child of the grid's viewport.
    QWidget* fuoco = QApplication::focusWidget();
    // Climbs from the focus widget to the first widget whose parent is an item view's viewport;
    // that widget is the cell editor. Only this one editor is committed, through the view's
    // commitData slot.
    for (QWidget* editor = fuoco; editor && editor != this; editor = editor->parentWidget()) {
        auto* griglia = editor->parentWidget()
                            ? qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget())
                            : nullptr;
        if (griglia && editor->parentWidget() == griglia->viewport()) {
            QMetaObject::invokeMethod(griglia, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
            return;
        }
    }
}

void TfrSysDBForm::mettiAFuoco() {
    // Before the first show, FormCreate and FormShow have not run, so the focus is left alone.
    if (!m_creata)
        return;
    QWidget* campo = primoCampo();
    if (!campo)
        return;
    campo->setFocus(Qt::OtherFocusReason);
    auto* griglia = qobject_cast<QTableView*>(campo);
    if (!griglia || griglia->model() != tbSysForm || !tbSysForm->inModifica() || tbSysForm->riga() < 0)
        return;
    // A new or edited row of a grid opens with its first cell ready for typing.
    const int riga = tbSysForm->riga();
    const QModelIndex attuale = griglia->currentIndex();
    // A new row always starts on its first editable visible column; an edited one keeps its
    // visible current column.
    const bool nuova = tbSysForm->stato() == TabellaDati::Stato::Inserimento;
    const int colonna = !nuova && attuale.isValid() && !griglia->isColumnHidden(attuale.column())
                            ? attuale.column()
                            : primaColonnaVisibile(griglia, tbSysForm, riga);
    const QModelIndex indice = tbSysForm->index(riga, qMax(colonna, 0));
    griglia->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    griglia->edit(indice);
}

// The grid goes into the body. The same list becomes the dialogs' fields, and each listed column
// takes its label as header.
QTableView* TfrSysDBForm::aggiungiGriglia(const QList<CampoMaschera>& colonne) {
    auto* griglia = new QTableView;
    griglia->setObjectName(QStringLiteral("Griglia"));
    m_corpo->addWidget(griglia);
    collegaGriglia(griglia);
    impostaCampi(colonne);
    QStringList visibili;
    for (const CampoMaschera& colonna : colonne) {
        tbSysForm->setHeaderData(tbSysForm->fieldIndex(colonna.nome), Qt::Horizontal, colonna.etichetta);
        visibili << colonna.nome;
    }
    // Any table column whose name is not listed is hidden.
    for (int i = 0; i < tbSysForm->columnCount(); ++i)
        griglia->setColumnHidden(i, !visibili.contains(tbSysForm->record().fieldName(i)));
    // Moves each listed column to its list position. Example: fields A(0), B(1), C(2) and list B,
    // A: C is hidden, B moves from visual 1 to 0, and A is then already at 1.
    for (int posizione = 0; posizione < colonne.size(); ++posizione) {
        const int colonna = tbSysForm->fieldIndex(colonne.at(posizione).nome);
        griglia->horizontalHeader()->moveSection(griglia->horizontalHeader()->visualIndex(colonna),
                                                 posizione);
    }
    return griglia;
}

void TfrSysDBForm::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Later shows, such as after a minimise, do not run FormCreate and FormShow again.
    if (m_creata)
        return;
    m_creata = true;
    FormCreate();
    FormShow();
}

void TfrSysDBForm::closeEvent(QCloseEvent* evento) {
    // A refused close, for example a failed save or Cancel, keeps the window open.
    if (!FormCloseQuery()) {
        evento->ignore();
        return;
    }
    FormClose();
    evento->accept();
}

void TfrSysDBForm::premuto(NavigatoreDB::Pulsante pulsante) {
    // The navigator's buttons take no focus: what is typed in the field
    // that still has it counts, except for "Annulla".
    if (pulsante != NavigatoreDB::Annulla)
        registraCampi();
    switch (pulsante) {
    case NavigatoreDB::Primo:
        tbSysForm->First();
        break;
    case NavigatoreDB::Precedente:
        tbSysForm->Prior();
        break;
    case NavigatoreDB::Avanti10:
        tbSysForm->MoveBy(10);
        break;
    case NavigatoreDB::Nuovo:
        tbSysForm->Insert();
        break;
    case NavigatoreDB::Modifica:
        tbSysForm->Edit();
        break;
    case NavigatoreDB::Annulla:
        Annulla();
        break;
    case NavigatoreDB::Indietro10:
        tbSysForm->MoveBy(-10);
        break;
    case NavigatoreDB::Successivo:
        tbSysForm->Next();
        break;
    case NavigatoreDB::Ultimo:
        tbSysForm->Last();
        break;
    case NavigatoreDB::Cancella:
        cancellaRecord();
        break;
    case NavigatoreDB::Salva:
        Salva();
        break;
    case NavigatoreDB::Visualizza: {
        auto* dialogo = new TfrMaschera(campi(), tbSysForm->record(tbSysForm->riga()), this);
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        dialogo->open();
        break;
    }
    case NavigatoreDB::Relativo:
        DBNavRelativoClick();
        break;
    case NavigatoreDB::Aggiorna:
        // The table is reopened only if the pending row was saved.
        if (tbSysForm->Post())
            tbSysForm->Apri();
        break;
    case NavigatoreDB::Cerca:
    case NavigatoreDB::CercaSpecifico: {
        // Cerca opens the extended search and CercaSpecifico the plain one, both on the current
        // fields.
        const auto modo =
            pulsante == NavigatoreDB::Cerca ? TfrTrova::Modo::TrovaEstesa : TfrTrova::Modo::Trova;
        auto* dialogo = new TfrTrova(modo, tbSysForm, campi(), this);
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        dialogo->open();
        break;
    }
    case NavigatoreDB::Filtra:
        Filtra();
        break;
    default:
        break;
    }
}

void TfrSysDBForm::cancellaRecord() {
    // Nothing happens without a current row or on a read-only table, even though the button can be
    // enabled there.
    if (tbSysForm->riga() < 0 || tbSysForm->solaLettura())
        return;
    if (Messaggio(QStringLiteral("Cancellazione record selezionato?"), windowTitle(), Pulsanti::YesNo,
                  Icona::Domanda) != Risposta::Yes)
        return;
    if (tbSysForm->Delete())
        Cancella();
}

void TfrSysDBForm::abilitaPulsanti() {
    const bool modifica = tbSysForm->inModifica();
    const int riga = tbSysForm->riga();
    // There is a row after this one when the current row is not the last loaded one or more rows
    // can still be fetched. Example: five loaded rows, row 4 and nothing to fetch gives false. Row
    // -1 with rows loaded gives true.
    const bool dopo = riga < tbSysForm->rowCount() - 1 || tbSysForm->canFetchMore();
    DBNav->pulsante(NavigatoreDB::Primo)->setEnabled(riga > 0);
    DBNav->pulsante(NavigatoreDB::Precedente)->setEnabled(riga > 0);
    DBNav->pulsante(NavigatoreDB::Indietro10)->setEnabled(riga > 0);
    DBNav->pulsante(NavigatoreDB::Successivo)->setEnabled(dopo);
    DBNav->pulsante(NavigatoreDB::Ultimo)->setEnabled(dopo);
    DBNav->pulsante(NavigatoreDB::Avanti10)->setEnabled(dopo);
    DBNav->pulsante(NavigatoreDB::Modifica)->setEnabled(!modifica && riga >= 0);
    DBNav->pulsante(NavigatoreDB::Cancella)->setEnabled(riga >= 0);
    DBNav->pulsante(NavigatoreDB::Salva)->setEnabled(modifica);
    DBNav->pulsante(NavigatoreDB::Annulla)->setEnabled(modifica);
    // m_esc is created last in the constructor, so signals arriving before that find it null.
    if (m_esc)
        m_esc->setEnabled(modifica);
}

void TfrSysDBForm::tornaAlRelativo() {
    RitornoRelativo& ritorno = RitornoRelativo::corrente();
    // std::exchange leaves the shared key empty, so only one screen uses it. A null or 0 key, or a
    // screen without a table, does nothing.
    const QVariant chiave = std::exchange(ritorno.chiaveRitorno, QVariant());
    if (chiave.isNull() || chiave == QVariant(0) || tbSysForm->tableName().isEmpty())
        return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT SNOMECAMPO FROM TB_TABINCREM WHERE SNOMETAB = ?"));
    q.addBindValue(tbSysForm->tableName());
    // TB_TABINCREM gives this table's generator column. If it is found but Locate fails, the table
    // goes to its first row; if there is no such row, the position is not changed.
    if (q.exec() && q.next() && !tbSysForm->Locate(q.value(0).toString().trimmed(), chiave))
        tbSysForm->First();
}

// The child window frame when there is one, else this widget; geometry is saved and restored on
// it.
QWidget* TfrSysDBForm::finestra() {
    auto* cornice = qobject_cast<QMdiSubWindow*>(parentWidget());
    return cornice ? static_cast<QWidget*>(cornice) : this;
}

// Keys look like "Maschere/frDonatori/Geometria", one group per screen name.
QString TfrSysDBForm::chiaveImpostazioni(const QString& voce) const {
    return QStringLiteral("Maschere/%1/%2").arg(nomeMaschera(), voce);
}

#include "TfrSysDBForm.h"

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

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFiltroAttivo = QStringLiteral("   ATTENZIONE :FILTRO ATTIVO ");

QSqlDatabase databaseDellaSessione() {
    return TDataMod::corrente() ? TDataMod::corrente()->DB() : QSqlDatabase();
}

QSettings impostazioni() {
    return QSettings(QStringLiteral("Pralo"), sessione().NomeProgramma);
}

} // namespace

TfrSysDBForm::TfrSysDBForm(const QString& nomeMaschera, QWidget* parent, QSqlDatabase db)
    : QWidget(parent), m_db(db.isValid() ? db : databaseDellaSessione()) {
    setObjectName(nomeMaschera.trimmed());

    tbSysForm = new TabellaDati(m_db, this);
    tbSysForm->setObjectName(QStringLiteral("tbSysForm"));
    tbSysForm->impostaEventi(this);
    connect(tbSysForm, &TabellaDati::statoCambiato, this, &TfrSysDBForm::abilitaPulsanti);
    connect(tbSysForm, &TabellaDati::rigaCambiata, this, &TfrSysDBForm::abilitaPulsanti);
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
    scelte->addStretch();
    impostaOrdini({{QStringLiteral("Codice"), {}}, {QStringLiteral("Descrizione"), {}}});
    connect(m_ordini, &QButtonGroup::idClicked, this, &TfrSysDBForm::rgOrdinaClick);

    auto* barra = new QHBoxLayout;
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
    DBNavFilterDialogUpdateState();
}

QMdiSubWindow* TfrSysDBForm::apri(TfrSysDBForm* maschera, QMdiArea* area) {
    // The size a screen gave itself is the size of its child window's content.
    const QSize dimensione = maschera->testAttribute(Qt::WA_Resized) ? maschera->size() : QSize();
    QMdiSubWindow* finestra = area->addSubWindow(maschera);
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    if (dimensione.isValid())
        finestra->resize(
            dimensione.grownBy(finestra->contentsMargins()) +
            QSize(0, finestra->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, finestra)));
    connect(area, &QMdiArea::subWindowActivated, maschera, [maschera, finestra](QMdiSubWindow* attiva) {
        if (attiva == finestra)
            maschera->FormActivate();
    });
    finestra->show();
    return finestra;
}

int TfrSysDBForm::ordineScelto() const {
    return m_ordini->checkedId();
}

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

QList<CampoMaschera> TfrSysDBForm::campi() const {
    if (!m_campi.isEmpty())
        return m_campi;
    QList<CampoMaschera> tutti;
    const QSqlRecord record = tbSysForm->record();
    for (int i = 0; i < record.count(); ++i)
        tutti << CampoMaschera{record.fieldName(i), tbSysForm->headerData(i, Qt::Horizontal).toString()};
    return tutti;
}

bool TfrSysDBForm::applicaFiltro(const QList<CriterioFiltro>& criteri) {
    QString condizione;
    QString errore;
    if (!FiltroDati::condizione(tbSysForm->record(), criteri, m_db.driver(), &condizione, &errore)) {
        Messaggio(errore, QStringLiteral("Filtra i dati"), Pulsanti::Ok, Icona::Errore);
        return false;
    }
    if (!tbSysForm->impostaFiltro(FiltroDati::unisci(m_filtroBase, condizione)))
        return false;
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
    if (!finestra || finestra->isMaximized())
        return;
    const bool unica = area->subWindowList().size() == 1;
    finestra->move(GeometriaMaschera::posizione(finestra->geometry(), area->viewport()->size(), unica));
}

void TfrSysDBForm::Stampa(const QString&) {}

void TfrSysDBForm::Modifica() {
    m_modificato = true;
}

bool TfrSysDBForm::Salva() {
    if (!tbSysForm->Post())
        return false;
    m_modificato = false;
    return true;
}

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

void TfrSysDBForm::Riservata() {}

void TfrSysDBForm::Filtra() {
    if (!Salva())
        return;
    FiltroInitDialog();
    auto* dialogo = new TfrFiltro(campi(), m_criteriFiltro, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogo, &QDialog::accepted, this, [this, dialogo] { applicaFiltro(dialogo->criteri()); });
    dialogo->open();
}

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
    ritorno.ultimaMaschera = ++ritorno.maschereCreate;
    m_livelloMinimo = LivelliMaschere::livelloMinimo(m_db, nomeMaschera());

    QSettings salvate = impostazioni();
    QWidget* cornice = finestra();
    const QRect geometria = salvate.value(chiaveImpostazioni(QStringLiteral("Geometria"))).toRect();
    if (geometria.isValid())
        cornice->setGeometry(geometria);
    if (salvate.value(chiaveImpostazioni(QStringLiteral("Massimizzata")), false).toBool())
        cornice->setWindowState(cornice->windowState() | Qt::WindowMaximized);
    else if (cornice->screen())
        cornice->resize(
            GeometriaMaschera::ridotta(cornice->size(), cornice->screen()->availableGeometry().size()));

    const int ordine = salvate.value(chiaveImpostazioni(QStringLiteral("Ordine")), 0).toInt();
    if (QAbstractButton* scelta = m_ordini->button(ordine))
        scelta->setChecked(true);
    if (!tbSysForm->tableName().isEmpty()) {
        rgOrdinaClick();
        tbSysForm->Apri();
    }
}

void TfrSysDBForm::FormShow() {
    const QString avviso =
        LivelliMaschere::messaggioSolaConsultazione(m_livelloMinimo, sessione().LivelloOperatore);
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
    m_filtroBase.clear();
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(parentWidget()); cornice && cornice->mdiArea())
        posiziona(cornice->mdiArea());
    tornaAlRelativo();
    AttivaPulsanti();
}

void TfrSysDBForm::FormClose() {
    QSettings salvate = impostazioni();
    const QWidget* cornice = finestra();
    salvate.setValue(chiaveImpostazioni(QStringLiteral("Massimizzata")), cornice->isMaximized());
    if (!cornice->isMaximized())
        salvate.setValue(chiaveImpostazioni(QStringLiteral("Geometria")), cornice->geometry());
    salvate.setValue(chiaveImpostazioni(QStringLiteral("Ordine")), ordineScelto());
}

bool TfrSysDBForm::FormCloseQuery() {
    RitornoRelativo& ritorno = RitornoRelativo::corrente();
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
            ritorno.ritornoInSospeso = 0;
            break;
        default:
            return false;
        }
    }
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
    if (ritorno.ritornoInSospeso != 0) {
        m_ritornoRicordato = ritorno.ritornoInSospeso;
        ritorno.ritornoInSospeso = 0;
    }
}

bool TfrSysDBForm::tbSysFormBeforeEdit() {
    m_modificato = true;
    return true;
}

void TfrSysDBForm::tbSysFormAfterEdit() {
    AttivaPulsanti();
}

bool TfrSysDBForm::tbSysFormBeforeInsert() {
    m_modificato = true;
    return true;
}

void TfrSysDBForm::tbSysFormNewRecord() {}

void TfrSysDBForm::tbSysFormAfterInsert() {
    AttivaPulsanti();
}

std::optional<Rifiuto> TfrSysDBForm::tbSysFormBeforePost() {
    return std::nullopt;
}

void TfrSysDBForm::tbSysFormAfterPost() {
    m_modificato = false;
    AttivaPulsanti();
    DBNav->mostra(NavigatoreDB::TrovaArticolo, false);
}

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

void TfrSysDBForm::DBNavFilterDialogUpdateState() {
    const bool attivo = !m_criteriFiltro.isEmpty();
    pnFiltro->setText(attivo ? kFiltroAttivo : QString());
    pnFiltro->setVisible(attivo);
    btAnnullaFilro->setVisible(attivo);
}

void TfrSysDBForm::btAnnullaFilroClick() {
    if (!tbSysForm->impostaFiltro(m_filtroBase))
        return;
    m_criteriFiltro.clear();
    DBNavFilterDialogUpdateState();
}

void TfrSysDBForm::btnLevelClick() {
    auto* dialogo = new TABLevelDlg(m_db, nomeMaschera(), qBound(0, m_livelloMinimo, 10), this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

void TfrSysDBForm::DBNavRelativoClick() {
    RitornoRelativo& ritorno = RitornoRelativo::corrente();
    ritorno.ritornoInSospeso = ritorno.ultimaMaschera;
}

void TfrSysDBForm::rgOrdinaClick() {
    const int scelta = ordineScelto();
    if (scelta >= 0 && scelta < m_colonneOrdine.size() && !m_colonneOrdine.at(scelta).colonna.isEmpty())
        tbSysForm->ordinaPer(m_colonneOrdine.at(scelta).colonna);
}

void TfrSysDBForm::collegaGriglia(QTableView* griglia) {
    griglia->setModel(tbSysForm);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->horizontalHeader()->setStretchLastSection(true);
    griglia->verticalHeader()->setDefaultSectionSize(griglia->fontMetrics().height() + 6);
    connect(griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& attuale) {
                if (attuale.isValid() && attuale.row() != tbSysForm->riga())
                    tbSysForm->vaiA(attuale.row());
            });
    connect(tbSysForm, &TabellaDati::rigaCambiata, griglia, [this, griglia](int riga) {
        if (riga >= 0 && griglia->currentIndex().row() != riga)
            griglia->setCurrentIndex(tbSysForm->index(riga, qMax(griglia->currentIndex().column(), 0)));
    });
}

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
    for (int i = 0; i < tbSysForm->columnCount(); ++i)
        griglia->setColumnHidden(i, !visibili.contains(tbSysForm->record().fieldName(i)));
    for (int posizione = 0; posizione < colonne.size(); ++posizione) {
        const int colonna = tbSysForm->fieldIndex(colonne.at(posizione).nome);
        griglia->horizontalHeader()->moveSection(griglia->horizontalHeader()->visualIndex(colonna),
                                                 posizione);
    }
    return griglia;
}

void TfrSysDBForm::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (m_creata)
        return;
    m_creata = true;
    FormCreate();
    FormShow();
}

void TfrSysDBForm::closeEvent(QCloseEvent* evento) {
    if (!FormCloseQuery()) {
        evento->ignore();
        return;
    }
    FormClose();
    evento->accept();
}

void TfrSysDBForm::premuto(NavigatoreDB::Pulsante pulsante) {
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
        if (tbSysForm->Post())
            tbSysForm->Apri();
        break;
    case NavigatoreDB::Cerca:
    case NavigatoreDB::CercaSpecifico: {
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
}

void TfrSysDBForm::tornaAlRelativo() {
    RitornoRelativo& ritorno = RitornoRelativo::corrente();
    const QVariant chiave = std::exchange(ritorno.chiaveRitorno, QVariant());
    if (chiave.isNull() || chiave == QVariant(0) || tbSysForm->tableName().isEmpty())
        return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT SNOMECAMPO FROM TB_TABINCREM WHERE SNOMETAB = ?"));
    q.addBindValue(tbSysForm->tableName());
    if (q.exec() && q.next() && !tbSysForm->Locate(q.value(0).toString().trimmed(), chiave))
        tbSysForm->First();
}

QWidget* TfrSysDBForm::finestra() {
    auto* cornice = qobject_cast<QMdiSubWindow*>(parentWidget());
    return cornice ? static_cast<QWidget*>(cornice) : this;
}

QString TfrSysDBForm::chiaveImpostazioni(const QString& voce) const {
    return QStringLiteral("Maschere/%1/%2").arg(nomeMaschera(), voce);
}

/*
 * The main window: an MDI area holding the program's screens, plus a menu bar, a print toolbar, a
 * side bar docked on the left and a status bar. Screens are created on demand from factories
 * registered by name, and one per name is reused, matched by objectName. On the first show,
 * FormShow runs once from the event loop. It disables all but a few entries, asks for a login,
 * then enables menus according to the database and the operator's level. The side bar's enabled
 * state doubles as the "somebody got in" flag, read by FormShow and by main at close.
 */
#include "TMainForm.h"

#include "AbilitaMenu.h"
#include "ArrestoSegnalato.h"
#include "Accesso.h"
#include "AvvioSessione.h"
#include "BarraLaterale.h"
#include "CaricaImpostazioni.h"
#include "DatiSchermataAperta.h"
#include "EseguiDialogo.h"
#include "IconeAzioni.h"
#include "ImpostazioniPostazione.h"
#include "Installazione.h"
#include "Messaggio.h"
#include "RitornoRelativo.h"
#include "Sessione.h"
#include "TABPasswordDlg.h"
#include "TCodiceServizioDlg.h"
#include "TDataMod.h"
#include "TPasswordDlg.h"
#include "TfrSysDBForm.h"
#include "VariabiliSessione.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), m_area(new QMdiArea(this)) {
    // Nothing here touches the database: it may not be open yet.
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Donatori"));
    m_area->setObjectName(QStringLiteral("areaFinestre"));
    m_area->setBackground(QColor(96, 112, 128));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    // The menu must exist before the toolbar, side bar and commands are built, because all three
    // look entries up in menu.voci.
    menu = MenuPrincipale::crea(this);
    creaBarraStrumenti();
    creaBarraLaterale();
    creaBarraStato();
    collegaComandi();
    // Templates ask the main window for "Sede", "Dati", "Data" and the logo.
    static const VariabiliSessione variabiliStampa;
    FornitoreVariabili::imposta(&variabiliStampa);
    resize(1180, 760);
}

// Returns an empty, invalid QSqlDatabase when no TDataMod is current.
QSqlDatabase TMainForm::db() const {
    return TDataMod::corrente() ? TDataMod::corrente()->DB() : QSqlDatabase();
}

void TMainForm::creaBarraStrumenti() {
    tbStandard = addToolBar(QStringLiteral("Standard"));
    tbStandard->setObjectName(QStringLiteral("tbStandard"));
    tbStandard->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actAnteprima = tbStandard->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                         QStringLiteral("Anteprima"));
    actAnteprima->setToolTip(QStringLiteral("Anteprima"));
    actAnteprima->setStatusTip(QStringLiteral("Mostra l'anteprima di stampa del file in uso"));
    actStampa = tbStandard->addAction(IconeAzioni::stampa(), QStringLiteral("Stampa"));
    actStampa->setToolTip(QStringLiteral("Stampa"));
    actStampa->setStatusTip(QStringLiteral("Stampa il file in uso"));
    // Both commands act only when the active screen is a TfrSysDBForm; otherwise they do nothing.
    connect(actAnteprima, &QAction::triggered, this, [this] { stampaAttiva(ModoStampa::Anteprima); });
    connect(actStampa, &QAction::triggered, this, [this] { stampaAttiva(ModoStampa::Stampante); });

    QAction* standard = menu.voce(QStringLiteral("barraStandard"));
    standard->setChecked(true);
    // The link works both ways: unchecking the entry hides the toolbar, and hiding the toolbar
    // unchecks the entry. setChecked with an unchanged value emits no toggled signal, so the pair
    // does not loop.
    connect(standard, &QAction::toggled, tbStandard, &QToolBar::setVisible);
    connect(tbStandard, &QToolBar::visibilityChanged, standard, &QAction::setChecked);
}

void TMainForm::creaBarraLaterale() {
    OBMain = new BarraLaterale;
    const auto icona = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    // Shortcuts reuse the menu's QAction, so enabling a menu entry also enables its button. The
    // entries must already exist in menu.voci.
    const auto voce = [this](const char* chiave) { return menu.voce(QLatin1String(chiave)); };

    const int utenti = OBMain->aggiungiPannello(QStringLiteral("Gest. Utenti"));
    OBMain->aggiungiVoce(utenti, QStringLiteral("Gest. Utenti"), voce("gestioneUtenti"),
                         icona(QStyle::SP_DialogApplyButton));
    const int tabelle = OBMain->aggiungiPannello(QStringLiteral("Tabelle"));
    const QIcon iconaTabella = icona(QStyle::SP_FileDialogListView);
    OBMain->aggiungiVoce(tabelle, QStringLiteral("Gruppi"), voce("frGruppi"), iconaTabella);
    OBMain->aggiungiVoce(tabelle, QStringLiteral("SottoGruppo 1"), voce("frStGruppi1"), iconaTabella);
    OBMain->aggiungiVoce(tabelle, QStringLiteral("SottoGruppo 3"), voce("frStGruppi3"), iconaTabella);
    OBMain->aggiungiVoce(tabelle, QStringLiteral("SottoGruppo 4"), voce("frStGruppi4"), iconaTabella);
    OBMain->aggiungiVoce(tabelle, QStringLiteral("Tipi Donazioni"), voce("frTipoDonazioni"), iconaTabella);
    OBMain->aggiungiVoce(tabelle, QStringLiteral("Intervalli GG."), voce("frIntervalli"), iconaTabella);
    OBMain->aggiungiVoce(tabelle, QStringLiteral("Traguardi"), voce("frTraguardi"), iconaTabella);
    OBMain->aggiungiVoce(tabelle, QStringLiteral("Consegne"), voce("frConsegne"), iconaTabella);
    const int anagrafiche = OBMain->aggiungiPannello(QStringLiteral("Anagrafiche"));
    const QIcon iconaPersone = icona(QStyle::SP_DirHomeIcon);
    OBMain->aggiungiVoce(anagrafiche, QStringLiteral("Donatori"), voce("donatori"), iconaPersone);
    OBMain->aggiungiVoce(anagrafiche, QStringLiteral("Pensionati"), voce("pensionati"), iconaPersone);
    OBMain->aggiungiVoce(anagrafiche, QStringLiteral("Simpatizzanti"), voce("frSimpatizzanti"), iconaPersone);
    OBMain->aggiungiVoce(anagrafiche, QStringLiteral("Nuclei Fam."), voce("frNucleiFamigl"), iconaPersone);
    const int stampe = OBMain->aggiungiPannello(QStringLiteral("Stampe"));
    const QIcon iconaStampa = icona(QStyle::SP_FileDialogDetailedView);
    OBMain->aggiungiVoce(stampe, QStringLiteral("Traguardi"), voce("frTipoStampaTraguardi"), iconaStampa);
    OBMain->aggiungiVoce(stampe, QStringLiteral("Giornalini"), voce("frStampaGiornalini"), iconaStampa);
    OBMain->aggiungiVoce(stampe, QStringLiteral("Indirizzi/disponibilità"), voce("frStampaGiornalini"),
                         iconaStampa);

    // A fixed dock with an empty title widget: it has no title bar and cannot be closed, moved or
    // floated.
    auto* aggancio = new QDockWidget(this);
    aggancio->setObjectName(QStringLiteral("dockOBMain"));
    aggancio->setTitleBarWidget(new QWidget(aggancio));
    aggancio->setFeatures(QDockWidget::NoDockWidgetFeatures);
    aggancio->setWidget(OBMain);
    addDockWidget(Qt::LeftDockWidgetArea, aggancio);
}

void TMainForm::creaBarraStato() {
    m_statoBackup = new QLabel;
    m_statoBackup->setObjectName(QStringLiteral("statoBackup"));
    m_statoOperatore = new QLabel;
    m_statoGruppo = new QLabel;
    m_statoData = new QLabel;
    // Permanent widgets sit on the right in the order added, and temporary status tips do not
    // cover them.
    for (QLabel* pannello : {m_statoBackup, m_statoOperatore, m_statoGruppo, m_statoData}) {
        pannello->setContentsMargins(8, 0, 8, 0);
        statusBar()->addPermanentWidget(pannello);
    }
}

void TMainForm::aggiornaBarraStato() {
    const Sessione& s = sessione();
    // An empty operator or group leaves its panel blank rather than showing a bare label.
    m_statoOperatore->setText(
        s.OperatoreCorrente.isEmpty() ? QString() : QStringLiteral("Operatore: ") + s.OperatoreCorrente);
    m_statoGruppo->setText(s.NomeGruppoSezione.isEmpty() ? QString()
                                                         : QStringLiteral("Gruppo: ") + s.NomeGruppoSezione);
    m_statoData->setText(s.DataOdierna);
}

void TMainForm::collegaComandi() {
    connect(menu.voce(QStringLiteral("esci")), &QAction::triggered, this, &QWidget::close);
    connect(menu.voce(QStringLiteral("about")), &QAction::triggered, this, &TMainForm::mostraInformazioni);
    connect(menu.voce(QStringLiteral("gestioneUtenti")), &QAction::triggered, this,
            &TMainForm::gestioneUtenti);
    connect(menu.voce(QStringLiteral("donatori")), &QAction::triggered, this,
            [this] { apriDonatori(QStringLiteral("D")); });
    connect(menu.voce(QStringLiteral("pensionati")), &QAction::triggered, this,
            [this] { apriDonatori(QStringLiteral("P")); });
    connect(menu.voce(QStringLiteral("adatta")), &QAction::triggered, m_area, &QMdiArea::tileSubWindows);
    connect(menu.voce(QStringLiteral("sovrapponi")), &QAction::triggered, m_area,
            &QMdiArea::cascadeSubWindows);
    connect(menu.voce(QStringLiteral("disponi")), &QAction::triggered, this, &TMainForm::disponiIcone);
    connect(menu.finestra, &QMenu::aboutToShow, this, &TMainForm::riempiMenuFinestra);
    // Every entry named after a screen opens it.
    for (auto voce = menu.voci.cbegin(); voce != menu.voci.cend(); ++voce) {
        if (voce.key().startsWith(QLatin1String("fr"))) {
            const QString nome = voce.key();
            connect(voce.value(), &QAction::triggered, this, [this, nome] { apriSchermata(nome); });
        }
    }
}

void TMainForm::registraSchermata(const QString& nome, Fabbrica fabbrica) {
    m_fabbriche.insert(nome, fabbrica);
}

QStringList TMainForm::schermateRegistrate() const {
    // Sorted, so callers get the names alphabetically whatever the container's own order.
    QStringList nomi = m_fabbriche.keys();
    nomi.sort();
    return nomi;
}

// A screen is found only if its objectName equals its registered name. A screen that leaves it
// unset is never found, and apriSchermata creates another copy each time. The first match wins.
QWidget* TMainForm::schermataAperta(const QString& nome) const {
    for (QMdiSubWindow* finestra : m_area->subWindowList()) {
        if (finestra->widget() && finestra->widget()->objectName() == nome)
            return finestra->widget();
    }
    return nullptr;
}

// True whether the caller passes the subwindow itself or the widget inside it.
bool TMainForm::MDIExist(const QWidget* finestra) const {
    for (QMdiSubWindow* figlia : m_area->subWindowList()) {
        if (figlia == finestra || figlia->widget() == finestra)
            return true;
    }
    return false;
}

// An open screen is restored if minimised, made active and returned, without calling the factory
// again.
QWidget* TMainForm::apriSchermata(const QString& nome) {
    if (QWidget* aperta = schermataAperta(nome)) {
        auto* finestra = qobject_cast<QMdiSubWindow*>(aperta->parentWidget());
        if (finestra && finestra->isMinimized())
            finestra->showNormal();
        m_area->setActiveSubWindow(finestra);
        return aperta;
    }
    const Fabbrica fabbrica = m_fabbriche.value(nome);
    if (!fabbrica)
        return nullptr;
    // The wait cursor covers the factory call and the window setup; both branches below reach the
    // restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget* schermata = fabbrica();
    if (auto* maschera = qobject_cast<TfrSysDBForm*>(schermata)) {
        // Database screens are placed by TfrSysDBForm::apri and then handed to OffriDatiSchermata.
        // The sizing below applies only to other screens.
        TfrSysDBForm::apri(maschera, m_area);
        OffriDatiSchermata(*maschera);
    } else {
        // Qt sets WA_Resized once the screen has called resize itself, so that size is kept.
        // Otherwise the size is invalid and adjustSize is used.
        const QSize dimensione = schermata->testAttribute(Qt::WA_Resized) ? schermata->size() : QSize();
        // Over a maximised screen it opens maximised, filling the area.
        const bool massimizzata = m_area->activeSubWindow() && m_area->activeSubWindow()->isMaximized();
        QMdiSubWindow* finestra = m_area->addSubWindow(schermata);
        // The subwindow and its screen are deleted on close, so the next apriSchermata builds a
        // fresh one.
        finestra->setAttribute(Qt::WA_DeleteOnClose);
        if (massimizzata) {
            finestra->showMaximized();
        } else {
            // The size the screen asked for, within the area.
            if (dimensione.isValid())
                finestra->resize(dimensione.boundedTo(m_area->viewport()->size()));
            else
                finestra->adjustSize();
            // Wide enough for the whole caption beside the title bar's buttons.
            const int titolo = finestra->fontMetrics().horizontalAdvance(schermata->windowTitle()) + 140;
            if (finestra->width() < titolo)
                finestra->resize(qMin(titolo, m_area->viewport()->width()), finestra->height());
            finestra->show();
        }
    }
    QApplication::restoreOverrideCursor();
    return schermata;
}

void TMainForm::apriDonatori(const QString& modo) {
    const QString nome = QStringLiteral("frDonatori");
    // The mode is set before opening because the donor factory reads modoArchivio() while it
    // builds the screen. It is put back if the other archive refuses to close.
    const QString precedente = m_modoArchivio;
    m_modoArchivio = modo;
    if (QWidget* aperta = schermataAperta(nome)) {
        if (aperta->property("modoArchivio").toString() == modo) {
            apriSchermata(nome);
            return;
        }
        // The other archive is on screen: it closes first, with its save question.
        auto* finestra = qobject_cast<QMdiSubWindow*>(aperta->parentWidget());
        // close() returns false when the screen ignores its close event, and then nothing changes.
        if (!finestra || !finestra->close()) {
            m_modoArchivio = precedente;
            return;
        }
    }
    if (QWidget* nuova = apriSchermata(nome))
        nuova->setProperty("modoArchivio", modo);
}

void TMainForm::stampaAttiva(ModoStampa modo) {
    QMdiSubWindow* attiva = m_area->activeSubWindow();
    if (auto* maschera = attiva ? qobject_cast<TfrSysDBForm*>(attiva->widget()) : nullptr)
        maschera->Stampa(modo);
}

void TMainForm::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    // Only the first show schedules FormShow. Going through the event loop means the window is
    // already on screen when the login dialogs run.
    if (m_primaVolta) {
        m_primaVolta = false;
        QTimer::singleShot(0, this, &TMainForm::FormShow);
    }
}

void TMainForm::closeEvent(QCloseEvent* evento) {
    // Every screen asks its own save question; one refusal keeps the program open.
    m_area->closeAllSubWindows();
    if (!m_area->subWindowList().isEmpty()) {
        evento->ignore();
        return;
    }
    // The geometry is saved only when the close goes ahead.
    ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie)
        ->setValue(QStringLiteral("FinestraPrincipale"), saveGeometry());
    evento->accept();
}

void TMainForm::mostraStatoBackup(const QString& testo, bool avviso) {
    m_statoBackup->setText(testo);
    // Red bold text and a tooltip appear only when avviso is set. Otherwise both are cleared, so
    // an earlier warning does not linger.
    m_statoBackup->setStyleSheet(avviso ? QStringLiteral("color: #b00000; font-weight: bold;") : QString());
    m_statoBackup->setToolTip(avviso ? QStringLiteral("Nessun backup verificato negli ultimi 7 giorni") : QString());
}

void TMainForm::chiudiSenzaDomande() {
    // While closing, messages go to a RisponditoreArresto instead of the current responder. The
    // previous responder is put back after close returns.
    ArrestoSegnalato::RisponditoreArresto nessuno;
    RisponditoreMessaggi* precedente = ImpostaRisponditoreMessaggi(&nessuno);
    close();
    ImpostaRisponditoreMessaggi(precedente);
}

void TMainForm::mostraComeUltimaVolta() {
    // restoreGeometry() brings a window that would fall off the screen back on it.
    const QByteArray geometria = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie)
                                     ->value(QStringLiteral("FinestraPrincipale"))
                                     .toByteArray();
    // An empty stored value, as on the first run, or one that restoreGeometry rejects falls back
    // to a maximised window.
    if (geometria.isEmpty() || !restoreGeometry(geometria))
        showMaximized();
    else
        show();
}

void TMainForm::FormShow() {
    m_primaVolta = false;
    Sessione& s = sessione();
    RitornoRelativo::corrente() = {};
    s.AnnoCorrente = QDate::currentDate().year();

    // Everything is switched off first. Only exit, the toolbars submenu, user management and About
    // stay usable, so a cancelled or failed login leaves nothing else open.
    AbilitaMenu(menu.tutti(), false);
    AbilitaVoci({menu.voce(QStringLiteral("esci")), menu.voce(QStringLiteral("barre")),
                 menu.voce(QStringLiteral("barraStandard")), menu.voce(QStringLiteral("gestioneUtenti")),
                 menu.voce(QStringLiteral("about"))},
                true);
    // The side bar's enabled state marks a successful login. login() turns it on, and both the
    // checks below and main's close-time backup read it.
    OBMain->setEnabled(false);

    // false means the password dialog was cancelled and a close is already queued.
    if (!login())
        return;

    // login() can return true with the side bar still disabled, when the service-code dialog was
    // not accepted. In that case only the status bar is updated.
    if (OBMain->isEnabled()) {
        AbilitaVoci({menu.voce(QStringLiteral("frOpzioni"))}, true);
        CaricaImpostazioni(db());
        const auto visualizza = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVisualizzaOpzioni);
        // The options screen opens at every start unless the workstation's Auto setting is true.
        if (!visualizza->value(QStringLiteral("Auto"), false).toBool())
            apriSchermata(QStringLiteral("frOpzioni"));
        abilitaMenuDopoLogin();
    }

    s.DataOdierna = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    s.MedicoPermesso.clear();
    aggiornaBarraStato();

    // Only somebody who got in may set the section up or hear about the journal.
    if (!OBMain->isEnabled())
        return;
    if (s.LivelloOperatore == 0) {
        // removeAll drops blank warnings, so an empty avvisoPredefiniti adds nothing. The box
        // appears only if a warning remains, with warnings separated by blank lines.
        QStringList avvisi{installazione().avvisoPredefiniti()};
        if (!Accesso::CodiceServizioScelto(db()))
            avvisi << QStringLiteral("La sezione non ha ancora scelto il proprio codice di servizio: "
                                     "sceglierlo in \"Gestione Utenti\" con \"Codice di servizio...\".");
        avvisi.removeAll(QString());
        if (!avvisi.isEmpty())
            Messaggio(avvisi.join(QStringLiteral("\n\n")), QStringLiteral("Donatori"), Pulsanti::Ok, Icona::Avviso);
    }
    // A section id of 0 means no section is set yet. The options open, and mettiUtentiDavanti
    // arranges them against the operators' screen when both are open.
    if (s.IdSezione == 0) {
        apriSchermata(QStringLiteral("frOpzioni"));
        mettiUtentiDavanti();
    }
    if (s.MessaggioInvioAttivo)
        avvisaMovimentiDaInviare();
}

void TMainForm::mettiUtentiDavanti() {
    // At the first start the operators come first: the options wait beside
    // them when there is room, behind them otherwise.
    QWidget* utenti = schermataAperta(QStringLiteral("frPassWord"));
    QWidget* opzioni = schermataAperta(QStringLiteral("frOpzioni"));
    auto* finestraUtenti = utenti ? qobject_cast<QMdiSubWindow*>(utenti->parentWidget()) : nullptr;
    auto* finestraOpzioni = opzioni ? qobject_cast<QMdiSubWindow*>(opzioni->parentWidget()) : nullptr;
    if (!finestraUtenti || !finestraOpzioni)
        return;
    finestraUtenti->move(0, 0);
    // The options window would start one pixel right of the users' window, at the top; for
    // example, a users' window 500 wide puts it at x = 500. It moves only if its whole rectangle
    // fits in the viewport.
    const QRect accanto(QPoint(finestraUtenti->geometry().right() + 1, 0), finestraOpzioni->size());
    if (QRect(QPoint(0, 0), m_area->viewport()->size()).contains(accanto))
        finestraOpzioni->move(accanto.topLeft());
    m_area->setActiveSubWindow(finestraUtenti);
}

bool TMainForm::login() {
    // When operators are on record a password is required; otherwise the way in is the
    // service-code dialog.
    if (Accesso::CiSonoOperatori(db())) {
        TPasswordDlg dialogo(db(), this);
        if (EseguiDialogo(dialogo) != QDialog::Accepted) {
            // Without a login the program ends.
            QTimer::singleShot(0, this, &QWidget::close);
            return false;
        }
        setWindowTitle(dialogo.titoloPrincipale());
        OBMain->setEnabled(true);
        OBMain->setFocus();
        return true;
    }
    // No operators yet: the service code lets the first ones be created.
    sessione().IdSezione = Accesso::LeggiSezione(db()).idSezione;
    TABPasswordDlg dialogo(db(), this);
    connect(&dialogo, &TABPasswordDlg::accessoConsentito, this, [this] {
        // Whoever holds the code sets the installation up, with every right.
        sessione().LivelloOperatore = 0;
        apriSchermata(QStringLiteral("frPassWord"));
    });
    // A refused code still returns true, with the side bar disabled, so the program stays open
    // with only the always-on entries.
    if (EseguiDialogo(dialogo) == QDialog::Accepted) {
        OBMain->setEnabled(true);
        // The installation's code stops working with the first operator:
        // from now on the section's own code stands in for a level-0 password.
        if (!Accesso::CodiceServizioScelto(db())) {
            TCodiceServizioDlg codice(db(), this);
            EseguiDialogo(codice);
        }
    }
    return true;
}

void TMainForm::abilitaMenuDopoLogin() {
    const AvvioSessione::MenuAbilitati abilitati = AvvioSessione::LeggiMenuAbilitati(db());
    // Without the menu table the remaining switches are left as they are.
    if (!abilitati.letti)
        return;
    // Tabelle and Anagrafiche follow the switches read from the database. Stampe, ?, Finestra and
    // Provinciale are always on after a login.
    AbilitaMenu({menu.tabelle}, abilitati.tabelle);
    AbilitaMenu({menu.anagrafiche}, abilitati.anagrafiche);
    AbilitaMenu({menu.stampe, menu.aiuto, menu.finestra, menu.provinciale}, true);
    AbilitaVoci({menu.voce(QStringLiteral("frTraguardi")), menu.voce(QStringLiteral("frManutenzioneDB")),
                 menu.voce(QStringLiteral("frmInvioDati"))},
                true);
    // The SMS check needs SMSAttivo, the designer needs level 0, and import and recalculation need
    // a service operator.
    AbilitaVoci({menu.voce(QStringLiteral("frVerificaSMS"))}, sessione().SMSAttivo);
    AbilitaVoci({menu.voce(QStringLiteral("frDesigner"))}, sessione().LivelloOperatore == 0);
    const bool servizio = AvvioSessione::OperatoreDiServizio(sessione().OperatoreCorrente);
    AbilitaVoci({menu.voce(QStringLiteral("frmImportaDati")), menu.voce(QStringLiteral("frRicalcDonazioni"))},
                servizio);
}

void TMainForm::avvisaMovimentiDaInviare() {
    const int movimenti = AvvioSessione::MovimentiDaInviare(db());
    if (movimenti > 0)
        Messaggio(AvvioSessione::AvvisoMovimentiDaInviare(movimenti),
                  QStringLiteral("Aggiornamento dati Provinciale"), Pulsanti::Ok, Icona::Avviso);
}

void TMainForm::gestioneUtenti() {
    // The operators' screen opens only through accessoConsentito; if the dialog closes without
    // access, nothing happens.
    TABPasswordDlg dialogo(db(), this);
    connect(&dialogo, &TABPasswordDlg::accessoConsentito, this,
            [this] { apriSchermata(QStringLiteral("frPassWord")); });
    EseguiDialogo(dialogo);
}

void TMainForm::riempiMenuFinestra() {
    const QList<QAction*> azioni = menu.finestra->actions();
    // The first three actions are Adatta, Sovrapponi and Disponi. Everything after them, the
    // separator and the previous window list, is removed, and deleted when the menu owns it, then
    // rebuilt each time the menu opens.
    for (int i = 3; i < azioni.size(); ++i) {
        menu.finestra->removeAction(azioni.at(i));
        if (azioni.at(i)->parent() == menu.finestra)
            delete azioni.at(i);
    }
    const QList<QMdiSubWindow*> finestre = m_area->subWindowList();
    if (finestre.isEmpty())
        return;
    menu.finestra->addSeparator();
    for (int i = 0; i < finestre.size(); ++i) {
        QMdiSubWindow* finestra = finestre.at(i);
        QAction* voce =
            menu.finestra->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(finestra->windowTitle()));
        voce->setCheckable(true);
        voce->setChecked(finestra == m_area->activeSubWindow());
        connect(voce, &QAction::triggered, this, [this, finestra] { m_area->setActiveSubWindow(finestra); });
    }
}

void TMainForm::disponiIcone() {
    // Minimised child windows are lined up along the bottom of the area.
    int x = 0;
    for (QMdiSubWindow* finestra : m_area->subWindowList()) {
        if (!finestra->isMinimized())
            continue;
        finestra->move(x, m_area->viewport()->height() - finestra->height());
        x += finestra->width();
    }
}

void TMainForm::mostraInformazioni() {
    // applicationDisplayName falls back to the application name, Donatori, because main sets no
    // display name.
    const QString titolo = QApplication::applicationDisplayName();
    Messaggio(titolo + QStringLiteral("\n\nVersione ") + sessione().VersioneDB.testo(),
              QStringLiteral("About ") + titolo, Pulsanti::Ok, Icona::Informazione);
}

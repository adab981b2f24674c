// The main window: its first showing, menus from the database, one instance
// per screen, the donor/pensioner switch, print routing and the journal warning.
#include "ArrestoSegnalato.h"
#include "BarraLaterale.h"
#include "CatalogoDati.h"
#include "DatabaseDiProva.h"
#include "EseguiDialogo.h"
#include "Fotografia.h"
#include "HashPassword.h"
#include "ImpostazioniPostazione.h"
#include "Installazione.h"
#include "RisponditoreFinestre.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TABPasswordDlg.h"
#include "TMainForm.h"
#include "TPasswordDlg.h"
#include "TfrSysDBForm.h"
#include "TraduzioniQt.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBox>
#include <QtTest>

#include <csignal>

namespace {

// A screen that records what the toolbar asks of it.
class TfrFinta : public TfrSysDBForm {
public:
    // Each fake screen is bound to TB_GRUPPI, so the editing tests have a real table with real
    // rows to work on.
    TfrFinta(const QString& nome, QSqlDatabase db) : TfrSysDBForm(nome, nullptr, db) {
        setWindowTitle(nome);
        tbSysForm->setTable(QStringLiteral("TB_GRUPPI"));
    }
    // A print request from the toolbar is recorded in stampe instead of being printed, so the test
    // can check the order of the modes.
    void Stampa(ModoStampa modo) override { stampe << modo; }
    QList<ModoStampa> stampe;
};

// Answers the login dialogs as an operator would.
struct Accedi {
    QString utente;
    QString password;
    bool esci = false;
    // On the login dialog it fills in user and password and presses enter, or it rejects when esci
    // is set. On the access-code dialog it types the password as the code. Any other dialog gets
    // back its current result untouched.
    int operator()(QDialog& dialogo) const {
        if (auto* login = qobject_cast<TPasswordDlg*>(&dialogo)) {
            if (esci)
                return QDialog::Rejected;
            login->edUtente->setText(utente);
            login->edPassword->setText(password);
            login->entra();
        } else if (auto* accesso = qobject_cast<TABPasswordDlg*>(&dialogo)) {
            accesso->edCodice->setText(password);
            accesso->conferma();
        }
        return dialogo.result();
    }
};

} // namespace

class TstFinestraPrincipale : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // The executor is installed before the window is built because FormShow runs the login. The
    // four names are registered as fake screens, so any other screen name has nothing to open.
    std::unique_ptr<TMainForm> finestra(const Accedi& accedi) {
        ImpostaEsecutoreDialoghi(accedi);
        auto mainForm = std::make_unique<TMainForm>();
        for (const char* nome : {"frGruppi", "frOpzioni", "frDonatori", "frPassWord"})
            mainForm->registraSchermata(
                QLatin1String(nome), [this, nome] { return new TfrFinta(QLatin1String(nome), m_db->db()); });
        mainForm->FormShow();
        return mainForm;
    }

private slots:
    // Test mode sends QSettings and standard paths to test locations, which are then cleared. The
    // company row and two operators are created: the service operator at level 0 and "mario" at
    // level 2, each with a hashed password.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("Pralo"), QStringLiteral("Donatori")).clear();
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        TDataMod::impostaCorrente(&m_db->dataMod());
        installazione() = Installazione{};
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('LUMA Prova', 3)")));
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral(
            "INSERT INTO TB_PASSWORD (SCODOPERATORE, SPASSWORD, ILIVELLOUTE) VALUES (?, ?, ?)"));
        q.addBindValue(installazione().operatoreServizio);
        q.addBindValue(HashPassword::calcola(QStringLiteral("servizio-1")));
        q.addBindValue(0);
        QVERIFY(q.exec());
        q.addBindValue(QStringLiteral("mario"));
        q.addBindValue(HashPassword::calcola(QStringLiteral("mario-pass")));
        q.addBindValue(2);
        QVERIFY(q.exec());
        // The options screen is not wanted at every start.
        ImpostazioniPostazione::apri(ImpostazioniPostazione::kVisualizzaOpzioni)
            ->setValue(QStringLiteral("Auto"), true);
    }
    // The executor and the current TDataMod are cleared before the database object is destroyed.
    void cleanupTestCase() {
        ImpostaEsecutoreDialoghi({});
        TDataMod::impostaCorrente(nullptr);
        m_db.reset();
    }

    void menuDalDatabase() {
        // Hiding menu 5 must disable the master-data menu and its "donatori" entry, even for a
        // logged-in operator. The row is made visible again before the end of the test.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_SYSMENU SET BVISIBILE = 'N' WHERE IDMENU = 5")));
        RisponditoreProva risposte;
        auto mainForm = finestra({QStringLiteral("mario"), QStringLiteral("mario-pass")});
        QCOMPARE(mainForm->windowTitle(), QStringLiteral("LUMA - LUMA Prova"));
        QVERIFY(mainForm->OBMain->isEnabled());
        QVERIFY(mainForm->menu.tabelle->menuAction()->isEnabled());
        QVERIFY(mainForm->menu.voce(QStringLiteral("frGruppi"))->isEnabled());
        QVERIFY(!mainForm->menu.anagrafiche->menuAction()->isEnabled());
        QVERIFY(!mainForm->menu.voce(QStringLiteral("donatori"))->isEnabled());
        // The side bar's "Donatori" then does nothing.
        mainForm->menu.voce(QStringLiteral("donatori"))->trigger();
        // Triggering the disabled entry must open no sub-window.
        QVERIFY(mainForm->areaFinestre()->subWindowList().isEmpty());
        // Not the service operator: no import, no recalculation; no SMS.
        QVERIFY(!mainForm->menu.voce(QStringLiteral("frmImportaDati"))->isEnabled());
        QVERIFY(!mainForm->menu.voce(QStringLiteral("frRicalcDonazioni"))->isEnabled());
        QVERIFY(!mainForm->menu.voce(QStringLiteral("frVerificaSMS"))->isEnabled());
        QVERIFY(mainForm->menu.voce(QStringLiteral("frmInvioDati"))->isEnabled());
        // Login also fills the session's current year and today's date.
        QCOMPARE(sessione().AnnoCorrente, QDate::currentDate().year());
        QVERIFY(!sessione().DataOdierna.isEmpty());
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_SYSMENU SET BVISIBILE = 'S' WHERE IDMENU = 5")));
        mainForm->resize(1180, 760);
        mainForm->show();
        fotografa(mainForm.get(), QStringLiteral("finestra-principale"));
    }

    void operatoreDiServizio() {
        auto mainForm = finestra({installazione().operatoreServizio, QStringLiteral("servizio-1")});
        QVERIFY(mainForm->menu.voce(QStringLiteral("frmImportaDati"))->isEnabled());
        QVERIFY(mainForm->menu.voce(QStringLiteral("frRicalcDonazioni"))->isEnabled());
    }

    void uscitaDalLoginChiude() {
        // Empty user and password with esci set: the login is abandoned, the side bar and the
        // tables menu stay disabled, and only the exit entry works.
        auto mainForm = finestra({{}, {}, true});
        QVERIFY(!mainForm->OBMain->isEnabled());
        QVERIFY(!mainForm->menu.tabelle->menuAction()->isEnabled());
        QVERIFY(mainForm->menu.voce(QStringLiteral("esci"))->isEnabled());
    }

    void unaSolaIstanzaPerSchermata() {
        auto mainForm = finestra({QStringLiteral("mario"), QStringLiteral("mario-pass")});
        mainForm->menu.voce(QStringLiteral("frGruppi"))->trigger();
        mainForm->menu.voce(QStringLiteral("frGruppi"))->trigger();
        // The second trigger must bring the open screen forward instead of opening a second one,
        // so the count stays at 1.
        QCOMPARE(mainForm->areaFinestre()->subWindowList().size(), 1);
        QVERIFY(mainForm->MDIExist(mainForm->schermataAperta(QStringLiteral("frGruppi"))));
        // Its rows are offered to the designer's preview while it is open.
        QVERIFY(CatalogoDati::trova(QStringLiteral("frGruppi.tbSysForm")));
        // A screen that does not exist yet opens nothing.
        mainForm->menu.voce(QStringLiteral("frTraguardi"))->trigger();
        QCOMPARE(mainForm->areaFinestre()->subWindowList().size(), 1);

        // The toolbar prints the active screen.
        mainForm->actAnteprima->trigger();
        mainForm->actStampa->trigger();
        auto* gruppi = static_cast<TfrFinta*>(mainForm->schermataAperta(QStringLiteral("frGruppi")));
        QCOMPARE(gruppi->stampe, QList<ModoStampa>({ModoStampa::Anteprima, ModoStampa::Stampante}));
    }

    // A screen opened over a maximised one fills the area as well, with its
    // caption merged into the menu bar like the one beneath.
    void sopraUnaMassimizzata() {
        auto mainForm = finestra({QStringLiteral("mario"), QStringLiteral("mario-pass")});
        mainForm->resize(1280, 800);
        mainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainForm.get()));
        mainForm->menu.voce(QStringLiteral("frGruppi"))->trigger();
        // Each short wait lets the MDI area handle activation and maximise events before the next
        // step.
        QTest::qWait(50);
        mainForm->areaFinestre()->activeSubWindow()->showMaximized();
        QTest::qWait(50);
        mainForm->apriSchermata(QStringLiteral("frPassWord"));
        QTest::qWait(50);
        QMdiSubWindow* utenti = mainForm->areaFinestre()->activeSubWindow();
        QCOMPARE(utenti->widget()->windowTitle(), QStringLiteral("frPassWord"));
        QVERIFY(utenti->isMaximized());
        // Filling the area means the new window's geometry is exactly the rectangle of the MDI
        // viewport.
        QCOMPARE(utenti->geometry(), mainForm->areaFinestre()->viewport()->rect());
        mainForm->areaFinestre()->closeAllSubWindows();
    }

    // SIGTERM (log-out, shutdown): the screen in edit drops its edit without
    // a question, the main window closes, nothing half-written reaches the database.
    void chiusuraSuSegnale() {
        auto mainForm = finestra({QStringLiteral("mario"), QStringLiteral("mario-pass")});
        mainForm->show();
        mainForm->menu.voce(QStringLiteral("frGruppi"))->trigger();
        auto* gruppi = static_cast<TfrFinta*>(mainForm->schermataAperta(QStringLiteral("frGruppi")));
        QVERIFY(gruppi);
        const int righe = m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_GRUPPI")).toInt();
        // The new row with its first field set to "Z" leaves the screen mid-edit. The test accepts
        // either of the two ways the form may show this.
        gruppi->DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        QVERIFY(gruppi->tbSysForm->impostaValore(gruppi->tbSysForm->record().fieldName(0), QStringLiteral("Z")));
        QVERIFY(gruppi->modificato() || gruppi->tbSysForm->stato() == TabellaDati::Stato::Inserimento);

        TMainForm* principale = mainForm.get();
        // The handler closes the main window without questions. The test then raises SIGTERM
        // against its own process.
        ArrestoSegnalato::InstallaPerProgramma([principale](int) { principale->chiudiSenzaDomande(); });
        RisponditoreProva risposte;
        ::raise(SIGTERM);
        // The window must be gone within 1.5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!principale->isVisible(), 1500);
        ArrestoSegnalato::Concluso();
        QVERIFY(ArrestoSegnalato::Richiesto());
        // No message box was asked, no sub-window is left, and the row count matches the one read
        // before the insert, so the new row was not saved.
        QVERIFY(risposte.testi().isEmpty());
        QVERIFY(principale->areaFinestre()->subWindowList().isEmpty());
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_GRUPPI")).toInt(), righe);
    }

    // Switching archive closes the donor screen first; Cancel on its save
    // question keeps it in the archive it shows.
    void donatoriEPensionati() {
        auto mainForm = finestra({QStringLiteral("mario"), QStringLiteral("mario-pass")});
        mainForm->apriDonatori(QStringLiteral("D"));
        // Asking twice for the same archive must leave a single donor screen.
        mainForm->apriDonatori(QStringLiteral("D"));
        QCOMPARE(mainForm->areaFinestre()->subWindowList().size(), 1);
        auto* donatori = static_cast<TfrSysDBForm*>(mainForm->schermataAperta(QStringLiteral("frDonatori")));
        QCOMPARE(donatori->property("modoArchivio").toString(), QStringLiteral("D"));
        QVERIFY(donatori->tbSysForm->Insert());
        // The fake donor screen is bound to TB_GRUPPI, so SGRUPPO is a field of that table, and
        // the final count checks that table.
        donatori->tbSysForm->impostaValore(QStringLiteral("SGRUPPO"), QStringLiteral("X"));
        QVERIFY(donatori->modificato());

        RisponditoreProva risposte;
        // Cancel on the save question abandons the switch: the archive stays "D", the same screen
        // stays open, and it remains in edit.
        risposte.accoda(Risposta::Cancel);
        mainForm->apriDonatori(QStringLiteral("P"));
        QCOMPARE(risposte.testi(), QStringList{QStringLiteral("Conferma salvataggio dati.")});
        QCOMPARE(mainForm->modoArchivio(), QStringLiteral("D"));
        QCOMPARE(mainForm->schermataAperta(QStringLiteral("frDonatori")), donatori);
        QVERIFY(donatori->tbSysForm->inModifica());

        // No discards the edit, closes the screen and reopens it in "P" mode. The old window may
        // disappear only after events are processed, so the count is retried until it settles at
        // 1.
        risposte.accoda(Risposta::No);
        mainForm->apriDonatori(QStringLiteral("P"));
        QCOMPARE(mainForm->modoArchivio(), QStringLiteral("P"));
        QTRY_COMPARE(mainForm->areaFinestre()->subWindowList().size(), 1);
        QCOMPARE(mainForm->schermataAperta(QStringLiteral("frDonatori"))->property("modoArchivio").toString(),
                 QStringLiteral("P"));
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_GRUPPI WHERE SGRUPPO = 'X'")).toInt(),
                 0);
    }

    // In the first row, 2 rows not yet sent plus 1 being sent give the 3 in the message. The 4
    // rows already sent are not counted. When the setting is off, nothing is shown even with rows
    // waiting.
    void avvisoMovimentiDaInviare_data() {
        QTest::addColumn<bool>("attivo");
        QTest::addColumn<int>("nonInviati");
        QTest::addColumn<int>("inInvio");
        QTest::addColumn<int>("inviati");
        QTest::addColumn<QString>("avviso");
        QTest::newRow("tre in attesa")
            << true << 2 << 1 << 4
            << "ATTENZIONE! Ci sono 3 movimenti da inviare alla sede provinciale!\r "
               "Utilizzare l'apposita procedura dal menù [Provinciale][Invio Dati]";
        QTest::newRow("nessuno in attesa") << true << 0 << 0 << 4 << "";
        QTest::newRow("avviso spento") << false << 2 << 0 << 0 << "";
    }
    void avvisoMovimentiDaInviare() {
        QFETCH(bool, attivo);
        QFETCH(int, nonInviati);
        QFETCH(int, inInvio);
        QFETCH(int, inviati);
        QFETCH(QString, avviso);
        ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie)
            ->setValue(QStringLiteral("MessaggioInvio"), attivo);
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_ESPORTAZIONI")));
        int iddon = 0;
        // Each group of rows gets its own SINVIATO value, and IDDON counts up from 1 across all
        // groups, so every row is distinct.
        for (const auto& [quanti, stato] : {std::pair{nonInviati, QString(30, QLatin1Char('0'))},
                                            std::pair{inInvio, QString(30, QLatin1Char('1'))},
                                            std::pair{inviati, QStringLiteral("20260101120000_3.avs")}}) {
            for (int i = 0; i < quanti; ++i)
                QVERIFY(m_db->esegui(
                    QStringLiteral("INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, "
                                   "SINVIATO) VALUES (3, 0, 'T', %1, '%2')")
                        .arg(++iddon)
                        .arg(stato)));
        }
        RisponditoreProva risposte;
        auto mainForm = finestra({QStringLiteral("mario"), QStringLiteral("mario-pass")});
        // The warning is the only message shown at start-up, and only when one is expected. It
        // carries its own title and the warning icon.
        QCOMPARE(risposte.testi(), avviso.isEmpty() ? QStringList() : QStringList{avviso});
        if (!avviso.isEmpty()) {
            QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Aggiornamento dati Provinciale"));
            QCOMPARE(risposte.richieste().first().icona, Icona::Avviso);
        }
    }

    // A new installation: no operators yet, so the service code lets the first
    // ones be created and no login is asked.
    void primoAvvioSenzaOperatori() {
        DatabaseDiProva nuovo;
        QVERIFY2(nuovo.valido(), qPrintable(nuovo.errore()));
        TDataMod::impostaCorrente(&nuovo.dataMod());
        RisponditoreProva risposte;
        // With no operators in the new database, the login is answered through the access-code
        // dialog using the service code.
        auto mainForm = finestra({{}, installazione().codiceServizio});
        QVERIFY(mainForm->OBMain->isEnabled());
        // Logging in with the service code gives level 0, so the operators can be created.
        QCOMPARE(sessione().LivelloOperatore, 0);
        QVERIFY(mainForm->schermataAperta(QStringLiteral("frPassWord")));
        // The section is not set up yet: the options screen opens too, behind
        // the operators' screen, which is the one to fill in first.
        QVERIFY(mainForm->schermataAperta(QStringLiteral("frOpzioni")));
        QCOMPARE(mainForm->areaFinestre()->activeSubWindow()->widget(),
                 mainForm->schermataAperta(QStringLiteral("frPassWord")));
        // The window is destroyed before the shared test database becomes current again, and both
        // happen before the new database goes out of scope.
        mainForm.reset();
        TDataMod::impostaCorrente(&m_db->dataMod());
    }

    // Qt's own buttons speak Italian.
    void testiDiQtInItaliano() {
        // The translations must be loaded before the box is built, because the button texts are
        // set when it is created.
        CaricaTraduzioniQt();
        RichiestaMessaggio domanda;
        domanda.pulsanti = Pulsanti::YesNoCancel;
        domanda.icona = Icona::Domanda;
        const std::unique_ptr<QMessageBox> box = RisponditoreFinestre::crea(domanda, nullptr);
        QStringList testi;
        for (QMessageBox::StandardButton pulsante : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            testi << box->button(pulsante)->text().remove(QLatin1Char('&'));
        QCOMPARE(testi, (QStringList{QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Annulla")}));
    }
};

QTEST_MAIN(TstFinestraPrincipale)
#include "tst_finestra_principale.moc"

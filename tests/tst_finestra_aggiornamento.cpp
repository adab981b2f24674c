// The upgrade window: its texts and states while running and at the end.
#include "BloccoAggiornamento.h"
#include "DatabaseDiProva.h"
#include "Fotografia.h"
#include "PassiAggiornamento.h"
#include "StatoSchema.h"
#include "TfrAggiornamentoDB.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// One temporary folder receives the upgrade logs and the other the database copies made before the
// first step.
class TstFinestraAggiornamento : public QObject {
    Q_OBJECT
    QTemporaryDir m_log;
    QTemporaryDir m_copie;

private slots:
    void aggiornaUnDatabaseVecchio() {
        // The older layout leaves steps to run, so the window has real work to do.
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        const StatoSchema stato = LeggiStatoSchema(db.db());
        TfrAggiornamentoDB finestra(db.db(), stato, db.parametri(), m_copie.path());
        finestra.impostaCartellaLog(m_log.path());
        QCOMPARE(finestra.windowTitle(), QStringLiteral("Aggiornamento DB"));
        QCOMPARE(finestra.lblAggiornaDB->text(),
                 QStringLiteral("Aggiornamento DB alla versione attuale in corso: attendere ....."));
        // Until the run ends, OK stays disabled and the completion label hidden. A one-second
        // timer is running.
        QVERIFY(!finestra.butOK->isEnabled());
        QVERIFY(finestra.lblAggiornatoDB->isHidden());
        QVERIFY(finestra.timer->isActive());
        QCOMPARE(finestra.timer->interval(), 1000);

        bool fotografata = false;
        // The first time the progress bar reaches 40, the window must report that it is running,
        // and one snapshot is taken. The flag stops later values from taking more.
        connect(finestra.gUpdateDB, &QProgressBar::valueChanged, this, [&](int valore) {
            if (!fotografata && valore >= 40) {
                fotografata = true;
                QVERIFY(finestra.inCorso());
                fotografa(&finestra, QStringLiteral("aggiornamento-in-corso"));
            }
        });
        finestra.show();
        // Closing while it runs is refused.
        finestra.reject();
        // OK becoming enabled marks the end of the run. Up to two minutes are allowed for all the
        // steps.
        QTRY_VERIFY_WITH_TIMEOUT(finestra.butOK->isEnabled(), 120000);
        // The snapshot taken mid-run proves that the progress bar passed 40 before the end.
        QVERIFY(fotografata);
        QCOMPARE(finestra.lblAggiornaDB->text(), QStringLiteral("Aggiornamento DB eseguito con successo!"));
        QVERIFY(!finestra.lblAggiornatoDB->isHidden());
        QCOMPARE(finestra.lblAggiornatoDB->text(), QStringLiteral("Prmere [OK] per proseguire ..."));
        QCOMPARE(finestra.gUpdateDB->value(), 100);
        // Where the copy made before the first step is.
        QVERIFY(finestra.lblCopia->isVisible());
        QVERIFY(finestra.edCopia->isVisible());
        // The copy goes straight into the folder given to the window, and the file has to exist.
        QCOMPARE(QFileInfo(finestra.edCopia->text()).absolutePath(), m_copie.path());
        QVERIFY(QFileInfo::exists(finestra.edCopia->text()));
        fotografa(&finestra, QStringLiteral("aggiornamento-finito"));
        // After a complete run, the schema level stored in TB_SYSDB equals the last step's number.
        QCOMPARE(db.valore(QStringLiteral("SELECT DB_UPDATE FROM TB_SYSDB")).toInt(),
                 PassiAggiornamento::kUltimo);
        finestra.butOK->click();
        // The result is Accepted, which also shows that the earlier reject did not close the
        // window.
        QCOMPARE(finestra.result(), int(QDialog::Accepted));
    }

    void conProblemi() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        // Step 56 fails again: a trigger refuses its update.
        QVERIFY(
            db.esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO) VALUES (1, 1)")));
        QVERIFY(db.esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'rifiutato'")));
        QVERIFY(db.esegui(QStringLiteral(
            "CREATE TRIGGER T_PROVA FOR TB_BENEMERENZE BEFORE UPDATE AS BEGIN EXCEPTION E_PROVA; END")));
        // Marking step 56 with 'E' makes the window run that step again, and the trigger makes it
        // fail.
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'E' WHERE IDSQL = 56")));
        TfrAggiornamentoDB finestra(db.db(), LeggiStatoSchema(db.db()), db.parametri(), m_copie.path());
        finestra.impostaCartellaLog(m_log.path());
        finestra.show();
        QTRY_VERIFY_WITH_TIMEOUT(finestra.butOK->isEnabled(), 60000);
        // A failed step still ends the run and enables OK, but the text reports problems instead
        // of success.
        QCOMPARE(finestra.lblAggiornaDB->text(), QStringLiteral("Aggiornamento DB eseguito con problemi!"));
        fotografa(&finestra, QStringLiteral("aggiornamento-con-problemi"));
    }

    // No copy can be made: no step runs, the window says why and how to go on.
    void rifiutaSenzaCopia() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        const int livello = LeggiStatoSchema(db.db()).livello;
        // A plain file stands where the copies folder should be, so a "copie" folder cannot be
        // created beneath it and the copy fails.
        QFile ostacolo(m_copie.filePath(QStringLiteral("un-file")));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        TfrAggiornamentoDB finestra(db.db(), LeggiStatoSchema(db.db()), db.parametri(),
                                    ostacolo.fileName() + QStringLiteral("/copie"));
        finestra.impostaCartellaLog(m_log.path());
        finestra.show();
        QTRY_VERIFY_WITH_TIMEOUT(finestra.butOK->isEnabled(), 60000);
        QVERIFY2(finestra.lblAggiornaDB->text().startsWith(QStringLiteral("Aggiornamento DB NON eseguito")),
                 qPrintable(finestra.lblAggiornaDB->text()));
        // The message names the --senza-backup option as the way to go on without a copy.
        QVERIFY(finestra.lblAggiornaDB->text().contains(QStringLiteral("--senza-backup")));
        QVERIFY(finestra.lblCopia->isHidden());
        QVERIFY(finestra.edCopia->isHidden());
        // The progress bar at 0 and the unchanged schema level show that no step ran.
        QCOMPARE(finestra.gUpdateDB->value(), 0);
        QCOMPARE(LeggiStatoSchema(db.db()).livello, livello);
        fotografa(&finestra, QStringLiteral("aggiornamento-senza-copia"));
        finestra.butOK->click();
    }

    // Another workstation is upgrading: the window says so and waits, then
    // finds the work done.
    void attendeUnAltraPostazione() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        // Setting step 38 back to 'N' leaves work to do, so the window has a reason to wait for
        // the lock.
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'N' WHERE IDSQL = 38")));
        // This second lock object stands for the other workstation, and it must win the lock
        // before the window starts.
        auto altra = std::make_unique<BloccoAggiornamento>(db.db());
        QCOMPARE(altra->prova(), BloccoAggiornamento::Esito::Preso);
        TfrAggiornamentoDB finestra(db.db(), LeggiStatoSchema(db.db()), db.parametri(), m_copie.path());
        finestra.impostaCartellaLog(m_log.path());
        QString testoInAttesa;
        // While the window waits, the other workstation ends its run.
        QTimer fineAltra;
        fineAltra.setInterval(1500);
        // On its first tick the timer records the waiting text, marks step 38 done and releases
        // the lock. Later ticks find the pointer empty and return at once.
        connect(&fineAltra, &QTimer::timeout, this, [&] {
            if (!altra)
                return;
            testoInAttesa = finestra.lblAggiornaDB->text();
            fotografa(&finestra, QStringLiteral("aggiornamento-in-attesa"));
            QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'S' WHERE IDSQL = 38")));
            altra.reset();
        });
        fineAltra.start();
        finestra.show();
        QTRY_VERIFY_WITH_TIMEOUT(finestra.butOK->isEnabled(), 60000);
        // Who holds the database and since when.
        const QString inizio =
            QStringLiteral("Aggiornamento DB in corso da un'altra postazione (postazione %1, dalle ")
                .arg(QSysInfo::machineHostName());
        QVERIFY2(testoInAttesa.startsWith(inizio), qPrintable(testoInAttesa));
        QVERIFY2(
            testoInAttesa.endsWith(QStringLiteral(" del %1): attendere .....")
                                       .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))),
            qPrintable(testoInAttesa));
        // Once the other run is over, the window finds step 38 already done and reports nothing to
        // upgrade.
        QCOMPARE(finestra.lblAggiornaDB->text(), QStringLiteral("Nessun Aggiornamento DB da eseguire!"));
    }
};

QTEST_MAIN(TstFinestraAggiornamento)
#include "tst_finestra_aggiornamento.moc"

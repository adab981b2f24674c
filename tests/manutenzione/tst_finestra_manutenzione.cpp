// The maintenance screen: pages and buttons as the folders allow, the
// level-0 rule of "Restore", a backup written from the toolbar.
#include "DatabaseDiProva.h"
#include "Fotografia.h"
#include "ManutenzioneDatabase.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TfrManutenzioneDB.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// Tests the maintenance screen on one test database shared by every test below. Each test builds
// its own screen and points its folder field at a folder of its choosing. m_backup is a temporary
// folder that holds the backups of the toolbar test and the subfolder the missing-folder test
// creates.
class TstFinestraManutenzione : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    QTemporaryDir m_backup;

private slots:
    // Makes the test database the current data module, so that screens built with no database
    // argument find it. cleanupTestCase clears that pointer before the database is destroyed, so
    // it never points at a freed object.
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        TDataMod::impostaCorrente(&m_db->dataMod());
    }
    void cleanupTestCase() {
        TDataMod::impostaCorrente(nullptr);
        m_db.reset();
    }

    // A folder that does not exist opens the screen on page 1, with only "confirm folder" and
    // "exit" enabled. Each attempt to move to page 0 asks whether to create the folder. Cancel
    // keeps page 1. Ok creates the folder, moves to page 0 and enables the backup action.
    void cartellaMancante() {
        TfrManutenzioneDB schermata;
        schermata.edCartella->setText(m_backup.filePath("manca"));
        schermata.show();
        QCOMPARE(schermata.pcPagine->currentIndex(), 1);
        QVERIFY(schermata.actConfermaDir->isEnabled());
        QVERIFY(schermata.actEsci->isEnabled());
        QVERIFY(!schermata.actBackup->isEnabled() && !schermata.actRestore->isEnabled());
        // Each queued answer replies to one message box in turn, and testi() records the text of
        // every question asked.
        RisponditoreProva risposte;
        risposte.accoda(Risposta::Cancel);
        schermata.pcPagine->setCurrentIndex(0);
        QCOMPARE(schermata.pcPagine->currentIndex(), 1);
        QCOMPARE(risposte.testi(), QStringList{"Directory di Backup non esistente: crearla ?"});
        risposte.accoda(Risposta::Ok);
        schermata.pcPagine->setCurrentIndex(0);
        QCOMPARE(schermata.pcPagine->currentIndex(), 0);
        QVERIFY(QDir(m_backup.filePath("manca")).exists());
        QVERIFY(schermata.actBackup->isEnabled());
    }

    // At operator level 1 the restore action is refused before any file is chosen: sceltaBackup is
    // replaced only to record whether it was reached. The level is set back to 0 at the end so the
    // tests that follow run as level 0.
    void restoreSoloLivelloZero() {
        TfrManutenzioneDB schermata;
        schermata.edCartella->setText(m_backup.path());
        schermata.show();
        sessione().LivelloOperatore = 1;
        bool scelto = false;
        schermata.sceltaBackup = [&scelto](const QString&) {
            scelto = true;
            return QString();
        };
        RisponditoreProva risposte;
        schermata.actRestore->trigger();
        QCOMPARE(risposte.testi(), QStringList{"Funzione abilitata solo agli utenti di livello 0"});
        QCOMPARE(risposte.richieste().first().titolo, "Restore Database!");
        QVERIFY(!scelto);
        sessione().LivelloOperatore = 0;
    }

    // Mended: a backup cut short replaced the database, the screen said nothing.
    void restoreDaBackupTroncato() {
        // Writes a whole backup, copies its first half into troncato.gbk and deletes the whole
        // one, so the folder holds only the cut copy. Then it restores that copy from the screen.
        // The row with ITESSERA 7, inserted beforehand, must still read the same afterwards.
        if (DatabaseDiProva::suServer())
            QSKIP("the server writes backups only where it may");
        QVERIFY(m_db->esegui("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (7, 'Prima del restore')"));
        QTemporaryDir cartella;
        ManutenzioneDatabase manutenzione(m_db->parametri(), cartella.path());
        QString intero;
        QString errore;
        QVERIFY2(manutenzione.Backup(&intero, &errore), qPrintable(errore));
        QFile file(intero);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray dati = file.readAll();
        file.close();
        const QString troncato = cartella.filePath("troncato.gbk");
        QFile taglio(troncato);
        QVERIFY(taglio.open(QIODevice::WriteOnly));
        taglio.write(dati.left(dati.size() / 2));
        taglio.close();
        QFile::remove(intero);

        TfrManutenzioneDB schermata;
        schermata.edCartella->setText(cartella.path());
        schermata.show();
        // qWait lets pending events run, such as the checks the screen does once it is shown,
        // before the hook is replaced and the action triggered.
        QTest::qWait(20);
        schermata.sceltaBackup = [&troncato](const QString&) { return troncato; };
        RisponditoreProva risposte;
        // A single Ok answers the confirmation; the second message box, the failure, needs no
        // answer. That makes two recorded texts.
        risposte.accoda(Risposta::Ok);
        schermata.actRestore->trigger();
        QTest::qWait(20);
        QCOMPARE(risposte.testi().size(), 2);
        QVERIFY2(risposte.testi().last().startsWith(
                     "Restore non riuscito: il database precedente resta in uso.\n"),
                 qPrintable(risposte.testi().last()));
        // The prefix plus its newline is 59 characters, so a text longer than 60 carries something
        // past the fixed first line.
        QVERIFY(risposte.richieste().last().testo.size() > 60);
        const QString registro = schermata.mmLog->toPlainText();
        QVERIFY2(!registro.contains("Restore completato"), qPrintable(registro));
        QVERIFY(!registro.contains("Sotituzione vecchio db con il nuovo"));
        QCOMPARE(m_db->valore("SELECT SCOGNOME FROM TB_DONATORI WHERE ITESSERA = 7").toString(),
                 "Prima del restore");
        // The backup folder is used again at once, for a whole backup.
        schermata.actBackup->trigger();
        // Right after the failed restore, the same folder still takes a whole backup from the
        // toolbar.
        QVERIFY(schermata.mmLog->toPlainText().endsWith("Backup completato"));
    }

    void backupDallaBarra() {
        if (DatabaseDiProva::suServer())
            QSKIP("the server writes backups only where it may");
        TfrManutenzioneDB schermata;
        schermata.edCartella->setText(m_backup.path());
        schermata.show();
        schermata.actBackup->trigger();
        QVERIFY(schermata.mmLog->toPlainText().endsWith("Backup completato"));
        // Exactly one .gbk is expected, since the earlier tests in this class only created a
        // subfolder of m_backup.
        QCOMPARE(QDir(m_backup.path()).entryList({"*.gbk"}).size(), 1);
        fotografa(&schermata, "manutenzione-db");
    }
};

QTEST_MAIN(TstFinestraManutenzione)
#include "tst_finestra_manutenzione.moc"

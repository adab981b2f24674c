// The import screen: the legacy donors in the grid, the question before a
// filled register is replaced, the progress bars, the remembered folder.
#include "DatabaseDiProva.h"
#include "Fotografia.h"
#include "RegistriDiProva.h"
#include "RisponditoreProva.h"
#include "TfrmImportaDati.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// Slots run in the order they are declared and share one database and one folder, so
// cartellaRicordata sees the folder that importaDaiPulsanti chose and the donors it imported.
class TstFinestraImportazione : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // Holds the legacy registers written once in initTestCase; the folder is removed when the test
    // object is destroyed.
    QTemporaryDir m_cartella;

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(RegistriDiProva::scriviRegistri(m_cartella.path()));
    }
    void cleanupTestCase() { m_db.reset(); }

    void importaDaiPulsanti() {
        RisponditoreProva risposte;
        TfrmImportaDati schermata(m_db->db());
        // The folder dialog is replaced by a function that returns the test folder, so clicking
        // butCartella needs no user and fills the grid from that folder.
        schermata.sceltaCartella = [this](const QString&, const QString&) { return m_cartella.path(); };
        schermata.butCartella->click();
        QCOMPARE(schermata.dbgDonatori->model()->rowCount(), 3);
        QCOMPARE(schermata.dbgDonatori->model()->index(0, 3).data().toString(), "Niccolò");

        // An empty register is filled without a question; the donor left
        // out (DONATORI without DATIDON) is told with a warning.
        schermata.butDonatori->click();
        QCOMPARE(risposte.testi(),
                 QStringList{"Importazione dei donatori terminata: 3 record importati, ma 1 "
                             "record o file lasciati fuori o cambiati."});
        QCOMPARE(risposte.richieste().first().icona, Icona::Avviso);
        QVERIFY(risposte.richieste().first().dettagli.contains("DONATORI.DBF, record 4, campo CODICE"));
        QCOMPARE(schermata.pbDonatori->value(), schermata.pbDonatori->maximum());
        QCOMPARE(m_db->valore("SELECT COUNT(*) FROM TB_DONATORI").toInt(), 3);

        // A filled one only when the operator says so.
        QVERIFY(m_db->esegui("UPDATE TB_DONATORI SET SNOME = 'Cambiato'"));
        // azzera forgets the boxes recorded so far; the queued No answers the question asked
        // because the register now holds rows.
        risposte.azzera();
        risposte.accoda(Risposta::No);
        schermata.butDonatori->click();
        QCOMPARE(risposte.richieste().size(), 1);
        QVERIFY(risposte.richieste().first().testo.contains("Proseguire?"));
        // Answering No leaves every changed name in place; with the Yes queued next, the import
        // rewrites the names from the files and no row keeps 'Cambiato'.
        QCOMPARE(m_db->valore("SELECT COUNT(*) FROM TB_DONATORI WHERE SNOME = 'Cambiato'").toInt(), 3);
        risposte.accoda(Risposta::Yes);
        schermata.butDonatori->click();
        QCOMPARE(m_db->valore("SELECT COUNT(*) FROM TB_DONATORI WHERE SNOME = 'Cambiato'").toInt(), 0);

        risposte.azzera();
        // A folder that does not exist gives one error box and imports nothing.
        schermata.edDonazioni->setText(m_cartella.filePath("manca"));
        schermata.butDonazioni->click();
        QCOMPARE(risposte.testi(), QStringList{"Cartella DONAZIONI non trovata!"});
        QCOMPARE(risposte.richieste().first().icona, Icona::Errore);

        // Mended: a donation file that could not be read was skipped under
        // an information box that said all went well.
        const QString donazioni = m_cartella.filePath("DONAZIONI");
        QVERIFY(RegistriDiProva::scriviDonazioni(donazioni));
        QFile rotto(QDir(donazioni).filePath("1.DBF"));
        // Cutting 60 bytes off the end leaves 1.DBF holding fewer bytes than its header promises,
        // so its records cannot all be read.
        QVERIFY(rotto.open(QIODevice::ReadWrite) && rotto.resize(rotto.size() - 60));
        rotto.close();
        risposte.azzera();
        schermata.edDonazioni->setText(donazioni);
        schermata.butDonazioni->click();
        // qWait lets queued events run before the recorded boxes are counted.
        QTest::qWait(20);
        QCOMPARE(risposte.richieste().size(), 1);
        QCOMPARE(risposte.richieste().first().icona, Icona::Avviso);
        QVERIFY2(risposte.testi().first().endsWith("\nFile saltati: 1.DBF"),
                 qPrintable(risposte.testi().first()));

        // The screen gets a fixed size before fotografa, so the picture does not depend on the
        // window's default size.
        schermata.resize(900, 600);
        fotografa(&schermata, "importazione-dati");
    }

    // A new screen on the same database shows the folder remembered from importaDaiPulsanti, in
    // native separators, and fills the grid from it with no click.
    void cartellaRicordata() {
        TfrmImportaDati schermata(m_db->db());
        QCOMPARE(schermata.edCartella->text(), QDir::toNativeSeparators(m_cartella.path()));
        QCOMPARE(schermata.dbgDonatori->model()->rowCount(), 3);
    }
};

QTEST_MAIN(TstFinestraImportazione)
#include "tst_finestra_importazione.moc"

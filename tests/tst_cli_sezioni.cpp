// "luma sezioni add" and "luma sezioni list", run as the real binary.
#include "DatabaseDiProva.h"

#include "ProcessoLuma.h"

#include <QProcess>
#include <QtTest>

// The data rows depend on each other. They run in order on one database that is never cleared, so
// "seconda" gets id 2, and "elenco" sees both sections while the duplicate is refused.
class TstCliSezioni : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    EsitoLuma luma(const QStringList& argomenti) { return EseguiLumaSu(*m_db, argomenti); }

private slots:
    void initTestCase() {
        QVERIFY(!qEnvironmentVariableIsEmpty("LUMA_BIN_DIR"));
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
    }
    void cleanupTestCase() { m_db.reset(); }

    void comandi_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("uscita");
        QTest::newRow("elenco vuoto") << QStringList{"sezioni", "list"} << 0 << "Nessuna sezione.\n";
        QTest::newRow("aggiunta") << QStringList{"sezioni", "add", "Sant'Elia Fiumerapido", "Frosinone"} << 0
                                  << "Sezione aggiunta: 1\n";
        QTest::newRow("seconda") << QStringList{"sezioni", "add", "Cassino", "Frosinone"} << 0
                                 << "Sezione aggiunta: 2\n";
        // The duplicate check ignores case: "cassino" is refused with exit 1 after "Cassino" was
        // added.
        QTest::newRow("doppia") << QStringList{"sezioni", "add", "cassino", "X"} << 1 << "";
        // A missing city is a usage error, exit 2.
        QTest::newRow("senza città") << QStringList{"sezioni", "add", "Aquino"} << 2 << "";
        // The list is sorted by name, not by id: Cassino (2) comes before Sant'Elia Fiumerapido
        // (1), with tab-separated fields.
        QTest::newRow("elenco") << QStringList{"sezioni", "list"} << 0
                                << "2\tCassino\tFrosinone\n1\tSant'Elia Fiumerapido\tFrosinone\n";
    }
    void comandi() {
        QFETCH(QStringList, argomenti);
        QFETCH(int, codice);
        QFETCH(QString, uscita);
        // The structured binding takes EsitoLuma's members in their declared order: exit code,
        // stdout, stderr.
        const auto [esito, out, err] = luma(argomenti);
        QVERIFY2(esito == codice, qPrintable(err));
        QCOMPARE(out, uscita);
        QCOMPARE(err.isEmpty(), codice == 0);
    }
};

QTEST_GUILESS_MAIN(TstCliSezioni)
#include "tst_cli_sezioni.moc"

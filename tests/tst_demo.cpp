// "luma demo": a realistic section whose every donation the donation checks
// would have accepted, whose totals agree with a recount, and which the same
// seed makes again identical.
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"

#include <QSqlError>
#include <QtTest>

// Generates one demo database with 1000 donors and seed 7 in initTestCase, then queries it through
// m_demo. stessoSemeStessoDatabase generates two more files to compare. rifiuti, the last slot,
// drops m_demo and reruns the command against the first file, so it must stay last.
class TstDemo : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_prova;
    // Connection to demo-a.fdb used by every query slot, and released before the reruns in
    // rifiuti.
    std::unique_ptr<TDataMod> m_demo;

    // Path for a new database file called nome, taken from the test's parameters for new files.
    QString percorso(const QString& nome) const { return m_prova->parametriNuovo(nome).percorsoDB; }
    // Runs "demo" with 1000 donors and the given seed, writing to a new file.
    EsitoLuma demo(const QString& nome, const QString& seme) {
        return EseguiLumaSu(*m_prova, {"demo", "--donatori", "1000", "--seme", seme}, percorso(nome));
    }
    // First column of the first row. If the query fails or returns no rows, it logs the SQL and
    // error and returns an invalid QVariant, whose toInt is 0 and toString is empty.
    QVariant valore(TDataMod& db, const QString& sql) {
        QSqlQuery q(db.DB());
        if (!q.exec(sql) || !q.next()) {
            qWarning() << sql << q.lastError().text();
            return {};
        }
        return q.value(0);
    }
    // Fingerprint of the generated content: row count plus a sum of per-row hashes, for donors and
    // then donations. COALESCE is needed because concatenating a NULL yields NULL, which would
    // drop that row from SUM. MOD keeps each term below 1000003 so the sum of thousands of rows
    // stays small.
    QString impronta(TDataMod& db) {
        return valore(db, "SELECT COUNT(*) || '/' || SUM(MOD(HASH(ITESSERA || SCOGNOME || SNOME || SSESSO || "
                          "DNATO_IL || "
                          "COALESCE(IDSGRUPPO, '-') || IDSTATO || COALESCE(ID_FAMIGLIA, 0)), 1000003)) FROM "
                          "TB_DONATORI")
                   .toString() +
               valore(db, "SELECT COUNT(*) || '/' || SUM(MOD(HASH(ITESSERA || SDATA || IDTIPO), 1000003)) "
                          "FROM TB_DONAZIONI")
                   .toString();
    }
    // Each file gets its own connection name, "demo-" plus the file name, so several demo
    // databases can be open at once. Server and credentials come from the test parameters; only
    // the file changes. Returns nullptr if connecting fails.
    std::unique_ptr<TDataMod> apri(const QString& nome) {
        auto db = std::make_unique<TDataMod>(QStringLiteral("demo-") + nome);
        ParametriConnessione parametri = m_prova->parametri();
        parametri.percorsoDB = percorso(nome);
        return db->Connetti(parametri) ? std::move(db) : nullptr;
    }

private slots:
    void initTestCase() {
        m_prova = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_prova->valido(), qPrintable(m_prova->errore()));
        // Seed 7 here is the same seed stessoSemeStessoDatabase reuses for demo-b.fdb.
        const EsitoLuma esito = demo("demo-a.fdb", "7");
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        // The command's output must announce the login it created.
        QVERIFY(esito.out.contains("Accesso: operatore \"demo\", password \"demo-luma\""));
        m_demo = apri("demo-a.fdb");
        QVERIFY(m_demo);
    }
    // The demo connection is released before the test database helper that supplied its
    // parameters.
    void cleanupTestCase() {
        m_demo.reset();
        m_prova.reset();
    }

    // Each row is a count that must be positive. Every listed table holds data, and each special
    // case the demo is meant to cover appears at least once.
    void tabellePiene_data() {
        QTest::addColumn<QString>("sql");
        for (const char* tabella :
             {"TB_DONATORI", "TB_DONAZIONI", "TB_ABILITAZIONI", "TB_BENEMERENZE", "TB_TRAGUARDI",
              "TB_CONSEGNE", "TB_CONSEGNATI", "TB_SIMPATIZZANTI", "TB_SEZIONI", "TB_SEZ_GRUPPI", "TB_AZIENDA",
              "TB_PASSWORD", "TB_SOTTOGRUPPI1", "TB_SOTTOGRUPPI3", "TB_SOTTOGRUPPI4"})
            QTest::newRow(tabella) << QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella);
        QTest::newRow("esami") << "SELECT COUNT(*) FROM TB_DONAZIONI WHERE IDTIPO = 'E'";
        QTest::newRow("sospensioni") << "SELECT COUNT(*) FROM TB_DONAZIONI WHERE IDTIPO = 'S'";
        QTest::newRow("plasmaferesi") << "SELECT COUNT(*) FROM TB_DONAZIONI WHERE IDTIPO = 'P'";
        QTest::newRow("famiglie") << "SELECT COUNT(*) FROM TB_DONATORI WHERE ID_FAMIGLIA > 0";
        QTest::newRow("donne") << "SELECT COUNT(*) FROM TB_DONATORI WHERE SSESSO = 'F'";
        QTest::newRow("pensionati") << "SELECT COUNT(*) FROM TB_DONATORI WHERE IDSTATO = 'P'";
        // The four quotes form an SQL literal holding one apostrophe.
        QTest::newRow("apostrofi") << "SELECT COUNT(*) FROM TB_DONATORI WHERE SCOGNOME CONTAINING ''''";
        QTest::newRow("accenti") << "SELECT COUNT(*) FROM TB_DONATORI WHERE SNOME IN ('Niccolò', 'Nicolò') "
                                    "OR SCOGNOME IN ('Carrà', 'Colò', 'Bellò')";
        QTest::newRow("giornale inviato") << "SELECT COUNT(*) FROM TB_ESPORTAZIONI WHERE IDESPORTAZIONE = 1";
        QTest::newRow("giornale da inviare")
            << "SELECT COUNT(*) FROM TB_ESPORTAZIONI WHERE SINVIATO = '000000000000000000000000000000'";
        QTest::newRow("benemerenze consegnate")
            << "SELECT COUNT(*) FROM TB_BENEMERENZE WHERE BCONSEGNATA = 'S'";
    }
    // A failed query yields 0 through valore and so fails this check too.
    void tabellePiene() {
        QFETCH(QString, sql);
        QVERIFY2(valore(*m_demo, sql).toInt() > 0, qPrintable(sql));
    }

    // What the donation checks would refuse, and the register's own rules:
    // each query counts the offending rows.
    void regoleRispettate_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("due donazioni lo stesso giorno")
            << "SELECT COUNT(*) FROM (SELECT ITESSERA, SDATA FROM TB_DONAZIONI GROUP BY 1, 2 HAVING COUNT(*) "
               "> 1)";
        // For each D or P donation, finds the same donor's latest earlier D or P and the general
        // interval (tessera 0) from that type to this one. It counts the pair when the gap in days
        // is under IGIORNI, plus NDIFFDONNE for women. With the 90/90 D→D row, a man's donations
        // under 90 days apart or a woman's under 180 are counted.
        QTest::newRow("intervallo dall'ultima donazione")
            << "SELECT COUNT(*) FROM TB_DONAZIONI N JOIN TB_DONATORI D ON D.ITESSERA = N.ITESSERA "
               "JOIN TB_DONAZIONI V ON V.ITESSERA = N.ITESSERA AND V.SDATA = (SELECT MAX(W.SDATA) FROM "
               "TB_DONAZIONI W "
               "WHERE W.ITESSERA = N.ITESSERA AND W.SDATA < N.SDATA AND W.IDTIPO IN ('D', 'P')) "
               "JOIN TB_INTERVALLI I ON I.IDTIPODONAZOLD = V.IDTIPO AND I.IDTIPODONAZNEW = N.IDTIPO AND "
               "I.ITESSERA = 0 "
               "WHERE N.IDTIPO IN ('D', 'P') AND "
               "N.SDATA - V.SDATA < I.IGIORNI + IIF(D.SSESSO = 'F', COALESCE(I.NDIFFDONNE, 0), 0)";
        // Every D or P donation needs a row enabling that donor for that type with 'S'.
        QTest::newRow("tipo non abilitato") << "SELECT COUNT(*) FROM TB_DONAZIONI N WHERE N.IDTIPO IN ('D', "
                                               "'P') AND NOT EXISTS (SELECT 1 FROM "
                                               "TB_ABILITAZIONI A WHERE A.ITESSERA = N.ITESSERA AND "
                                               "A.IDTIPODONAZ = N.IDTIPO AND A.BABILITATO = 'S')";
        // Counts donor-years in which the D donations exceed the donor's own yearly limit
        // IINDDONAZIONI.
        QTest::newRow("troppe donazioni in un anno")
            << "SELECT COUNT(*) FROM (SELECT N.ITESSERA, EXTRACT(YEAR FROM N.SDATA), COUNT(*) FROM "
               "TB_DONAZIONI N "
               "JOIN TB_DONATORI D ON D.ITESSERA = N.ITESSERA WHERE N.IDTIPO = 'D' GROUP BY 1, 2, "
               "D.IINDDONAZIONI "
               "HAVING COUNT(*) > D.IINDDONAZIONI)";
        QTest::newRow("donazioni future") << "SELECT COUNT(*) FROM TB_DONAZIONI WHERE SDATA >= CURRENT_DATE";
        // The recorded count must equal a recount of D and P donations, and the total must equal
        // initial plus recorded. Either mismatch counts the donor.
        QTest::newRow("totali diversi dal conteggio")
            << "SELECT COUNT(*) FROM TB_DONATORI D WHERE D.IDONAZIONI_NEW <> (SELECT COUNT(*) FROM "
               "TB_DONAZIONI N "
               "WHERE N.ITESSERA = D.ITESSERA AND N.IDTIPO IN ('D', 'P')) OR D.IDONAZIONI_TOT <> "
               "D.IDONAZIONI_INI + "
               "D.IDONAZIONI_NEW";
        // Non-counting donations are numbered 0, so the highest number is the last counting one
        // and must equal the total. For example, 6, 0, 7, 8 gives 8, matching 5 initial + 3.
        QTest::newRow("numerazione progressiva")
            << "SELECT COUNT(*) FROM TB_DONATORI D WHERE D.IDONAZIONI_NEW > 0 AND D.IDONAZIONI_TOT <> "
               "(SELECT "
               "MAX(IICREMENTALE) FROM TB_DONAZIONI N WHERE N.ITESSERA = D.ITESSERA)";
        // Only donors in status A, E or S are checked. Their status must be E or S when the latest
        // donation is of that type, and A otherwise.
        QTest::newRow("stato diverso dall'ultima donazione")
            << "SELECT COUNT(*) FROM TB_DONATORI D JOIN TB_DONAZIONI N ON N.ITESSERA = D.ITESSERA AND "
               "N.SDATA = "
               "(SELECT MAX(SDATA) FROM TB_DONAZIONI W WHERE W.ITESSERA = D.ITESSERA) WHERE D.IDSTATO IN "
               "('A', 'E', "
               "'S') AND D.IDSTATO <> IIF(N.IDTIPO IN ('E', 'S'), N.IDTIPO, 'A')";
        // The head a member points to must not belong to a family itself, and no donor may name
        // itself as head.
        QTest::newRow("capofamiglia membro di un'altra famiglia")
            << "SELECT COUNT(*) FROM TB_DONATORI M JOIN TB_DONATORI C ON C.ITESSERA = M.ID_FAMIGLIA "
               "WHERE C.ID_FAMIGLIA > 0 OR M.ID_FAMIGLIA = M.ITESSERA";
        // These three rows treat a number starting with 3 as a mobile. The first phone column must
        // hold none, and the second must hold only such numbers.
        QTest::newRow("cellulare fra i telefoni fissi")
            << "SELECT COUNT(*) FROM TB_DONATORI WHERE STELEFONO STARTING WITH '3'";
        QTest::newRow("fisso nella colonna del cellulare")
            << "SELECT COUNT(*) FROM TB_DONATORI WHERE STELEFONO2 NOT STARTING WITH '3'";
        // Inverted so that 0 means at least one donor has a mobile in the second column.
        QTest::newRow("nessun cellulare per gli SMS")
            << "SELECT IIF(COUNT(*) > 0, 0, 1) FROM TB_DONATORI WHERE STELEFONO2 STARTING WITH '3'";
        // Donors times milestones minus award rows. Zero when the totals match, for example 1000
        // donors × 3 milestones = 3000 rows. This compares totals only, not each donor's rows.
        QTest::newRow("benemerenze mancanti")
            << "SELECT (SELECT COUNT(*) FROM TB_DONATORI) * (SELECT COUNT(*) FROM TB_TRAGUARDI) - "
               "(SELECT COUNT(*) FROM TB_BENEMERENZE) FROM RDB$DATABASE";
    }
    void regoleRispettate() {
        QFETCH(QString, sql);
        QCOMPARE(valore(*m_demo, sql).toInt(), 0);
    }

    // The login offers the whole section, group 0 "Tutti", besides the
    // named groups, and every donor is in one of the groups offered.
    void ogniDonatoreRaggiungibile() {
        // TRIM because the group name column comes back padded.
        QCOMPARE(valore(*m_demo, "SELECT TRIM(SGRUPPOSEZIONE) FROM TB_SEZ_GRUPPI G JOIN TB_AZIENDA A "
                                 "ON A.IDSEZIONE = G.IDSEZIONE WHERE G.IDGRUPPO = 0")
                     .toString(),
                 QStringLiteral("Tutti"));
        // A donor with no group counts as group 0, which must exist among the groups.
        QCOMPARE(valore(*m_demo, "SELECT COUNT(*) FROM TB_DONATORI D WHERE NOT EXISTS (SELECT 1 FROM "
                                 "TB_SEZ_GRUPPI G WHERE G.IDGRUPPO = COALESCE(D.IDGRUPPOSEZIONE, 0))")
                     .toInt(),
                 0);
        QVERIFY(valore(*m_demo, "SELECT COUNT(*) FROM TB_DONATORI WHERE IDGRUPPOSEZIONE = 0").toInt() > 0);
    }

    // Rerunning with seed 7 into a new file must give the same fingerprint, and seed 8 a different
    // one. New file names are needed because the command refuses an existing file.
    void stessoSemeStessoDatabase() {
        QVERIFY(demo("demo-b.fdb", "7").codice == 0);
        QVERIFY(demo("demo-c.fdb", "8").codice == 0);
        const auto b = apri("demo-b.fdb");
        const auto c = apri("demo-c.fdb");
        QVERIFY(b && c);
        // If both fingerprints came out empty from failed queries, they would compare equal, so an
        // empty one is rejected first.
        QVERIFY(!impronta(*m_demo).isEmpty());
        QCOMPARE(impronta(*b), impronta(*m_demo));
        QVERIFY(impronta(*c) != impronta(*m_demo));
    }

    // Exit code 1 for an existing target file, 2 for bad arguments. The argument rows also target
    // the existing demo-a.fdb yet expect 2, so argument errors are reported before the file check.
    void rifiuti_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("codice");
        QTest::newRow("file esistente") << QStringList{"demo", "--donatori", "10"} << 1;
        QTest::newRow("senza donatori") << QStringList{"demo"} << 2;
        QTest::newRow("donatori non numerico") << QStringList{"demo", "--donatori", "molti"} << 2;
        QTest::newRow("parole in più") << QStringList{"demo", "--donatori", "10", "subito"} << 2;
    }
    // Each row first drops the open connection to demo-a.fdb, the file the command is pointed at.
    // Every refusal must also write something to the error output.
    void rifiuti() {
        QFETCH(QStringList, argomenti);
        QFETCH(int, codice);
        m_demo.reset();
        const EsitoLuma esito = EseguiLumaSu(*m_prova, argomenti, percorso("demo-a.fdb"));
        QCOMPARE(esito.codice, codice);
        QVERIFY(!esito.err.isEmpty());
    }
};

// Supplies main with a QCoreApplication; the .moc include is required for the Q_OBJECT class
// defined in this file.
QTEST_GUILESS_MAIN(TstDemo)
#include "tst_demo.moc"

// "luma journal esp-web" and "luma journal list", run as the real binary on a
// test database.
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

class TstCliGiornale : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // Filled in initTestCase in card order 1, 2; the journal checks compare against it.
    QStringList m_donatori; // INUMDONATORE as text

    // An empty database argument means the shared test database; otherwise the path given is
    // passed to the binary.
    EsitoLuma luma(const QStringList& argomenti, const QString& database = {}) {
        return EseguiLumaSu(*m_db, argomenti, database);
    }

    // Splits the output into lines and each line into whitespace-separated cells, dropping empty
    // ones. A cell that itself contains a space would shift every later column index.
    static QList<QStringList> righe(const QString& testo) {
        QList<QStringList> elenco;
        for (const QString& riga : testo.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            elenco << riga.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return elenco;
    }

private slots:
    void initTestCase() {
        QVERIFY(!qEnvironmentVariableIsEmpty("LUMA_BIN_DIR"));
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('Sezione', 7)")));
        // The second donor has only a card and a surname; esp-web still writes a row for it. The
        // doubled quote is the SQL escape for the apostrophe.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SSESSO, IDSTATO) "
                                            "VALUES (1, 'D''Amico', 'F', 'A')")));
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (2, 'Rossi')")));
        for (int tessera : {1, 2})
            m_donatori << m_db->valore(
                                  QStringLiteral("SELECT INUMDONATORE FROM TB_DONATORI WHERE ITESSERA = %1")
                                      .arg(tessera))
                              .toString();
    }
    void cleanupTestCase() { m_db.reset(); }

    // Must run before elenco, which lists the rows written here; Qt runs test slots in the order
    // they are declared. The count of 2 and section 7 come from the two donors and TB_AZIENDA.
    void espWebScriveUnaRigaPerDonatore() {
        const EsitoLuma esito = luma({QStringLiteral("journal"), QStringLiteral("esp-web")});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(esito.out.trimmed(), QStringLiteral("Righe scritte nel giornale: 2 (sezione 7)"));
        QSqlQuery q(m_db->db());
        QVERIFY(
            q.exec(QStringLiteral("SELECT IDDON FROM TB_ESPORTAZIONI WHERE IDSEZIONE = 7 AND IDGRUPPO = 0 "
                                  "AND STIPO = 'T' AND SOPERAZ = 'I' ORDER BY IDDON")));
        QStringList iddon;
        while (q.next())
            iddon << q.value(0).toString();
        QCOMPARE(iddon, m_donatori);
    }

    // Lists the rows that esp-web wrote above, one of them marked as sent.
    void elenco_data() {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<QStringList>("attese"); // Id and Inviato of each row
        QTest::newRow("tutte") << QStringList()
                               << QStringList{m_donatori[0] + " 20250305120000_7.avs", m_donatori[1] + " no"};
        QTest::newRow("da inviare") << QStringList{"--pending"} << QStringList{m_donatori[1] + " no"};
    }
    void elenco() {
        QFETCH(QStringList, opzioni);
        QFETCH(QStringList, attese);
        // Marks the first donor's row as sent. The UPDATE gives the same result each time, so
        // running it again for the second data row changes nothing.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_ESPORTAZIONI SET SINVIATO = '20250305120000_7.avs' "
                                            "WHERE IDDON = %1")
                                 .arg(m_donatori[0])));
        const EsitoLuma esito =
            luma(QStringList{QStringLiteral("journal"), QStringLiteral("list")} + opzioni);
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        const QList<QStringList> tabella = righe(esito.out);
        // The extra row is the header, whose first cell is "N.".
        QCOMPARE(tabella.size(), attese.size() + 1);
        QCOMPARE(tabella.first().first(), QStringLiteral("N."));
        QStringList trovate;
        for (const QStringList& riga : tabella.mid(1)) {
            // After splitting, cell 3 is the type, cell 4 is the Id and the last cell is Inviato.
            QCOMPARE(riga.at(3), QStringLiteral("T"));
            trovate << riga.at(4) + QLatin1Char(' ') + riga.last();
        }
        QCOMPARE(trovate, attese);
    }

    void fallimento_data() {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("databaseMancante");
        QTest::addColumn<QString>("messaggio");
        // An empty message means any non-empty stderr is accepted: contains("") is always true,
        // and emptiness is checked on its own below.
        QTest::newRow("list, database missing") << "list" << true << "";
        QTest::newRow("esp-web, database missing") << "esp-web" << true << "";
        QTest::newRow("esp-web refused")
            << "esp-web" << false
            << "Attenzione: problemi su registrazione dati per trasmissione a sede Provinciale";
    }
    void fallimento() {
        QFETCH(QString, comando);
        QFETCH(bool, databaseMancante);
        QFETCH(QString, messaggio);
        // The trigger makes every insert into TB_ESPORTAZIONI fail, so esp-web on the real
        // database is refused.
        QVERIFY(
            m_db->esegui(QStringLiteral("CREATE EXCEPTION E_PROVA_RIFIUTO 'Riga rifiutata dalla prova'")));
        QVERIFY(m_db->esegui(
            QStringLiteral("CREATE TRIGGER TB_ESPORTAZIONI_PROVA FOR TB_ESPORTAZIONI ACTIVE "
                           "BEFORE INSERT POSITION 10 AS BEGIN EXCEPTION E_PROVA_RIFIUTO; END")));
        const int prima = m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")).toInt();
        // The missing-database rows point the binary at a file that does not exist.
        const EsitoLuma esito =
            luma({QStringLiteral("journal"), comando},
                 databaseMancante ? m_db->parametriNuovo(QStringLiteral("manca.fdb")).percorsoDB : QString());
        // The trigger and exception are dropped before any check, because a failing check returns
        // early and would otherwise leave them in place for the next row.
        QVERIFY(m_db->esegui(QStringLiteral("DROP TRIGGER TB_ESPORTAZIONI_PROVA")));
        QVERIFY(m_db->esegui(QStringLiteral("DROP EXCEPTION E_PROVA_RIFIUTO")));
        QCOMPARE(esito.codice, 1);
        QVERIFY(!esito.err.trimmed().isEmpty());
        QVERIFY2(esito.err.contains(messaggio), qPrintable(esito.err));
        // An unchanged count proves a refused run writes no rows at all.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")).toInt(), prima);
    }
};

QTEST_GUILESS_MAIN(TstCliGiornale)
#include "tst_cli_giornale.moc"

// "luma donazioni ...", run as the real binary on a test database: the
// donor screen's checks with its messages (exit 1), the women's margin
// answered only by --conferma, batch entry's checks with --lotto, the state
// rules of every door, and nothing written on a refusal.
#include "CasiStatoDonatore.h"
#include "ControlliDonazione.h"
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

const QDate kPrima(2024, 3, 1);

} // namespace

class TstCliDonazioni : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Prepends the "donazioni" command, so every argument list here starts at the subcommand
    // (aggiungi, modifica, elimina).
    EsitoLuma luma(const QStringList& argomenti) {
        return EseguiLumaSu(*m_db, QStringList{QStringLiteral("donazioni")} + argomenti);
    }
    // Always uses card 10, the only card that donatore() creates. The extra options in altre go
    // after the required ones, so flags such as --conferma or --lotto are simply added on.
    EsitoLuma aggiungi(const QDate& data, const QString& tipo, const QStringList& altre = {}) {
        return luma(QStringList{QStringLiteral("aggiungi"), QStringLiteral("--tessera"), QStringLiteral("10"),
                                QStringLiteral("--data"), data.toString(Qt::ISODate),
                                QStringLiteral("--tipo"), tipo} +
                    altre);
    }
    // Returns the rows of a query as text. The expected values below show the format: columns are
    // joined with '|' and a null shows as "NULL", as in "S|2024-03-01" or "A|NULL".
    QStringList righe(const QString& sql) { return m_db->righe(sql); }
    // Seeds the state each test starts from: one active donor on card 10 with the given sex and
    // IINDDONAZIONI figure, an enablement row for type 'D', and one 'D' donation on kPrima. A
    // failed QVERIFY here returns only from this helper, but the failure is still recorded for the
    // test.
    void donatore(const QString& sesso, int perAnno) {
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SSESSO, IINDDONAZIONI, "
                                        "IDSTATO) VALUES (10, 'Rossi', '%1', %2, 'A')")
                             .arg(sesso)
                             .arg(perAnno)));
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) VALUES (10, 'D', 'S')")));
        // The date literal is read as month/day/year: the tests read it back as 2024-03-01 and
        // print it as 01/03/2024.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (10, "
                                            "'3/1/2024', 'D')")));
    }

private slots:
    // Stops the whole suite at once if LUMA_BIN_DIR is unset, before any database is made.
    void initTestCase() {
        QVERIFY(!qEnvironmentVariableIsEmpty("LUMA_BIN_DIR"));
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('Sezione', 7)")));
        // Replaces the reference tables with a known set. Type 'D' has BINCREMENTA 'S' and 'S' has
        // 'N'; the refusal rows rely on this when they speak of a type that counts and one that
        // does not.
        for (const char* tabella : {"TB_INTERVALLI", "TB_TIPODONAZIONI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
        for (const char* riga : {"'D', 'Sangue intero', 'S'", "'S', 'Sospensione', 'N'"})
            QVERIFY(m_db->esegui(
                QStringLiteral(
                    "INSERT INTO TB_TIPODONAZIONI (IDTIPODONAZ, SDESCRIZIONE, BINCREMENTA) VALUES (%1)")
                    .arg(QLatin1String(riga))));
        // A single D-to-D rule: IGIORNI 90 and NDIFFDONNE 30. The aggiungi rows fix how the binary
        // reads these numbers: a man passes at 90 days and is refused at 89, a woman at 100 days
        // falls in the margin, and a woman at 80 days is refused even with --conferma.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                                        "NDIFFDONNE, ITESSERA) VALUES ('D', 'D', 90, 30, 0)")));
    }
    // Runs before every test function and every data row, so counts such as "1" and "2" are exact.
    // The reference tables filled in initTestCase are kept.
    void init() {
        for (const char* tabella : {"TB_DONATORI", "TB_DONAZIONI", "TB_ABILITAZIONI", "TB_ESPORTAZIONI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
    }
    void cleanupTestCase() { m_db.reset(); }

    void aggiungi_data() {
        QTest::addColumn<QString>("sesso");
        QTest::addColumn<int>("giorni");
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("messaggio");
        // An empty messaggio always matches, because every string contains the empty string.
        const QString corto = ControlliDonazione::kIntervalloInsufficiente;
        QTest::newRow("uomo a 90 giorni") << "M" << 90 << QStringList() << 0 << QString();
        QTest::newRow("uomo a 89 giorni") << "M" << 89 << QStringList() << 1 << corto;
        QTest::newRow("donna nel margine, senza conferma")
            << "F" << 100 << QStringList() << 1 << ControlliDonazione::kIntervalloDomanda;
        QTest::newRow("donna nel margine, con conferma")
            << "F" << 100 << QStringList{"--conferma"} << 0 << QString();
        QTest::newRow("donna nel margine, lotto") << "F" << 100 << QStringList{"--lotto"} << 0 << QString();
        QTest::newRow("donna a 80 giorni, con conferma")
            << "F" << 80 << QStringList{"--conferma"} << 1 << corto;
    }
    // Each row starts from the seeded donor with a yearly figure of 4 and adds a 'D' donation the
    // given number of days after kPrima.
    void aggiungi() {
        QFETCH(QString, sesso);
        QFETCH(int, giorni);
        QFETCH(QStringList, opzioni);
        QFETCH(int, codice);
        QFETCH(QString, messaggio);
        donatore(sesso, 4);
        const EsitoLuma esito = aggiungi(kPrima.addDays(giorni), QStringLiteral("D"), opzioni);
        QVERIFY2(esito.codice == codice, qPrintable(esito.err));
        QVERIFY2(esito.err.contains(messaggio), qPrintable(esito.err));
        const QStringList numeri =
            righe(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI ORDER BY SDATA"));
        // A refusal must write nothing, so only the seeded row is left; a success leaves two rows.
        // The new donation sorts last by SDATA because its date is after kPrima, and the binary
        // prints its number on stdout.
        QCOMPARE(numeri.size(), codice == 0 ? 2 : 1);
        if (codice == 0)
            QCOMPARE(esito.out.trimmed(), numeri.last());
    }

    // With a yearly figure of 0, a donation dated today triggers the annual warning on stderr, yet
    // the exit code is 0 and the row is saved. The warning is not a refusal.
    void avvisoAnnualeEPoiSalva() {
        donatore(QStringLiteral("M"), 0);
        const EsitoLuma esito = aggiungi(QDate::currentDate(), QStringLiteral("D"));
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(esito.err, ControlliDonazione::kAnnuale);
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), QStringList{"2"});
    }

    // Changing the seeded donation's type to 'S' moves the donor to state S, and the state date
    // becomes the donation's date.
    void modificaEdElimina() {
        donatore(QStringLiteral("M"), 4);
        const QString numero = righe(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI")).value(0);
        EsitoLuma esito = luma({QStringLiteral("modifica"), QStringLiteral("--numero"), numero,
                                QStringLiteral("--tipo"), QStringLiteral("S")});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO, DSTATODATA FROM TB_DONATORI")),
                 QStringList{"S|2024-03-01"});
        // Deleting leaves one journal row of type Z for each change: operation D and operation E.
        // The donor stays in state S even after the donation that set it is gone.
        esito = luma({QStringLiteral("elimina"), QStringLiteral("--numero"), numero});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), QStringList{"0"});
        QCOMPARE(righe(QStringLiteral("SELECT STIPO, SOPERAZ FROM TB_ESPORTAZIONI ORDER BY SOPERAZ")),
                 (QStringList{"Z|D", "Z|E"}));
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI")), QStringList{"S"});
        // A second delete of the same number fails with exit 1 and a message saying the donation
        // does not exist.
        esito = luma({QStringLiteral("elimina"), QStringLiteral("--numero"), numero});
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains(QStringLiteral("non esiste")), qPrintable(esito.err));
    }

    // The same table of cases as the rules core and the donor screen.
    void regoleDiStato_data() { CasiStatoDonatore(); }
    // Each row sets the state and BVERIFICATO, then tries four actions in a fixed order: add at
    // +100 days, add with --lotto at +200, edit the note, and delete. The delete uses the same
    // number as the edit, so the edit must come first. AttesoDopoLeAzioni receives which actions
    // should succeed, so a refusal that still wrote rows would show up in the final counts.
    void regoleDiStato() {
        QFETCH(QString, stato);
        QFETCH(QString, verificato);
        QFETCH(bool, aggiunge);
        QFETCH(bool, cambia);
        QFETCH(bool, lotto);
        donatore(QStringLiteral("M"), 4);
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDSTATO = '%1', BVERIFICATO = '%2'")
                                 .arg(stato, verificato)));
        const QString numero = righe(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI")).value(0);
        // Success means exit 0 with nothing on stderr. A refusal means exit 1 with a message.
        const auto verifica = [](const EsitoLuma& esito, bool riuscito) {
            QVERIFY2(esito.codice == (riuscito ? 0 : 1), qPrintable(esito.err));
            QCOMPARE(esito.err.isEmpty(), riuscito);
        };
        // For a man, +100 days is already past the 90-day rule, and +200 is 100 days past that, so
        // only the state can decide the outcome.
        verifica(aggiungi(kPrima.addDays(100), QStringLiteral("D")), aggiunge);
        verifica(aggiungi(kPrima.addDays(200), QStringLiteral("D"), {QStringLiteral("--lotto")}), lotto);
        verifica(luma({QStringLiteral("modifica"), QStringLiteral("--numero"), numero,
                       QStringLiteral("--note"), QStringLiteral("corretta")}),
                 cambia);
        verifica(luma({QStringLiteral("elimina"), QStringLiteral("--numero"), numero}), cambia);
        const EsitoCasoStato atteso = AttesoDopoLeAzioni(stato, aggiunge, cambia, lotto);
        // One query returns the donation count, the journal row count and the donor state, joined
        // as "n|n|state".
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM TB_ESPORTAZIONI), "
                                      "(SELECT IDSTATO FROM TB_DONATORI) FROM TB_DONAZIONI")),
                 QStringList{QStringLiteral("%1|%2|%3")
                                 .arg(atteso.donazioni)
                                 .arg(atteso.righeGiornale)
                                 .arg(atteso.stato)});
    }

    // A refusal prints one message, the one that names what is wrong, and
    // writes nothing.
    void rifiuti_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("messaggio");
        // Appended to the rows that give no --data of their own.
        const QStringList data{"--data", "2024-09-01"};
        QTest::newRow("tessera sconosciuta, tipo che conta")
            << QStringList{"aggiungi", "--tessera", "99", "--tipo", "D"} + data
            << "Nessun donatore ha la tessera 99.";
        // An unknown card gets the same message whether the type counts toward totals or not.
        QTest::newRow("tessera sconosciuta, tipo che non conta")
            << QStringList{"aggiungi", "--tessera", "99", "--tipo", "S"} + data
            << "Nessun donatore ha la tessera 99.";
        // Type codes match case-sensitively: "d" is unknown although "D" exists.
        QTest::newRow("tipo minuscolo") << QStringList{"aggiungi", "--tessera", "10", "--tipo", "d"} + data
                                        << "Tipo di donazione sconosciuto: \"d\".";
        QTest::newRow("tipo sconosciuto, lotto")
            << QStringList{"aggiungi", "--tessera", "10", "--tipo", "Q", "--lotto"} + data
            << "Tipo di donazione sconosciuto: \"Q\".";
        // The birth date 10/05/1990 comes from the UPDATE in rifiuti(). All dates in the messages
        // are printed dd/MM/yyyy.
        QTest::newRow("prima della nascita")
            << QStringList{"aggiungi", "--tessera", "10", "--tipo", "D", "--data", "1899-12-31"}
            << "La data della donazione (31/12/1899) non è successiva alla data di nascita del donatore "
               "(10/05/1990).";
        // The expected text is built from today's date at run time, so the row stays correct on
        // any day.
        QTest::newRow("dopo oggi, lotto")
            << QStringList{"aggiungi", "--tessera", "10", "--tipo", "D", "--data", "2100-01-01", "--lotto"}
            << QStringLiteral("La data della donazione (01/01/2100) è successiva ad oggi (%1).")
                   .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // 2024-01-01 is 60 days before the seeded 2024-03-01 donation, short of the 90-day rule.
        // The message names the date of that later donation.
        QTest::newRow("prima di una donazione successiva")
            << QStringList{"aggiungi", "--tessera", "10", "--tipo", "D", "--data", "2024-01-01"}
            << ControlliDonazione::kSuccessivaInsufficiente.arg(QStringLiteral("01/03/2024"));
    }
    // The error text is compared whole, not with contains, so exactly one message must be printed.
    // The checks after it confirm nothing was written: one donation, no journal rows, and the
    // state still A with a null date.
    void rifiuti() {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, messaggio);
        donatore(QStringLiteral("M"), 4);
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET DNATO_IL = '5/10/1990'")));
        const EsitoLuma esito = luma(argomenti);
        QCOMPARE(esito.codice, 1);
        QCOMPARE(esito.err, messaggio);
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), QStringList{"1"});
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), QStringList{"0"});
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO, DSTATODATA FROM TB_DONATORI")), QStringList{"A|NULL"});
    }

    // Wrong usage must give exit 2, which is kept apart from the exit 1 of a refusal. "31/02/2024"
    // is neither ISO form nor a real date.
    void usoErrato_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::newRow("senza tipo") << QStringList{"aggiungi", "--tessera", "10", "--data", "2024-01-01"};
        QTest::newRow("data sbagliata")
            << QStringList{"aggiungi", "--tessera", "10", "--data", "31/02/2024", "--tipo", "D"};
        QTest::newRow("elimina senza numero") << QStringList{"elimina"};
    }
    void usoErrato() {
        QFETCH(QStringList, argomenti);
        QCOMPARE(luma(argomenti).codice, 2);
    }

    // Counters left wrong are set right, and said so.
    void ricalcola() {
        donatore(QStringLiteral("M"), 4);
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDONAZIONI_INI = 5, IDONAZIONI_NEW = 0")));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONAZIONI SET IICREMENTALE = 1")));
        // "ricalcola" is a top-level command, so this calls EseguiLumaSu directly rather than
        // luma(), which would prepend "donazioni".
        const EsitoLuma esito = EseguiLumaSu(*m_db, {QStringLiteral("ricalcola")});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(esito.out, QStringLiteral("Donatori: 1\nDonazioni corrette: 1\nTotali corretti: 1\n"));
        QCOMPARE(righe(QStringLiteral("SELECT IICREMENTALE FROM TB_DONAZIONI")), QStringList{"6"});
        QCOMPARE(righe(QStringLiteral("SELECT IDONAZIONI_NEW, IDONAZIONI_TOT FROM TB_DONATORI")),
                 QStringList{"1|6"});
    }
};

QTEST_GUILESS_MAIN(TstCliDonazioni)
#include "tst_cli_donazioni.moc"

// A person's own data: everything held about one donor exported as JSON
// (every table's rows) and as a readable PDF, from luma and the donor
// screen; the erasure of an ex-donor keeping his donations and totals,
// recorded in the history and the journal, with his old values gone.
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TfrDonatori.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

// Every test works on one database holding three donors from donatoreCompleto; the command-line
// tool runs against it through luma, and the donor screen is opened in-process. Slots run in
// declaration order, so the erasure tests come after the exports that read donor 10.
class TstDatiPersona : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // Folder for the exported files, deleted with the test object.
    QTemporaryDir m_cartella;

    // Runs the luma tool on the test database with the donatori command in front of the given
    // arguments; the result carries exit code, output and error text.
    EsitoLuma luma(const QStringList& argomenti) {
        return EseguiLumaSu(*m_db, QStringList{QStringLiteral("donatori")} + argomenti);
    }
    // First column of the query's first row as an integer; used for the COUNT(*) queries.
    int conta(const QString& sql) { return m_db->valore(sql).toInt(); }
    // Extracts the PDF's text with the external pdftotext, keeping layout and writing to standard
    // output ('-'), waiting at most 60 seconds. If the tool cannot start, the text is empty and
    // every containment check fails.
    static QString testoPdf(const QString& file) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        pdftotext.waitForFinished(60000);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    // Donor 10 with a row in every table that holds something of his.
    void donatoreCompleto(int tessera, const QString& stato) {
        // The same personal data for each card number; the card number fills both ITESSERA and
        // ICODICE, and stato sets IDSTATO, which decides whether erasure is allowed.
        QVERIFY(m_db->esegui(
            QStringLiteral(
                "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, DNATO_IL, IDSTATO, "
                "SCODFISC, "
                "SINDIRIZZO, SCAP, SCITTA, STELEFONO2, SEMAIL, MNOTE, SCONSENSO_SMS, SCONSENSO_POSTA, "
                "DINFORMATIVA, "
                "IDSGRUPPO, SRH, IDGRUPPOSEZIONE) VALUES (%1, %1, 'Esposito', 'Carla', 'F', '1975-06-15', "
                "'%2', "
                "'SPSCRL75H55F839X', 'Via Roma 1', '80100', 'Napoli', '3331234567', 'carla@example.org', "
                "'Allergica al lattice', 'S', 'N', '2020-02-02', 'A', '+', 0)")
                .arg(tessera)
                .arg(stato)));
        // This donation carries a note; erasure must clear it, hence "Note di 1 donazioni
        // cancellate".
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO, SNOTE) VALUES "
                                        "(%1, '2019-03-01', 'D', 'Svenimento lieve')")
                             .arg(tessera)));
        // A second donation without a note, so the erased donor's total must still count 2.
        QVERIFY(m_db->esegui(
            QStringLiteral(
                "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (%1, '2019-09-01', 'D')")
                .arg(tessera)));
        // Inserted by column position.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_ABILITAZIONI VALUES (%1, 'D', 'S')").arg(tessera)));
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, SBENEMERENZA, "
                                        "BCONSEGNATA) VALUES (%1, 1, 'Bronzo', 'N')")
                             .arg(tessera)));
        // Refers to delivery 1 ('Borsa') created in initTestCase; the PDF must name it.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_CONSEGNATI VALUES (%1, 1, 'S', '2020-01-01', 'anna')")
                             .arg(tessera)));
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                                        "ITESSERA) VALUES ('D', 'D', 120, %1)")
                             .arg(tessera)));
        // The donor's journal row points at INUMDONATORE, not at the card number, so it is chosen
        // from TB_DONATORI.
        QVERIFY(m_db->esegui(
            QStringLiteral(
                "INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, IDESPORTAZIONE, SDATA, "
                "SOPERAZ) "
                "SELECT 7, 0, 'T', INUMDONATORE, 0, '2020-01-01', 'I' FROM TB_DONATORI WHERE ITESSERA = %1")
                .arg(tessera)));
        // One journal row of type 'Z' per donation, keyed by INUMDONAZIONE and dated like the
        // donation: two rows here.
        QVERIFY(m_db->esegui(
            QStringLiteral(
                "INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, IDESPORTAZIONE, SDATA, "
                "SOPERAZ) "
                "SELECT 7, 0, 'Z', INUMDONAZIONE, 0, SDATA, 'I' FROM TB_DONAZIONI WHERE ITESSERA = %1")
                .arg(tessera)));
    }

private slots:
    // Donor 10 is active and refused by erasure; donor 11 has state 'X' and is the one erased;
    // donor 12 shares all their personal data, so any of his rows in an export, or a change to his
    // history, shows up.
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Gives the section name the PDF must print.
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('Sezione di Prova', 7)")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_CONSEGNE (ICONSEGNA, SDESCRIZIONE) VALUES (1, 'Borsa')")));
        donatoreCompleto(10, QStringLiteral("A"));
        donatoreCompleto(11, QStringLiteral("X"));
        // Someone else's rows, which must not appear.
        donatoreCompleto(12, QStringLiteral("A"));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Each row pairs a JSON section with SQL counting donor 10's rows for it. The journal count
    // joins both kinds of row: the 'T' row by the donor's INUMDONATORE and the 'Z' rows by his
    // donations' numbers.
    void esportaOgniTabella_data() {
        QTest::addColumn<QString>("sezione");
        QTest::addColumn<QString>("conteggio");
        QTest::newRow("donazioni") << "donazioni"
                                   << "SELECT COUNT(*) FROM TB_DONAZIONI WHERE ITESSERA = 10";
        QTest::newRow("benemerenze") << "benemerenze"
                                     << "SELECT COUNT(*) FROM TB_BENEMERENZE WHERE ITESSERA = 10";
        QTest::newRow("consegne") << "consegne"
                                  << "SELECT COUNT(*) FROM TB_CONSEGNATI WHERE ITESSERA = 10";
        QTest::newRow("abilitazioni") << "abilitazioni"
                                      << "SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE ITESSERA = 10";
        QTest::newRow("intervalli") << "intervalli"
                                    << "SELECT COUNT(*) FROM TB_INTERVALLI WHERE ITESSERA = 10";
        QTest::newRow("giornale")
            << "giornale"
            << "SELECT COUNT(*) FROM TB_ESPORTAZIONI E WHERE (STIPO = 'T' AND IDDON = (SELECT "
               "INUMDONATORE FROM TB_DONATORI WHERE ITESSERA = 10)) OR (STIPO = 'Z' AND IDDON IN "
               "(SELECT INUMDONAZIONE FROM TB_DONAZIONI WHERE ITESSERA = 10))";
        QTest::newRow("storico") << "storico"
                                 << "SELECT COUNT(*) FROM TB_STORICO WHERE ITESSERA = 10";
    }
    // Each data row runs the export again into the same file, checks the donor object, then
    // compares one section's size with the database count.
    void esportaOgniTabella() {
        QFETCH(QString, sezione);
        QFETCH(QString, conteggio);
        const QString json = m_cartella.filePath(QStringLiteral("10.json"));
        const EsitoLuma esito = luma({QStringLiteral("esporta"), QStringLiteral("--tessera"),
                                      QStringLiteral("10"), QStringLiteral("--json"), json});
        QCOMPARE(esito.codice, 0);
        QFile file(json);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject documento = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject donatore = documento.value(QStringLiteral("donatore")).toObject();
        QCOMPARE(donatore.value(QStringLiteral("SCOGNOME")).toString(), QStringLiteral("Esposito"));
        QCOMPARE(donatore.value(QStringLiteral("MNOTE")).toString(), QStringLiteral("Allergica al lattice"));
        QCOMPARE(donatore.value(QStringLiteral("SCONSENSO_POSTA")).toString(), QStringLiteral("N"));
        QCOMPARE(donatore.value(QStringLiteral("DINFORMATIVA")).toString(), QStringLiteral("2020-02-02"));
        const QJsonArray righe = documento.value(sezione).toArray();
        const int attese = conta(conteggio);
        // A count of zero would let an empty or missing section pass, so at least one row is
        // required.
        QVERIFY(attese > 0);
        QCOMPARE(righe.size(), attese);
        for (const QJsonValue& riga : righe) {
            const QJsonObject oggetto = riga.toObject();
            // Rows without ITESSERA, such as journal rows keyed by IDDON, are not checked for the
            // card number.
            if (oggetto.contains(QStringLiteral("ITESSERA")))
                QCOMPARE(oggetto.value(QStringLiteral("ITESSERA")).toInt(), 10);
        }
    }

    // The PDF must hold the heading with name and card number, the section name, notes, donations,
    // the award, the delivery, the start of the history heading and even the field name
    // SCONSENSO_POSTA, and nothing about donor 12.
    void pdfLeggibile() {
        const QString pdf = m_cartella.filePath(QStringLiteral("10.pdf"));
        const EsitoLuma esito = luma({QStringLiteral("esporta"), QStringLiteral("--tessera"),
                                      QStringLiteral("10"), QStringLiteral("--pdf"), pdf});
        QCOMPARE(esito.codice, 0);
        QVERIFY(esito.out.contains(QStringLiteral("scritti in ")));
        const QString testo = testoPdf(pdf);
        for (const char* atteso : {"Dati personali di Esposito Carla - tessera 10", "Sezione di Prova",
                                   "Allergica al lattice", "Donazioni", "2019-09-01", "Svenimento lieve",
                                   "Bronzo", "Borsa", "Storico delle modi", "SCONSENSO_POSTA"})
            QVERIFY2(testo.contains(QLatin1String(atteso)), atteso);
        QVERIFY(!testo.contains(QStringLiteral("tessera 12")));

        // An unknown card number ends with exit code 1.
        QCOMPARE(luma({QStringLiteral("esporta"), QStringLiteral("--tessera"), QStringLiteral("99"),
                       QStringLiteral("--pdf"), pdf})
                     .codice,
                 1);
        // Asking for no output file ends with exit code 2, distinct from the missing donor.
        QCOMPARE(luma({QStringLiteral("esporta"), QStringLiteral("--tessera"), QStringLiteral("10")}).codice,
                 2);
    }

    // "Esporta dati" on the donor screen writes both files into the folder chosen.
    void schermata() {
        // The operator level is set before the screen is built.
        sessione().LivelloOperatore = 0;
        // Collects the texts of the messages shown while it lives, for the checks below.
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        // Short waits let queued events run, before the record is located and after each click.
        QTest::qWait(5);
        QVERIFY(s.tbSysForm->Locate(QStringLiteral("ITESSERA"), 10));
        QTemporaryDir cartella;
        // Replaces the folder dialog: the export goes to the temporary folder with no user input.
        s.chiediCartellaDati = [&cartella] { return cartella.path(); };
        s.btEsportaDati->click();
        QTest::qWait(5);
        // A successful export shows exactly one message naming where the files went.
        QCOMPARE(risposte.testi().size(), 1);
        QVERIFY2(risposte.testi().first().startsWith(QStringLiteral("Dati del donatore scritti in ")),
                 qPrintable(risposte.testi().first()));
        QFile json(cartella.filePath(QStringLiteral("dati-tessera-10.json")));
        QVERIFY(json.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(json.readAll()).object().value(QStringLiteral("tessera")).toInt(),
                 10);
        QVERIFY(testoPdf(cartella.filePath(QStringLiteral("dati-tessera-10.pdf")))
                    .contains(QStringLiteral("Esposito")));
        // An empty path is treated as a cancelled folder choice: nothing is exported and no
        // message is added, so the count stays 1.
        s.chiediCartellaDati = [] { return QString(); };
        s.btEsportaDati->click();
        QCOMPARE(risposte.testi().size(), 1);
    }

    // Donor 10 has state 'A': erasure fails with code 1 and the message, and the surname is left
    // as it was.
    void anonimizzaSoloUnExDonatore() {
        const EsitoLuma esito =
            luma({QStringLiteral("anonimizza"), QStringLiteral("--tessera"), QStringLiteral("10")});
        QCOMPARE(esito.codice, 1);
        QVERIFY(esito.err.contains(QStringLiteral("Si anonimizza solo un ex donatore")));
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT SCOGNOME FROM TB_DONATORI WHERE ITESSERA = 10")).toString(),
            QStringLiteral("Esposito"));
    }

    // First a dry run with --prova, which reports every planned change and writes nothing; then
    // the real erasure of donor 11.
    void anonimizza() {
        const QString registro = QStringLiteral("SELECT * FROM TB_DONATORI WHERE ITESSERA = 11");
        const QString storico = QStringLiteral("SELECT COUNT(*) FROM TB_STORICO WHERE ITESSERA = 11");
        // The full row and the history count taken before the dry run are compared after it,
        // showing nothing was written.
        const QStringList prima = m_db->righe(registro);
        const int righeStorico = conta(storico);
        const EsitoLuma prova = luma({QStringLiteral("anonimizza"), QStringLiteral("--tessera"),
                                      QStringLiteral("11"), QStringLiteral("--prova")});
        QCOMPARE(prova.codice, 0);
        QVERIFY2(prova.out.contains(QStringLiteral("SCOGNOME: Esposito -> ANONIMO")), qPrintable(prova.out));
        // The birth date keeps only the year: 15/06/1975 becomes 01/01/1975.
        QVERIFY(prova.out.contains(QStringLiteral("DNATO_IL: 15/06/1975 -> 01/01/1975")));
        QVERIFY(prova.out.contains(QStringLiteral("Note di 1 donazioni cancellate")));
        QVERIFY(prova.out.contains(QStringLiteral("Prova: nulla è stato scritto.")));
        QCOMPARE(m_db->righe(registro), prima);
        QCOMPARE(conta(storico), righeStorico);

        const int giornale = conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI"));
        const EsitoLuma esito =
            luma({QStringLiteral("anonimizza"), QStringLiteral("--tessera"), QStringLiteral("11")});
        QCOMPARE(esito.codice, 0);
        // Surname becomes ANONIMO; first name, tax code, address, phone, email, notes and post
        // consent become NULL; birth date becomes 1975-01-01; sex, city and blood group stay, and
        // the donation total stays 2.
        QCOMPARE(m_db->righe(QStringLiteral(
                     "SELECT SCOGNOME, SNOME, SCODFISC, SINDIRIZZO, STELEFONO2, SEMAIL, MNOTE, "
                     "DNATO_IL, SSESSO, SCITTA, IDSGRUPPO, SCONSENSO_POSTA, IDONAZIONI_TOT "
                     "FROM TB_DONATORI WHERE ITESSERA = 11")),
                 QStringList{
                     QStringLiteral("ANONIMO|NULL|NULL|NULL|NULL|NULL|NULL|1975-01-01|F|Napoli|A|NULL|2")});
        // Both donations remain with their dates; only the note is gone.
        QCOMPARE(m_db->righe(QStringLiteral(
                     "SELECT SDATA, SNOTE FROM TB_DONAZIONI WHERE ITESSERA = 11 ORDER BY SDATA")),
                 QStringList({QStringLiteral("2019-03-01|NULL"), QStringLiteral("2019-09-01|NULL")}));
        // The act is in the history and the journal; the old values are not.
        QVERIFY(conta(storico) > righeStorico);
        // The surname change is logged once with '(anonimizzato)' as the old value instead of the
        // real one.
        QCOMPARE(conta(QStringLiteral(
                     "SELECT COUNT(*) FROM TB_STORICO WHERE ITESSERA = 11 AND SOPERAZIONE = 'U' AND "
                     "SCAMPO = 'SCOGNOME' AND SVECCHIO = '(anonimizzato)' AND SNUOVO = 'ANONIMO'")),
                 1);
        // No history row of donor 11, in its old or new value, may contain any fragment of the
        // erased data.
        for (const char* vecchio : {"Esposito", "Carla", "SPSCRL75H55F839X", "Via Roma", "3331234567",
                                    "carla@", "lattice", "Svenimento", "1975-06-15"})
            QVERIFY2(conta(QStringLiteral("SELECT COUNT(*) FROM TB_STORICO WHERE ITESSERA = 11 AND (SVECCHIO "
                                          "CONTAINING '%1' OR SNUOVO CONTAINING '%1')")
                               .arg(QLatin1String(vecchio))) == 0,
                     vecchio);
        // IPROGESPORTAZIONE > MAX - 1 selects only the newest row: with a maximum of 40, only row
        // 40. It must be a donor row ('T') with operation 'E'.
        QCOMPARE(
            m_db->righe(QStringLiteral("SELECT STIPO, SOPERAZ FROM TB_ESPORTAZIONI WHERE IPROGESPORTAZIONE > "
                                       "(SELECT MAX(IPROGESPORTAZIONE) - 1 FROM TB_ESPORTAZIONI)")),
            QStringList{QStringLiteral("T|E")});
        // The erasure adds exactly one journal row.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), giornale + 1);
        // Someone else's history is untouched.
        QVERIFY(conta(QStringLiteral(
                    "SELECT COUNT(*) FROM TB_STORICO WHERE ITESSERA = 12 AND SNUOVO = 'Esposito'")) == 1);
    }

    // Only the erasing transaction may blank history values, and only its donor's.
    void storicoDiUnAltroIntoccabile() {
        // Both blocks set LUMA_ANONIMIZZA to 11 in the user transaction and both must be refused:
        // blanking a value in donor 12's history, and changing a column other than the values in
        // donor 11's own history.
        QSqlQuery q(m_db->db());
        QVERIFY(!q.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN X = "
                                       "RDB$SET_CONTEXT('USER_TRANSACTION', 'LUMA_ANONIMIZZA', 11); "
                                       "UPDATE TB_STORICO SET SNUOVO = NULL WHERE ITESSERA = 12; END")));
        QVERIFY(
            !q.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN X = "
                                   "RDB$SET_CONTEXT('USER_TRANSACTION', 'LUMA_ANONIMIZZA', 11); "
                                   "UPDATE TB_STORICO SET SOPERATORE = 'altro' WHERE ITESSERA = 11; END")));
        // After the refused updates, donor 12's history row still holds Esposito.
        QCOMPARE(conta(QStringLiteral(
                     "SELECT COUNT(*) FROM TB_STORICO WHERE ITESSERA = 12 AND SNUOVO = 'Esposito'")),
                 1);
    }
};

// Runs all private slots in declaration order; the moc include supplies the meta-object code for
// this class.
QTEST_MAIN(TstDatiPersona)
#include "tst_dati_persona.moc"

// "luma stampa …": the lists written as PDF by the real binary, read back
// with pdftotext; usage faults exit 2 without touching anything.
#include "FixtureElenchi.h"

#include "ProcessoLuma.h"

#include <QProcess>
#include <QtTest>

// Runs luma's print and label commands on one database filled once by FixtureElenchi, and checks
// what they print, write to the database and put in the PDFs.
class TstCliStampa : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // Lives as long as the test object, so PDFs from earlier rows stay while later ones run. In
    // rifiuti, rifiuto.pdf must never appear in it.
    QTemporaryDir m_cartella;

    // The result is destructured elsewhere in field order, as code, output and error.
    EsitoLuma luma(const QStringList& argomenti) { return EseguiLumaSu(*m_db, argomenti); }

    // Writes the PDF text to standard output ("-"), with -layout keeping the layout, and waits at
    // most 30 s. If pdftotext cannot start or prints nothing, the result is empty: every
    // "presenti" check then fails and every "assenti" check passes.
    static QString testoPdf(const QString& file) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        pdftotext.waitForFinished(30000);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

private slots:
    void initTestCase() {
        // Fails the whole suite at once if LUMA_BIN_DIR is empty, before any database is built.
        QVERIFY(!qEnvironmentVariableIsEmpty("LUMA_BIN_DIR"));
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(FixtureElenchi::Riempi(*m_db));
        // The TB_AZIENDA row gives the section name that heads the printouts. That name is
        // expected in most rows and is absent only with --senza-intestazione.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_AZIENDA (IDSEZIONE, SRAGSOCIALE, SINDIRIZZO, SCAP, "
                           "SCITTA, SPROV) VALUES (7, 'LUMA Sezione di Prova', 'Piazza Grande 1', "
                           "'03043', 'Cassino', 'FR')")));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Each row gives the arguments, the strings that must appear in the PDF text and the strings
    // that must not.
    void elenchi_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QStringList>("presenti");
        QTest::addColumn<QStringList>("assenti");
        // The whole of 2024, added to rows that need a period.
        const QStringList anno{"--dal", "2024-01-01", "--al", "2024-12-31"};
        // On 1/3/2024 Rossi and Bianchi gave D. Verdi's donation that day was a P, which --tipi D
        // leaves out, so "Plasmaferesi" must be absent.
        QTest::newRow("donazioni del giorno")
            << QStringList{"stampa",     "donazioni", "--dal", "2024-03-01", "--al",
                           "2024-03-01", "--tipi",    "D",     "--ordine",   "donatore"}
            << QStringList{"LUMA Sezione di Prova",
                           "ELENCO DONAZIONI",
                           "Del Giorno 01/03/2024 - Tipo Sangue Intero - Ordinati per Donatore",
                           "BIANCHI",
                           "ROSSI",
                           "Totali per giorno e tipo"}
            << QStringList{"VERDI", "Plasmaferesi"};
        // Group 1 "Centro" has Rossi and Verdi, so Bianchi (group 2) is absent. The types are
        // given in lower case as "d,p".
        QTest::newRow("donazioni senza intestazione, di un gruppo")
            << QStringList{"stampa", "donazioni", "--senza-intestazione", "--gruppo", "1", "--tipi", "d,p"} +
                   anno
            << QStringList{"ELENCO DONAZIONI - Centro", "ROSSI", "VERDI"}
            << QStringList{"LUMA Sezione di Prova", "BIANCHI"};
        // In 2024 Rossi has D on 1/3 and 20/6 and Bianchi D on 1/3 and 1/7, two each, which meets
        // minimum 2. Verdi's only 2024 donation is a P, so he is left out.
        QTest::newRow("donazioni nel periodo, minimo 2, con dettaglio")
            << QStringList{"stampa", "donazioni-periodo", "--tipi", "D", "--minimo", "2", "--dettaglio"} +
                   anno
            << QStringList{"DONAZIONI EFFETTUATE dal 01/01/2024 al 31/12/2024", "ROSSI", "BIANCHI",
                           "20/06/2024", "(Esami)"}
            << QStringList{"VERDI"};
        // Rossi (enrolled 10/2/2024) and Verdi (30/11/2024) are new in 2024. Bianchi, enrolled in
        // 2023, is not.
        QTest::newRow("nuovi donatori")
            << QStringList{"stampa", "nuovi-donatori"} + anno
            << QStringList{"Periodo dal 01/01/2024 al 31/12/2024", "ROSSI", "VERDI", "A Rh + Cc K-"}
            << QStringList{"BIANCHI"};
        // Only Rossi lives in Cassino, and his Bronzo (2) and Argento (3) fall in the range 2–3.
        // The city is given in lower case and must still match CASSINO.
        QTest::newRow("traguardi di una città")
            << QStringList{"stampa", "traguardi", "--da", "2", "--a", "3", "--citta", "cassino"} + anno
            << QStringList{"TRAGUARDI RAGGIUNTI", "Città di CASSINO", "ROSSI", "Bronzo", "Argento"}
            << QStringList{"BIANCHI", "VERDI"};
        // "n. 3" is the progressive number of Rossi's donation of 20/06/2024.
        QTest::newRow("scheda di un donatore")
            << QStringList{"stampa", "scheda", "--tessera", "1"}
            << QStringList{"SCHEDA DONATORE", "ROSSI", "MARIO",     "A Rh + Cc K-",
                           "20/06/2024",      "n. 3",  "Donazioni:"}
            << QStringList{"BIANCHI", "VERDI"};
        QTest::newRow("donatori che iniziano con, per codice")
            << QStringList{"stampa", "donatori", "--cognome", "B*", "--ordine", "codice"}
            << QStringList{"ELENCO DONATORI", "SCOGNOME inizia con \"B\" - Ordinati per Codice", "BIANCHI"}
            << QStringList{"ROSSI", "VERDI"};
        // The lower-case prefix "ros*" must still find ROSSI.
        QTest::newRow("cognome scritto in minuscolo")
            << QStringList{"stampa", "donatori", "--cognome", "ros*"}
            << QStringList{"ELENCO DONATORI", "ROSSI"} << QStringList{"BIANCHI", "VERDI"};
        // Cards 1 and 3 are both expected, so both ends of the range are kept, whatever the
        // heading's "> di" and "< di" say.
        QTest::newRow("donatori di un gruppo, per gruppo sanguigno")
            << QStringList{"stampa", "donatori",     "--gruppo", "1",           "--ordine",
                           "gruppo", "--tessera-da", "1",        "--tessera-a", "3"}
            << QStringList{"ELENCO DONATORI - Gruppo Centro",
                           "ITESSERA > di 1 < di 3 - Ordinati per Gruppo Sanguigno", "ROSSI", "VERDI"}
            << QStringList{"BIANCHI"};
        // Only awards handed over are listed: both Bronzo awards. Rossi's Argento is marked 'N',
        // so it must be absent.
        QTest::newRow("benemerenze") << QStringList{"stampa", "benemerenze"}
                                     << QStringList{"ELENCO BENEMERENZE", "BIANCHI", "ROSSI", "01/05/2024"}
                                     << QStringList{"VERDI", "Argento"};
    }
    void elenchi() {
        QFETCH(QStringList, argomenti);
        QFETCH(QStringList, presenti);
        QFETCH(QStringList, assenti);
        // Each row writes its own file, named after the row tag.
        const QString pdf = m_cartella.filePath(QString::fromUtf8(QTest::currentDataTag()) + ".pdf");
        const auto [codice, uscita, errore] = luma(argomenti + QStringList{"--pdf", pdf});
        QVERIFY2(codice == 0, qPrintable(errore));
        const QString testo = testoPdf(pdf);
        // Kept for a look when asked for.
        if (const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR"); !cartella.isEmpty())
            QFile::copy(pdf, QDir(cartella).filePath(QFileInfo(pdf).fileName()));
        for (const QString& atteso : presenti)
            QVERIFY2(testo.contains(atteso), qPrintable(atteso + "\n" + testo));
        for (const QString& escluso : assenti)
            QVERIFY2(!testo.contains(escluso), qPrintable(escluso + "\n" + testo));
    }

    // Code 2 is a usage fault and code 1 is a valid request that found nothing. Every row points
    // --pdf at the same rifiuto.pdf.
    void rifiuti_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("messaggio");
        const QStringList pdf{"--pdf", m_cartella.filePath("rifiuto.pdf")};
        QTest::newRow("senza --pdf") << QStringList{"stampa", "benemerenze"} << 2 << "--pdf FILE";
        QTest::newRow("data sbagliata") << QStringList{"stampa", "donazioni", "--dal", "2024-13-01"} + pdf
                                        << 2 << "Data non valida per --dal";
        QTest::newRow("ordine sbagliato")
            << QStringList{"stampa", "donazioni", "--ordine", "nome"} + pdf << 2 << "Ordine non valido";
        QTest::newRow("tipo sconosciuto") << QStringList{"stampa", "donazioni", "--tipi", "D,Z"} + pdf << 2
                                          << "Tipi di donazione non validi";
        // A minimum of 0 is refused.
        QTest::newRow("minimo fuori misura")
            << QStringList{"stampa", "donazioni-periodo", "--minimo", "0"} + pdf << 2
            << "Valore non valido per --minimo";
        QTest::newRow("stato sconosciuto")
            << QStringList{"stampa", "donazioni-periodo", "--stato", "Q"} + pdf << 2 << "Stato non valido";
        // Section 7 has only groups 1 and 2.
        QTest::newRow("gruppo sconosciuto") << QStringList{"stampa", "donazioni", "--gruppo", "5"} + pdf << 2
                                            << "Gruppo della sezione sconosciuto";
        QTest::newRow("scheda senza tessera") << QStringList{"stampa", "scheda"} + pdf << 2 << "--tessera N";
        // A missing donor for the card exits with 2 here, not 1.
        QTest::newRow("scheda di un donatore che non c'è")
            << QStringList{"stampa", "scheda", "--tessera", "99"} + pdf << 2 << "non trovato";
        QTest::newRow("ordine dei donatori sconosciuto")
            << QStringList{"stampa", "donatori", "--ordine", "eta"} + pdf << 2
            << "tessera, codice, nominativo o gruppo";
        QTest::newRow("filtro che non è un numero")
            << QStringList{"stampa", "donatori", "--tessera-da", "uno"} + pdf << 2 << "ITESSERA";
        // Nobody was enrolled in 2022.
        QTest::newRow("nessun nuovo donatore")
            << QStringList{"stampa", "nuovi-donatori", "--dal", "2022-01-01", "--al", "2022-12-31"} + pdf << 1
            << "Nessun Nuovo Donatore Trovato!";
        // The milestones need 2, 3 and 10 donations, so none falls in 4–9.
        QTest::newRow("nessun traguardo nell'intervallo")
            << QStringList{"stampa", "traguardi", "--da", "4", "--a", "9"} + pdf << 1
            << "Nessun Donatore con traguardi raggiunti Trovato!";
    }
    void rifiuti() {
        QFETCH(QStringList, argomenti);
        QFETCH(int, codice);
        QFETCH(QString, messaggio);
        const auto [esito, uscita, errore] = luma(argomenti);
        QCOMPARE(esito, codice);
        QVERIFY2(errore.contains(messaggio), qPrintable(errore));
        // No file may be left behind, not even by the code-1 rows, which got past argument
        // checking.
        QVERIFY(!QFile::exists(m_cartella.filePath("rifiuto.pdf")));
    }

    // A stored position past the 3×15 sheet (from a larger one) is brought
    // onto its last place, as the label screen does: no blank pages.
    void etichetteProvetta_data() {
        // The stored position where the next label goes on the sheet, which holds 3 × 15 = 45
        // labels.
        QTest::addColumn<int>("colonneUsate");
        QTest::addColumn<int>("etichetteUsate");
        QTest::newRow("sul foglio") << 2 << 14;
        QTest::newRow("oltre il foglio") << 5 << 40;
    }
    void etichetteProvetta() {
        QFETCH(int, colonneUsate);
        QFETCH(int, etichetteUsate);
        // Both tables are emptied so each row starts from its own stored position.
        QVERIFY(m_db->esegui("DELETE FROM TB_IMPOSTAETICHETTE"));
        QVERIFY(m_db->esegui("DELETE FROM TB_ETICHETTE"));
        // NETICHETTE 3 means three labels per donation, matching the three "ROSSI MARIO" found in
        // the PDF.
        QVERIFY(m_db->esegui(QString("INSERT INTO TB_IMPOSTAETICHETTE (STIPO, NCOLONNE, NRIGHE, NCOLVUOTE, "
                                     "NRIGHEVUOTE, NETICHETTE) VALUES ('PROVETTA', 3, 15, %1, %2, 3)")
                                 .arg(colonneUsate)
                                 .arg(etichetteUsate)));
        // The number is read from TB_DONAZIONI, since the fixture does not insert INUMDONAZIONE.
        const int numero =
            m_db->valore("SELECT INUMDONAZIONE FROM TB_DONAZIONI WHERE ITESSERA = 1 AND SDATA = '2024-06-20'")
                .toInt();
        const QString n = QString::number(numero);
        // Without a sheet to write the position stays.
        EsitoLuma esito = luma({"etichette", "provetta", "--numero-donazione", n});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QCOMPARE(m_db->righe("SELECT IORDINE, COUNT(*) FROM TB_ETICHETTE GROUP BY IORDINE"),
                 (QStringList{"0|44", "1|3"}));
        QCOMPARE(m_db->righe("SELECT NCOLVUOTE, NRIGHEVUOTE FROM TB_IMPOSTAETICHETTE"),
                 QStringList{QString("%1|%2").arg(colonneUsate).arg(etichetteUsate)});
        const QString pdf = m_cartella.filePath("etichette.pdf");
        esito = luma({"etichette", "provetta", "--numero-donazione", n, "--pdf", pdf});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        // After writing, both rows end at 0|2 with two pages, so a position past the sheet ends
        // the same as one on it.
        QCOMPARE(m_db->righe("SELECT NCOLVUOTE, NRIGHEVUOTE FROM TB_IMPOSTAETICHETTE"), QStringList{"0|2"});
        QVERIFY2(esito.out.contains("(2 pagine)"), qPrintable(esito.out));
        const QString testo = testoPdf(pdf);
        // Each of the three labels carries the name and the donation date once.
        QCOMPARE(testo.count(QStringLiteral("ROSSI MARIO")), 3);
        QCOMPARE(testo.count(QStringLiteral("20/06/2024")), 3);
        if (const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR"); !cartella.isEmpty())
            QFile::copy(pdf, QDir(cartella).filePath(QStringLiteral("etichette-provetta.pdf")));
        // An unknown donation number exits with 1 and names the number.
        esito = luma({"etichette", "provetta", "--numero-donazione", "99999"});
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains(QStringLiteral("Donazione n° 99999 non trovata.")),
                 qPrintable(esito.err));
    }

    // The help must exit with 0 and list every print subcommand, the label command and the shared
    // options.
    void aiuto() {
        const auto [esito, uscita, errore] = luma({"--help"});
        QCOMPARE(esito, 0);
        for (const char* voce : {"stampa donazioni", "stampa donazioni-periodo", "stampa nuovi-donatori",
                                 "stampa traguardi", "stampa benemerenze", "stampa scheda", "stampa donatori",
                                 "etichette provetta", "--numero-donazione", "--senza-intestazione", "--pdf"})
            QVERIFY2(uscita.contains(voce), qPrintable(voce));
    }
};

// No widgets are built here; only processes and PDF files are used.
QTEST_GUILESS_MAIN(TstCliStampa)
#include "tst_cli_stampa.moc"

// The tax code where it is typed: the donor and supporter screens and
// "luma donatori aggiungi" refuse a wrong check character, ask before saving
// a code that disagrees with the person or belongs to another donor, and a
// valid code fills sex and birth date; "luma donatori verifica-cf" lists the
// stored codes that fail and changes nothing.
#include "CodiceFiscale.h"
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TfrDonatori.h"
#include "TfrSimpatizzanti.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// Runs the tax code checks on one test database shared by every test function, whose donor and
// supporter tables are emptied before each function and data row.
class TstCodiceFiscaleSchede : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Inserts a donor whose card number and code both equal tessera, with sex always 'M'; an empty
    // codice stores NULL, any other is quoted. Example: donatore(5, ..., "1985-12-10") gives
    // ITESSERA 5, ICODICE 5 and SCODFISC NULL. The %1 from tessera is filled first, then %2 to %5
    // in one arg call.
    void donatore(int tessera, const QString& cognome, const QString& nome, const QString& nascita,
                  const QString& codice = {}) {
        QVERIFY(m_db->esegui(
            QStringLiteral(
                "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, DNATO_IL, "
                "IDSTATO, BVERIFICATO, IDGRUPPOSEZIONE, SCODFISC) VALUES (%1, %1, '%2', '%3', 'M', "
                "'%4', 'A', 'S', 0, %5)")
                .arg(tessera)
                .arg(cognome, nome, nascita,
                     codice.isEmpty() ? QStringLiteral("NULL") : "'" + codice + "'")));
    }
    // Returns standard output at index 0 and standard error at index 1; the exit code goes out
    // through codice.
    QStringList luma(const QStringList& argomenti, int* codice) {
        const EsitoLuma esito = EseguiLumaSu(*m_db, argomenti);
        *codice = esito.codice;
        return {esito.out, esito.err};
    }

private slots:
    void initTestCase() {
        // Created once here and dropped in cleanupTestCase, so every test works on the same
        // database.
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('Sezione', 7)")));
        // Session values set once for all tests and not reset between them.
        sessione().LivelloOperatore = 0;
        sessione().OperatoreCorrente = QStringLiteral("mario");
        sessione().RecuperoTessere = false;
    }
    void init() {
        // Runs before each data row too: schedaDonatore inserts donor 5 in every row, and a donor
        // left from an earlier row would clash or turn up as "another donor" holding the code.
        for (const char* tabella : {"TB_DONATORI", "TB_ABILITAZIONI", "TB_ESPORTAZIONI", "TB_SIMPATIZZANTI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
    }
    void cleanupTestCase() { m_db.reset(); }

    // An empty message means no message is expected; a row whose save is refused without a
    // question leaves its queued answer unused.
    void schedaDonatore_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("nascita");
        QTest::addColumn<bool>("altroTitolare");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("salvato");
        QTest::addColumn<QString>("messaggio");
        // Answers are kept as int in the data table and turned back into Risposta in the test.
        const int si = int(Risposta::Yes);
        const int no = int(Risposta::No);
        // A lowercase code is accepted and stored uppercase, as the check on SCODFISC expects.
        QTest::newRow("valido e coerente") << "rssmra85t10a562s"
                                           << "1985-12-10" << false << si << true << "";
        // A wrong check character refuses the save outright, with no question, so the queued Yes
        // is never used.
        QTest::newRow("carattere di controllo errato")
            << "RSSMRA85T10A562T"
            << "1985-12-10" << false << si << false
            << "Il carattere di controllo del codice fiscale è errato (\"T\", atteso \"S\").";
        QTest::newRow("omocodia") << "RSSMRA85T10A56NH"
                                  << "1985-12-10" << false << si << true << "";
        // The donor's birth date differs from the code by one day: the question is asked, and Yes
        // saves.
        QTest::newRow("data discordante, confermata") << "RSSMRA85T10A562S"
                                                      << "1985-12-11" << false << si << true
                                                      << "La data di nascita (11/12/1985) non corrisponde al "
                                                         "codice fiscale (10/12/85).\n\nSalvare comunque?";
        // The same question answered No: nothing is stored and the form stays in edit.
        QTest::newRow("data discordante, non confermata")
            << "RSSMRA85T10A562S"
            << "1985-12-11" << false << no << false
            << "La data di nascita (11/12/1985) non corrisponde al codice fiscale (10/12/85).\n\nSalvare "
               "comunque?";
        // Donor 900 already holds the code; the message names card 900 and Yes saves anyway.
        QTest::newRow("di un altro donatore") << "RSSMRA85T10A562S"
                                              << "1985-12-10" << true << si << true
                                              << "Il codice fiscale è già di 900 Rossi Mario (donatore).\n\n"
                                                 "Salvare comunque?";
    }
    void schedaDonatore() {
        QFETCH(QString, codice);
        QFETCH(QString, nascita);
        QFETCH(bool, altroTitolare);
        QFETCH(int, risposta);
        QFETCH(bool, salvato);
        QFETCH(QString, messaggio);
        // Donor 5 never has a stored code, so a refused save leaves SCODFISC NULL, read back as an
        // empty string.
        donatore(5, QStringLiteral("Rossi"), QStringLiteral("Mario"), nascita);
        if (altroTitolare)
            donatore(900, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("1985-12-10"),
                     QStringLiteral("RSSMRA85T10A562S"));
        // Holds the queued answer for the first question shown and records the text of each
        // message, as testi() reports.
        RisponditoreProva risposte;
        risposte.accoda(Risposta(risposta));
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        // The short wait lets the events queued by show() run before the record is located.
        QTest::qWait(5);
        // Located by card number, since donor 900 may be in the table too.
        s.tbSysForm->Locate(QStringLiteral("ITESSERA"), 5);
        QVERIFY(s.tbSysForm->Edit());
        auto* campo = qobject_cast<QLineEdit*>(s.campi.value(QStringLiteral("SCODFISC")));
        campo->setFocus();
        // Typed into the editor, as an operator would, rather than set with impostaValore, so the
        // value reaches the record through the field.
        QTest::keyClicks(campo, codice);
        QTest::qWait(5);
        QCOMPARE(s.Salva(), salvato);
        QCOMPARE(risposte.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT SCODFISC FROM TB_DONATORI WHERE ITESSERA = 5")).toString(),
            salvato ? codice.toUpper() : QString());
        // A refused save leaves the record in edit; Annulla then drops the change before the form
        // is destroyed.
        QCOMPARE(s.tbSysForm->inModifica(), !salvato);
        if (!salvato)
            s.Annulla();
    }

    // Typed first, a valid code gives the sex and the birth date; a stored
    // code, even a wrong one, is never questioned by a save that left it alone.
    void codiceDaSessoEData() {
        // A stored code that the verifica-cf test reports as having a wrong check character.
        donatore(6, QStringLiteral("Neri"), QStringLiteral("Ugo"), QStringLiteral("1970-01-01"),
                 QStringLiteral("NRIGUO70A01F205X"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QTest::qWait(5);
        // With init having emptied the table, the form opens on donor 6, the only record.
        QVERIFY(s.tbSysForm->Edit());
        s.tbSysForm->impostaValore(QStringLiteral("SPROFESSIONE"), QStringLiteral("Fabbro"));
        // Only the profession changed, so the save asks nothing about the wrong stored code.
        QVERIFY(s.Salva());
        QCOMPARE(risposte.testi(), QStringList());

        // A new record with no sex or birth date set: the typed code is what fills them.
        QVERIFY(s.tbSysForm->Insert());
        s.tbSysForm->impostaValore(QStringLiteral("SCOGNOME"), QStringLiteral("Bianchi"));
        s.tbSysForm->impostaValore(QStringLiteral("SNOME"), QStringLiteral("Giulia"));
        auto* campo = qobject_cast<QLineEdit*>(s.campi.value(QStringLiteral("SCODFISC")));
        campo->setFocus();
        QTest::keyClicks(campo, QStringLiteral("BNCGLI90A41H501E"));
        // Tab leaves the field, and leaving it is what fills sex and date before the save.
        QTest::keyClick(campo, Qt::Key_Tab);
        QTest::qWait(5);
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("SSESSO")).toString(), QStringLiteral("F"));
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("DNATO_IL")).toDate(), QDate(1990, 1, 1));
        QVERIFY(s.Salva());
        QCOMPARE(risposte.testi(), QStringList());
        // Each row comes back with its columns joined by '|'.
        QCOMPARE(m_db->righe(
                     QStringLiteral("SELECT SSESSO, DNATO_IL FROM TB_DONATORI WHERE SCOGNOME = 'Bianchi'")),
                 QStringList{QStringLiteral("F|1990-01-01")});
    }

    // A person's code is checked letter by letter; an 11-digit numeric code is checked by its
    // digit, and those rows expect no question about names.
    void schedaSimpatizzante_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("salvato");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("persona, valido") << "VRDLGU70M01F205I" << int(Risposta::Yes) << true << "";
        QTest::newRow("persona, controllo errato")
            << "VRDLGU70M01F205A" << int(Risposta::Yes) << false
            << "Il carattere di controllo del codice fiscale è errato (\"A\", atteso \"I\").";
        // Surname and first name mismatches go into one question, one line each, and No leaves
        // nothing stored.
        QTest::newRow("nome discordante, non confermato")
            << "BNCLCU80A01F205T" << int(Risposta::No) << false
            << "Il cognome non corrisponde al codice fiscale (\"BNC\", atteso \"VRD\").\n"
               "Il nome non corrisponde al codice fiscale (\"LCU\", atteso \"LGU\").\n\nSalvare comunque?";
        QTest::newRow("ditta, valido") << "00743110157" << int(Risposta::Yes) << true << "";
        QTest::newRow("ditta, cifra errata") << "00743110158" << int(Risposta::Yes) << false
                                             << "La cifra di controllo del codice fiscale numerico è errata.";
    }
    void schedaSimpatizzante() {
        QFETCH(QString, codice);
        QFETCH(int, risposta);
        QFETCH(bool, salvato);
        QFETCH(QString, messaggio);
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, SNOME) VALUES (1, 'Verdi', 'Luigi')")));
        RisponditoreProva risposte;
        risposte.accoda(Risposta(risposta));
        TfrSimpatizzanti s(nullptr, m_db->db());
        s.show();
        QTest::qWait(5);
        QVERIFY(s.tbSysForm->Edit());
        // Set on the record and posted directly, so the checks are those made at post, without the
        // field's typing.
        s.tbSysForm->impostaValore(QStringLiteral("SCODFISC"), codice);
        QCOMPARE(s.tbSysForm->Post(), salvato);
        QCOMPARE(risposte.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        // The supporter inserted above is the only row, so a single value is read.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT SCODFISC FROM TB_SIMPATIZZANTI")).toString(),
                 salvato ? codice : QString());
        if (!salvato)
            s.Annulla();
    }

    void lumaAggiungi_data() {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<int>("uscita");
        QTest::addColumn<QString>("errore");
        // An empty value means the command stores no donor.
        QTest::addColumn<QString>("salvato"); ///< SSESSO|DNATO_IL|SCODFISC of the new donor
        // No sex or date is given: both come from the code, which is stored uppercase.
        QTest::newRow("sesso e data dal codice")
            << QStringList{"--cognome", "Bianchi", "--nome", "Giulia", "--codice-fiscale", "bncgli90a41h501e"}
            << 0 << ""
            << "F|1990-01-01|BNCGLI90A41H501E";
        // A wrong check character exits with 1 and stores nothing, even with sex and date given.
        QTest::newRow("controllo errato")
            << QStringList{"--cognome", "Bianchi", "--nome",     "Giulia",          "--sesso",
                           "F",         "--nato-il", "1990-01-01", "--codice-fiscale", "BNCGLI90A41H501F"}
            << 1 << "Il carattere di controllo del codice fiscale è errato"
            << "";
        // A date that differs from the code exits with 1 and tells how to confirm.
        QTest::newRow("data discordante")
            << QStringList{"--cognome", "Bianchi",    "--nome",           "Giulia",
                           "--nato-il", "1990-01-02", "--codice-fiscale", "BNCGLI90A41H501E"}
            << 1
            << "La data di nascita (02/01/1990) non corrisponde al codice fiscale "
               "(01/01/90).\nRipetere con --conferma per salvare comunque."
            << "";
        // With --conferma the donor is saved with the date given, not the one in the code.
        QTest::newRow("data discordante, confermata")
            << QStringList{"--cognome",  "Bianchi",          "--nome",           "Giulia",    "--nato-il",
                           "1990-01-02", "--codice-fiscale", "BNCGLI90A41H501E", "--conferma"}
            << 0 << ""
            << "F|1990-01-02|BNCGLI90A41H501E";
    }
    void lumaAggiungi() {
        QFETCH(QStringList, opzioni);
        QFETCH(int, uscita);
        QFETCH(QString, errore);
        QFETCH(QString, salvato);
        int codice = -1;
        const QStringList esito =
            luma(QStringList{QStringLiteral("donatori"), QStringLiteral("aggiungi")} + opzioni, &codice);
        QCOMPARE(codice, uscita);
        // An empty expected error is contained in any output, so the successful rows do not check
        // standard error.
        QVERIFY2(esito.at(1).contains(errore), qPrintable(esito.at(1)));
        // Standard error is at index 1 of the helper's result; the table holds at most the donor
        // this run added.
        QCOMPARE(m_db->righe(QStringLiteral("SELECT SSESSO, DNATO_IL, SCODFISC FROM TB_DONATORI")),
                 salvato.isEmpty() ? QStringList() : QStringList{salvato});
    }

    // Every failing stored code listed with why; nothing changed.
    void lumaVerificaCf() {
        // Donors 1 and 2 share a valid code, so each is listed for the duplicate.
        donatore(1, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("1985-12-10"),
                 QStringLiteral("RSSMRA85T10A562S"));
        donatore(2, QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("1985-12-10"),
                 QStringLiteral("RSSMRA85T10A562S"));
        donatore(3, QStringLiteral("Neri"), QStringLiteral("Ugo"), QStringLiteral("1970-01-01"),
                 QStringLiteral("NRIGUO70A01F205X"));
        // Donor 4's code disagrees with the birth date, which is reported.
        donatore(4, QStringLiteral("Bianchi"), QStringLiteral("Luca"), QStringLiteral("1980-01-02"),
                 QStringLiteral("BNCLCU80A01F205T"));
        // Donor 8's code is valid and unshared, so it is the only donor left out of the list.
        donatore(8, QStringLiteral("Verdi"), QStringLiteral("Luigi"), QStringLiteral("1970-08-01"),
                 QStringLiteral("VRDLGU70M01F205I"));
        // A firm's numeric code with a wrong digit, listed with the supporters.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, SCODFISC) "
                                            "VALUES (1, 'Ditta', '00743110158')")));
        const QString tutto =
            QStringLiteral("SELECT ITESSERA, SCODFISC, SSESSO, DNATO_IL FROM TB_DONATORI ORDER BY 1");
        // Donor table as it stood before any run, to show afterwards that nothing was changed.
        const QStringList prima = m_db->righe(tutto);
        int codice = -1;
        const QStringList esito = luma({QStringLiteral("donatori"), QStringLiteral("verifica-cf")}, &codice);
        // Exit code 3 when there are codes to correct; 0 when none, as the end of the test checks.
        QCOMPARE(codice, 3);
        // The expected check character comes from CodiceFiscale::CarattereControllo rather than
        // being written in, so the line follows that function.
        QCOMPARE(
            esito.at(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QStringList(
                {"donatore 1 Rossi Mario RSSMRA85T10A562S: Lo stesso codice è di 2 donatori.",
                 "donatore 2 Rossi Mario RSSMRA85T10A562S: Lo stesso codice è di 2 donatori.",
                 "donatore 3 Neri Ugo NRIGUO70A01F205X: Il carattere di controllo del codice fiscale è "
                 "errato (\"X\", atteso \"" +
                     QString(CodiceFiscale::CarattereControllo(QStringLiteral("NRIGUO70A01F205"))) + "\").",
                 "donatore 4 Bianchi Luca BNCLCU80A01F205T: La data di nascita (02/01/1980) non "
                 "corrisponde al codice fiscale (01/01/80).",
                 "simpatizzante 1 Ditta 00743110158: La cifra di controllo del codice fiscale numerico "
                 "è errata.",
                 "Codici fiscali da correggere: 5"}));
        QTemporaryDir cartella;
        const QString csv = cartella.filePath(QStringLiteral("cf.csv"));
        // The comma operator runs the command and then yields codice; the printed output is
        // discarded.
        QCOMPARE(
            (luma({QStringLiteral("donatori"), QStringLiteral("verifica-cf"), QStringLiteral("--csv"), csv},
                  &codice),
             codice),
            3);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList righe =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One header row plus the five failing codes, split on CRLF.
        QCOMPARE(righe.size(), 6);
        QCOMPARE(righe.first(), QStringLiteral("archivio,numero,nominativo,codice_fiscale,motivo"));
        // Both runs left the donor table as it was.
        QCOMPARE(m_db->righe(tutto), prima);
        // Donors 1 and 8 remain: donor 1 no longer shares its code, so nothing is left to report.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_DONATORI WHERE ITESSERA IN (2, 3, 4)")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SIMPATIZZANTI")));
        luma({QStringLiteral("donatori"), QStringLiteral("verifica-cf")}, &codice);
        QCOMPARE(codice, 0);
    }
};

QTEST_MAIN(TstCodiceFiscaleSchede)
#include "tst_codice_fiscale_schede.moc"

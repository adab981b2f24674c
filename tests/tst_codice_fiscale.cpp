// The tax-code checker as a table of codes: form, check character, the
// letters of namesakes' codes, sex and birth date, and the agreement with
// what is known of the person.
#include "CodiceFiscale.h"

#include <QtTest>

class TstCodiceFiscale : public QObject {
    Q_OBJECT
private slots:
    // Only valid codes expect a sex and a birth date. Every other row expects an empty sex, a null
    // date and a fragment of the reason.
    void verifica_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("sesso");
        QTest::addColumn<QDate>("nascita");
        QTest::addColumn<QString>("motivo");
        const int valido = int(CodiceFiscale::Stato::Valido);
        const int forma = int(CodiceFiscale::Stato::FormaErrata);
        const int controllo = int(CodiceFiscale::Stato::ControlloErrato);
        QTest::newRow("valido") << "RSSMRA85T10A562S" << valido << "M" << QDate(1985, 12, 10) << QString();
        // Letter case and spaces are ignored before checking.
        QTest::newRow("minuscole e spazi")
            << " rssmra 85t10 a562s" << valido << "M" << QDate(1985, 12, 10) << QString();
        // For a woman the day is the day of birth plus 40: 41 decodes as the 1st, with sex F.
        QTest::newRow("donna, giorno + 40")
            << "BNCGLI90A41H501E" << valido << "F" << QDate(1990, 1, 1) << QString();
        // A digit position holding a letter, with the check character changed to match, still
        // decodes to 10/12/1985.
        QTest::newRow("omocodia, una lettera")
            << "RSSMRA85T10A56NH" << valido << "M" << QDate(1985, 12, 10) << QString();
        // Even with every digit position lettered, the code still yields the same sex and date.
        QTest::newRow("omocodia, tutte le cifre")
            << "RSSMRAURTMLARSNL" << valido << "M" << QDate(1985, 12, 10) << QString();
        QTest::newRow("carattere di controllo errato")
            << "RSSMRA85T10A562T" << controllo << "" << QDate() << "errato (\"T\", atteso \"S\")";
        QTest::newRow("corto") << "RSSMRA85T10A562" << forma << "" << QDate() << "16 caratteri (ne ha 15)";
        // Position 8 must hold a digit or a letter accepted in its place, and 'A' is rejected
        // there.
        QTest::newRow("lettera non di omocodia")
            << "RSSMRA8AT10A562S" << forma << "" << QDate() << "carattere 8";
        QTest::newRow("mese inesistente") << "RSSMRA85Z10A562S" << forma << "" << QDate() << "carattere 9";
        // 35 is out of range both as a man's day (1 to 31) and as a woman's (from 41).
        QTest::newRow("giorno inesistente") << "RSSMRA85T35A562S" << forma << "" << QDate() << "giorno";
        // The check character is computed with CarattereControllo, so the code passes the check
        // and fails only because 30 February does not exist.
        QTest::newRow("30 febbraio") << "RSSMRA85B30A562" + QString(CodiceFiscale::CarattereControllo(
                                                                QStringLiteral("RSSMRA85B30A562")))
                                     << forma << "" << QDate() << "non esiste";
        // A code that is blank after trimming counts as Vuoto, not FormaErrata.
        QTest::newRow("vuoto") << "  " << int(CodiceFiscale::Stato::Vuoto) << "" << QDate() << QString();
    }
    void verifica() {
        QFETCH(QString, codice);
        QFETCH(int, stato);
        QFETCH(QString, sesso);
        QFETCH(QDate, nascita);
        QFETCH(QString, motivo);
        const CodiceFiscale::Esito esito = CodiceFiscale::Verifica(codice);
        QCOMPARE(int(esito.stato), stato);
        // A null QChar is turned into an empty string, so the rows that expect no sex compare
        // equal.
        QCOMPARE(esito.sesso.isNull() ? QString() : QString(esito.sesso), sesso);
        QCOMPARE(esito.nascita, nascita);
        if (motivo.isEmpty())
            QVERIFY2(esito.motivo.isEmpty(), qPrintable(esito.motivo));
        else
            QVERIFY2(esito.motivo.contains(motivo), qPrintable(esito.motivo));
    }

    void lettere_data() {
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("codice");
        QTest::newRow("Rossi Mario") << "Rossi"
                                     << "Mario"
                                     << "RSSMRA";
        // A name with four or more consonants takes the 1st, 3rd and 4th: Gianfranco has G, N, F,
        // R, N, C, giving GFR.
        QTest::newRow("quattro consonanti nel nome") << "Bianchi"
                                                     << "Gianfranco"
                                                     << "BNCGFR";
        // The apostrophe is dropped. D'Angelò gives D, N, G, and Nicolò gives N, C, L.
        QTest::newRow("apostrofo e accento") << "D'Angelò"
                                             << "Nicolò"
                                             << "DNGNCL";
        // Short parts take consonants, then vowels, then X as padding: Fo gives F, O, X.
        QTest::newRow("corti") << "Fo"
                               << "Lu"
                               << "FOXLUX";
        // Spaces are ignored. "Anna Maria" has the consonants N, N, M, R, so the 1st, 3rd and 4th
        // give NMR.
        QTest::newRow("doppio cognome") << "De Luca"
                                        << "Anna Maria"
                                        << "DLCNMR";
    }
    void lettere() {
        QFETCH(QString, cognome);
        QFETCH(QString, nome);
        QFETCH(QString, codice);
        QCOMPARE(CodiceFiscale::CodiceCognome(cognome) + CodiceFiscale::CodiceNome(nome), codice);
    }

    // Known facts are compared with what the code says. A blank or null field skips its check, and
    // the full warnings are compared exactly, in order.
    void discordanze_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sesso");
        QTest::addColumn<QDate>("nascita");
        QTest::addColumn<QStringList>("attese"); ///< a piece of each warning
        QTest::newRow("tutto corrisponde") << "RSSMRA85T10A562S"
                                           << "Rossi"
                                           << "Mario"
                                           << "M" << QDate(1985, 12, 10) << QStringList();
        QTest::newRow("nulla di noto") << "RSSMRA85T10A562S"
                                       << ""
                                       << ""
                                       << "" << QDate() << QStringList();
        // The known date is printed with a four-digit year and the date from the code with two
        // digits.
        QTest::newRow("data di nascita diversa")
            << "RSSMRA85T10A562S"
            << "Rossi"
            << "Mario"
            << "M" << QDate(1985, 12, 11)
            << QStringList{"La data di nascita (11/12/1985) non corrisponde al codice fiscale (10/12/85)."};
        QTest::newRow("sesso dal giorno + 40")
            << "BNCGLI90A41H501E"
            << ""
            << ""
            << "M" << QDate(1990, 1, 1) << QStringList{"Il sesso (M) non corrisponde al codice fiscale (F)."};
        QTest::newRow("cognome e nome")
            << "RSSMRA85T10A562S"
            << "Bianchi"
            << "Marco"
            << "M" << QDate()
            << QStringList{"Il cognome non corrisponde al codice fiscale (\"RSS\", atteso \"BNC\").",
                           "Il nome non corrisponde al codice fiscale (\"MRA\", atteso \"MRC\")."};
        // Russo also gives RSS, so there is no warning: only the letters are compared, not the
        // whole name.
        QTest::newRow("cognome con le stesse consonanti") << "RSSMRA85T10A562S"
                                                          << "Russo"
                                                          << "Mario"
                                                          << "M" << QDate() << QStringList();
        // Only the two-digit year is compared, so 1885 agrees with "85".
        QTest::newRow("secolo diverso, stesse cifre") << "RSSMRA85T10A562S"
                                                      << ""
                                                      << ""
                                                      << "" << QDate(1885, 12, 10) << QStringList();
    }
    void discordanze() {
        QFETCH(QString, codice);
        QFETCH(QString, cognome);
        QFETCH(QString, nome);
        QFETCH(QString, sesso);
        QFETCH(QDate, nascita);
        QFETCH(QStringList, attese);
        QCOMPARE(CodiceFiscale::Discordanze(CodiceFiscale::Verifica(codice), cognome, nome, sesso, nascita),
                 attese);
    }
};

QTEST_MAIN(TstCodiceFiscale)
#include "tst_codice_fiscale.moc"

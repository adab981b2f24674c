// Notes written by the old program in RTF, read into HTML: formatting, code
// page and Unicode escapes, fonts, and malformed input that still shows what
// it can.
#include "TestoRtf.h"

#include <QtTest>

// QtTest pairs each slot ending in _data with the slot of the same name, running it once per
// newRow with the columns fetched by QFETCH.
class TstTestoRtf : public QObject {
    Q_OBJECT

private slots:
    void riconoscimento_data() {
        QTest::addColumn<QByteArray>("testo");
        QTest::addColumn<bool>("rtf");
        QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi ciao}") << true;
        // Leading CR, LF and spaces are skipped before the "{\rtf" check.
        QTest::newRow("rtf dopo spazi") << QByteArray("\r\n {\\rtf1 ciao}") << true;
        QTest::newRow("html") << QByteArray("<html><body>ciao</body></html>") << false;
        // The RTF header appears only after ordinary text here, so the input is not recognised as
        // RTF.
        QTest::newRow("testo") << QByteArray("ciao {\\rtf1}") << false;
    }
    void riconoscimento() {
        QFETCH(QByteArray, testo);
        QFETCH(bool, rtf);
        QCOMPARE(TestoRtf::ERtf(testo), rtf);
    }

    void lettura_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("html");
        QTest::newRow("testo semplice")
            << QByteArray("{\\rtf1\\ansi\\deff0 Dona il sangue}") << "<p>Dona il sangue</p>";
        QTest::newRow("paragrafi e a capo")
            << QByteArray("{\\rtf1 Uno\\par Due\\line Tre\r\n}") << "<p>Uno</p><p>Due<br/>Tre</p>";
        QTest::newRow("grassetto, corsivo, sottolineato")
            << QByteArray("{\\rtf1 a {\\b b} \\i c\\i0  \\ul d\\ulnone  e}")
            << "<p>a <span style=\"font-weight:bold;\">b</span> <span style=\"font-style:italic;\">c</span> "
               "<span style=\"text-decoration:underline;\">d</span> e</p>";
        QTest::newRow("escape della tabella codici")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252 citt\\'e0 \\'80 \\'93x\\'94}") << "<p>città € “x”</p>";
        QTest::newRow("unicode con il suo sostituto")
            << QByteArray("{\\rtf1 \\u8364?5 \\uc2\\u-3971\\'3f\\'3fz}")
            << QString::fromUtf8("<p>€5 \uF07Dz</p>");
        QTest::newRow("font e dimensione")
            << QByteArray(
                   "{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\froman Times New Roman;}}\\f1\\fs24 Nota}")
            << "<p><span style=\"font-family:'Times New Roman';font-size:12pt;\">Nota</span></p>";
        QTest::newRow("gruppi da non mostrare")
            << QByteArray("{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator "
                          "Riched20;}{\\info{\\author X}}Testo}")
            << "<p>Testo</p>";
        QTest::newRow("caratteri dell'html e simboli")
            << QByteArray("{\\rtf1 a<b & c\\{d\\}\\\\ \\emdash\\~x}")
            << QString::fromUtf8("<p>a&lt;b &amp; c{d}\\ —\u00A0x</p>");
    }
    void lettura() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, html);
        QCOMPARE(TestoRtf::InHtml(rtf), html);
    }

    // Whatever the input, the reader ends and keeps the text it could read.
    void rtfMalformato_data() {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("contiene");
        QTest::newRow("gruppi non chiusi") << QByteArray("{\\rtf1 {\\b ciao") << "ciao";
        QTest::newRow("troppe chiusure") << QByteArray("{\\rtf1 ciao}}}}} mondo") << "mondo";
        QTest::newRow("escape troncato") << QByteArray("{\\rtf1 ciao\\'4") << "ciao";
        QTest::newRow("escape non esadecimale") << QByteArray("{\\rtf1 a\\'zzb}") << "a";
        QTest::newRow("barra finale") << QByteArray("{\\rtf1 ciao\\") << "ciao";
        QTest::newRow("parametro enorme") << QByteArray("{\\rtf1 \\u99999999999999 ciao}") << "ciao";
        // The control word here is 5000 letters long.
        QTest::newRow("parola lunghissima") << QByteArray("{\\rtf1 \\") + QByteArray(5000, 'a') + " ciao}"
                                            << "ciao";
        // Any string contains an empty QString, so this row only proves that the reader returns on
        // empty input.
        QTest::newRow("vuoto") << QByteArray() << QString();
        // The explicit length keeps the NUL byte, which a plain char* constructor would stop at.
        // The text after it must still be read.
        QTest::newRow("byte nulli") << QByteArray("{\\rtf1 c\0iao}", 13) << "iao";
    }
    void rtfMalformato() {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, contiene);
        QVERIFY(TestoRtf::InHtml(rtf).contains(contiene));
    }
};

QTEST_GUILESS_MAIN(TstTestoRtf)
#include "tst_testo_rtf.moc"

// The rich-text editor of notes and letters: what it writes reads back the
// same (text, accents, symbols outside the code page, bold/italic/underline,
// fonts, sizes), a file is edited in place, and Italian spelling is checked.
#include "ControlloOrtografico.h"
#include "EseguiDialogo.h"
#include "ScritturaRtf.h"
#include "TestoRtf.h"
#include "TfrEditorTesto.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

// The temporary folder lives as long as the test object, so the files the editing tests write are
// removed once the run ends.
class TstEditorTesto : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

private slots:
    // Each row gives HTML to load and the plain text expected after writing it as RTF and reading
    // it back. The first row mixes accented letters, characters no single-byte code page holds
    // (such as ω), and the braces and backslash that RTF uses as syntax, so the writer has to
    // escape all of them.
    void andataERitorno_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("testo");
        QTest::newRow("accenti e simboli") << "<p>Perché è già l'€ {x} \\ fine — ω</p>"
                                           << "Perché è già l'€ {x} \\ fine — ω";
        QTest::newRow("paragrafi e a capo") << "<p>Uno<br>due</p><p>tre</p>"
                                            << "Uno\ndue\ntre";
        // An empty document must still give bytes that TestoRtf::ERtf accepts, and they must read
        // back as empty text.
        QTest::newRow("vuoto") << ""
                               << "";
    }
    void andataERitorno() {
        QFETCH(QString, html);
        QTextDocument d;
        d.setHtml(html);
        const QByteArray rtf = ScritturaRtf::DaDocumento(d);
        QVERIFY(TestoRtf::ERtf(rtf));
        // The failure message prints the whole RTF, so the stray bytes can be seen.
        QVERIFY2(!rtf.contains(char(0xC3)), rtf.constData()); // no UTF-8 bytes: code page or \u
        QTextDocument riletto;
        riletto.setHtml(TestoRtf::InHtml(rtf));
        // QTEST compares against the "testo" column of the current row. In the second row both the
        // line break and the paragraph boundary must come back as a newline.
        QTEST(riletto.toPlainText(), "testo");
    }

    // Bold, italic, underline, font family and point size must all survive one write and one read.
    void formato() {
        QTextDocument d;
        d.setHtml(
            "<p><b>grassetto</b> <i>corsivo</i> <u>sotto</u> <span style=\"font-family:'Liberation Mono'; "
            "font-size:18pt\">grande</span></p>");
        QTextDocument riletto;
        riletto.setHtml(TestoRtf::InHtml(ScritturaRtf::DaDocumento(d)));
        QMap<QString, QTextCharFormat> formati;
        // Only the first block is walked, because all four words sit in one paragraph. Fragments
        // are keyed by their trimmed text, so each formatted word must come back as a fragment of
        // its own. The plain spaces between words all trim to the same empty key and overwrite one
        // another, which no check uses.
        for (auto it = riletto.begin().begin(); !it.atEnd(); ++it)
            formati.insert(it.fragment().text().trimmed(), it.fragment().charFormat());
        // The check is "at least bold", so a reader that gives a heavier weight still passes.
        QVERIFY(formati.value("grassetto").fontWeight() >= QFont::Bold);
        QVERIFY(formati.value("corsivo").fontItalic());
        QVERIFY(formati.value("sotto").fontUnderline());
        // The size must come back as exactly 18 points, with no rounding on the way through RTF.
        QCOMPARE(formati.value("grande").fontPointSize(), 18.0);
        QVERIFY(formati.value("grande").fontFamilies().toStringList().contains("Liberation Mono"));
    }

    // OK writes the file back as RTF; Cancel leaves it as it was.
    void modificaFile() {
        // The file sits in the temporary folder, so each run starts from the bytes written just
        // below.
        const QString file = m_cartella.filePath("lettera.rtf");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The placeholder in square brackets is plain text, and it has to come back unchanged.
        f.write("{\\rtf1\\ansi Gentile [DONATORE]\\par}");
        f.close();
        // Cancel runs first and OK second. If the cancelled run had also written, the file would
        // end with " città" twice, so the final comparison proves the cancelled edit was dropped.
        for (const bool conferma : {false, true}) {
            // The executor takes the user's place. It edits the dialog's text and returns the
            // button code. The executor in force before is kept and put back once the run ends.
            const EsecutoreDialoghi precedente = ImpostaEsecutoreDialoghi([conferma](QDialog& d) {
                // The cast relies on the dialog being run being the editor itself.
                auto& editor = static_cast<TfrEditorTesto&>(d);
                editor.reTesto->moveCursor(QTextCursor::End);
                editor.reTesto->insertPlainText(" città");
                return conferma ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            TfrEditorTesto editor(TfrEditorTesto::TitoloLettera());
            // modificaFile has to report true only in the run where the dialog is accepted.
            QCOMPARE(editor.modificaFile(file), conferma);
            ImpostaEsecutoreDialoghi(precedente);
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray scritto = f.readAll();
        QTextDocument riletto;
        // The rewritten file now holds a non-ASCII letter, and it has to read back through the
        // same RTF reader.
        riletto.setHtml(TestoRtf::InHtml(scritto));
        QCOMPARE(riletto.toPlainText(), QString("Gentile [DONATORE] città"));
    }

    // A letter written with LibreOffice: styles, page margins, a right-aligned
    // date line, a centred title, an indented and spaced body.
    static QByteArray letteraLibreOffice() {
        // Both the file writer and the byte comparison call this, so they see identical bytes. The
        // font table, colour table, style sheet, generator, info group and page setup carry no
        // visible text, and reading them must not add any.
        return "{\\rtf1\\ansi\\deff4\\adeflang1025\n"
               "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f4\\fswiss\\fprq2\\fcharset0 "
               "Liberation Sans;}}\n"
               "{\\colortbl;\\red0\\green0\\blue0;}\n"
               "{\\stylesheet{\\s0\\snext0\\ql\\widctlpar\\hyphpar0\\ltrpar\\cf0\\f4\\fs24 Normal;}\n"
               "{\\s15\\sbasedon0\\snext16\\sb240\\sa120\\keepn\\f4\\fs28 Heading;}}\n"
               "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}\n"
               "{\\info{\\creatim\\yr2024\\mo3\\dy1\\hr10\\min2}{\\revtim\\yr2024\\mo3\\dy1}}\n"
               "\\deftab709\\hyphauto1\\viewscale100\\formshade\\paperh16838\\paperw11906\\margl1134\\margr11"
               "34"
               "\\margt1134\\margb1134\\sectd\\sbknone\\pgndec\\pgwsxn11906\\pghsxn16838\\marglsxn1134"
               "\\margrsxn1134\\margtsxn1134\\margbsxn1134\\ftnbj\\ftnstart1\\ftnrstcont\\ftnnar\\aenddoc"
               "\\aftnrstcont\\aftnstart1\\aftnnrlc\\htmautsp\n"
               "{\\*\\ftnsep\\chftnsep}\\pgndec\\pard\\plain \\s0\\qr\\widctlpar\\ltrpar\\cf0\\f4\\fs24"
               "{\\rtlch \\ltrch\\loch Cassino, [DATASTAMPA]}\n"
               "\\par \\pard\\plain \\s15\\qc\\sb240\\sa120\\keepn\\f4\\fs28{\\b\\loch Invito alla "
               "donazione}\n"
               "\\par \\pard\\plain \\s0\\qj\\li567\\ri283\\fi284\\sb120\\sa240\\f4\\fs24{\\loch Gentile "
               "[DONATORE], ti aspettiamo in sezione.}\n"
               "\\par \\pard\\plain \\s0\\ql\\f4\\fs24{\\loch [INDIRIZZO]}\n"
               "\\par }";
    }

    // Opened and confirmed without a change, the operator's letter stays as
    // her word processor wrote it, byte for byte; a change writes it.
    void letteraNonCambiataNonRiscritta_data() {
        QTest::addColumn<bool>("cambia");
        // The unchanged row must leave the file byte for byte as written. The changed row must
        // make it differ.
        QTest::newRow("senza cambiare") << false;
        QTest::newRow("cambiata") << true;
    }
    void letteraNonCambiataNonRiscritta() {
        QFETCH(bool, cambia);
        const QString file = m_cartella.filePath("libreoffice.rtf");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(letteraLibreOffice());
        f.close();
        const EsecutoreDialoghi precedente = ImpostaEsecutoreDialoghi([cambia](QDialog& d) {
            auto& editor = static_cast<TfrEditorTesto&>(d);
            // Showing the editor and waiting lets queued events run, so the test covers the editor
            // as it is really displayed, not only as it is built.
            editor.show();
            QTest::qWait(50);
            // Moving the cursor is not an edit. In the unchanged row this alone must not cause a
            // rewrite.
            editor.reTesto->moveCursor(QTextCursor::End);
            if (cambia)
                editor.reTesto->insertPlainText(" Grazie.");
            QTest::qWait(20);
            return int(QDialog::Accepted);
        });
        TfrEditorTesto editor(TfrEditorTesto::TitoloLettera());
        QVERIFY(editor.modificaFile(file));
        ImpostaEsecutoreDialoghi(precedente);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file equals the original exactly when nothing was typed.
        QCOMPARE(f.readAll() == letteraLibreOffice(), !cambia);
    }

    // Each paragraph keeps its alignment, indents and spacing as the letter
    // was written; the page and the style sheet add no text.
    void paragrafiComeScritti() {
        QTextDocument d;
        d.setHtml(TestoRtf::InHtml(letteraLibreOffice()));
        QCOMPARE(d.toPlainText(),
                 QString("Cassino, [DATASTAMPA]\nInvito alla donazione\nGentile [DONATORE], ti "
                         "aspettiamo in sezione.\n[INDIRIZZO]"));
        // Each of the four \par marks closes one paragraph, and the trailing "\par }" must not
        // make a fifth, empty block.
        QCOMPARE(d.blockCount(), 4);
        const QTextBlockFormat data = d.findBlockByNumber(0).blockFormat();
        const QTextBlockFormat titolo = d.findBlockByNumber(1).blockFormat();
        const QTextBlockFormat corpo = d.findBlockByNumber(2).blockFormat();
        const QTextBlockFormat indirizzo = d.findBlockByNumber(3).blockFormat();
        // Alignment is tested with a bitwise and, because the stored flags may carry more bits
        // than the horizontal one.
        QVERIFY(data.alignment() & Qt::AlignRight);
        QVERIFY(titolo.alignment() & Qt::AlignHCenter);
        QVERIFY(corpo.alignment() & Qt::AlignJustify);
        QVERIFY(indirizzo.alignment() & Qt::AlignLeft);
        // Twips at 96 dots per inch: 567 → 37.8, 283 → 18.9, 284 → 18.9, 120 → 8, 240 → 16.
        QCOMPARE(qRound(corpo.leftMargin()), 38);
        QCOMPARE(qRound(corpo.rightMargin()), 19);
        // The first-line indent \fi284 maps to the block's text indent: 284 / 15 = 18.9, which
        // rounds to 19.
        QCOMPARE(qRound(corpo.textIndent()), 19);
        QCOMPARE(qRound(corpo.topMargin()), 8);
        QCOMPARE(qRound(corpo.bottomMargin()), 16);
        // The title's space before comes from its own \sb240, which gives 16, not from the style
        // sheet.
        QCOMPARE(qRound(titolo.topMargin()), 16);
        // \pard starts each paragraph afresh.
        QCOMPARE(qRound(indirizzo.leftMargin()), 0);
    }

    void ortografia() {
        QTextDocument d;
        ControlloOrtografico controllo(&d);
        // The test is skipped rather than failed when no Italian dictionary can be loaded.
        if (!controllo.disponibile())
            QSKIP("Dizionario italiano non installato");
        QVERIFY(controllo.corretta("donazione"));
        QVERIFY(!controllo.corretta("donazzione"));
        QVERIFY(controllo.suggerimenti("donazzione").contains("donazione"));
        // "dell'anno" is correct Italian written with an apostrophe, so it must not be marked.
        // Only the misspelt word should be.
        d.setPlainText("Una donazzione dell'anno");
        controllo.rehighlight();
        // The highlighter's marks live in the first block's layout formats. Exactly one range must
        // cover the misspelt word.
        const QList<QTextLayout::FormatRange> segnati = d.begin().layout()->formats();
        QCOMPARE(segnati.size(), 1);
        QCOMPARE(d.toPlainText().mid(segnati.first().start, segnati.first().length), QString("donazzione"));
    }
};

QTEST_MAIN(TstEditorTesto)
#include "tst_editor_testo.moc"

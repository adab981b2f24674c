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

class TstEditorTesto : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

private slots:
    void andataERitorno_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("testo");
        QTest::newRow("accenti e simboli") << "<p>Perché è già l'€ {x} \\ fine — ω</p>"
                                           << "Perché è già l'€ {x} \\ fine — ω";
        QTest::newRow("paragrafi e a capo") << "<p>Uno<br>due</p><p>tre</p>" << "Uno\ndue\ntre";
        QTest::newRow("vuoto") << "" << "";
    }
    void andataERitorno() {
        QFETCH(QString, html);
        QTextDocument d;
        d.setHtml(html);
        const QByteArray rtf = ScritturaRtf::DaDocumento(d);
        QVERIFY(TestoRtf::ERtf(rtf));
        QVERIFY2(!rtf.contains(char(0xC3)), rtf.constData()); // no UTF-8 bytes: code page or \u
        QTextDocument riletto;
        riletto.setHtml(TestoRtf::InHtml(rtf));
        QTEST(riletto.toPlainText(), "testo");
    }

    void formato() {
        QTextDocument d;
        d.setHtml("<p><b>grassetto</b> <i>corsivo</i> <u>sotto</u> <span style=\"font-family:'Liberation Mono'; "
                  "font-size:18pt\">grande</span></p>");
        QTextDocument riletto;
        riletto.setHtml(TestoRtf::InHtml(ScritturaRtf::DaDocumento(d)));
        QMap<QString, QTextCharFormat> formati;
        for (auto it = riletto.begin().begin(); !it.atEnd(); ++it)
            formati.insert(it.fragment().text().trimmed(), it.fragment().charFormat());
        QVERIFY(formati.value("grassetto").fontWeight() >= QFont::Bold);
        QVERIFY(formati.value("corsivo").fontItalic());
        QVERIFY(formati.value("sotto").fontUnderline());
        QCOMPARE(formati.value("grande").fontPointSize(), 18.0);
        QVERIFY(formati.value("grande").fontFamilies().toStringList().contains("Liberation Mono"));
    }

    // OK writes the file back as RTF; Cancel leaves it as it was.
    void modificaFile() {
        const QString file = m_cartella.filePath("lettera.rtf");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi Gentile [DONATORE]\\par}");
        f.close();
        for (const bool conferma : {false, true}) {
            const EsecutoreDialoghi precedente = ImpostaEsecutoreDialoghi([conferma](QDialog& d) {
                auto& editor = static_cast<TfrEditorTesto&>(d);
                editor.reTesto->moveCursor(QTextCursor::End);
                editor.reTesto->insertPlainText(" città");
                return conferma ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            TfrEditorTesto editor(TfrEditorTesto::TitoloLettera());
            QCOMPARE(editor.modificaFile(file), conferma);
            ImpostaEsecutoreDialoghi(precedente);
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray scritto = f.readAll();
        QTextDocument riletto;
        riletto.setHtml(TestoRtf::InHtml(scritto));
        QCOMPARE(riletto.toPlainText(), QString("Gentile [DONATORE] città"));
    }

    void ortografia() {
        QTextDocument d;
        ControlloOrtografico controllo(&d);
        if (!controllo.disponibile())
            QSKIP("Dizionario italiano non installato");
        QVERIFY(controllo.corretta("donazione"));
        QVERIFY(!controllo.corretta("donazzione"));
        QVERIFY(controllo.suggerimenti("donazzione").contains("donazione"));
        d.setPlainText("Una donazzione dell'anno");
        controllo.rehighlight();
        const QList<QTextLayout::FormatRange> segnati = d.begin().layout()->formats();
        QCOMPARE(segnati.size(), 1);
        QCOMPARE(d.toPlainText().mid(segnati.first().start, segnati.first().length), QString("donazzione"));
    }
};

QTEST_MAIN(TstEditorTesto)
#include "tst_editor_testo.moc"

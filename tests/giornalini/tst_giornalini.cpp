// The outputs of "Stampa Indirizzi/Disponibilità Donatori": the list's
// subtitle and contact, the newsletter address block, the reminder letter
// merged with the selection, the SYLK export.
#include "ElencoGiornalini.h"
#include "EsportazioneSylk.h"
#include "EtichetteIndirizzi.h"
#include "FoglioEtichette.h"
#include "FoglioGiornalino.h"
#include "LetteraSollecito.h"
#include "ModelliProva.h"
#include "Report.h"
#include "UscitaReport.h"
#include "VariabiliSessione.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using S = SelezioneDonatori;

namespace {

// Builds rows in the full column layout S::kColonne from short positional lists. A value's
// position among the eight names below (surname, name, SIN, address, CAP, city, province, iGiorni)
// picks its column, and every other column gets a null QVariant. Short lists are padded with nulls
// by value(i), so {"Rossi", "Mario"} fills only SCOGNOME and SNOME.
RigheDati righe(const QList<QVariantList>& valori) {
    RigheDati r;
    r.campi = S::kColonne;
    for (const QVariantList& v : valori) {
        QVariantList riga;
        for (const QString& campo : S::kColonne) {
            const int i = QStringList{"SCOGNOME", "SNOME",  "SIN",        "SINDIRIZZO",
                                      "SCAP",     "SCITTA", "SPROVINCIA", "iGiorni"}
                              .indexOf(campo);
            // i is -1 for a column outside the eight, which leaves it null; DSOLLECITO is such a
            // column and one test sets it by hand.
            riga << (i >= 0 ? v.value(i) : QVariant());
        }
        r.righe << riga;
    }
    return r;
}

// Every text of the prepared pages, joined, for the objects of one name.
QStringList testi(Report& report, const QString& oggetto) {
    QStringList t;
    // prepara() lays out the pages; an empty optional means the layout failed.
    const std::optional<DocumentoReport> d = report.prepara();
    if (!d) {
        // On failure the error is only logged and an empty list is returned, so the caller's size
        // or isEmpty check is what fails the test.
        qWarning() << report.errore();
        return t;
    }
    for (const PaginaReport& p : d->pagine)
        for (const ElementoPagina& e : p.elementi)
            if (e.oggetto.nome == oggetto)
                t << e.oggetto.testo;
    return t;
}

} // namespace

class TstGiornalini : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;
    // Session variables installed as the provider before any test runs; as a member it outlives
    // every report the tests prepare.
    VariabiliSessione m_variabili;

private slots:
    void initTestCase() { FornitoreVariabili::imposta(&m_variabili); }
    void sottotitolo_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("gruppo");
        QTest::addColumn<QString>("rh");
        QTest::addColumn<QString>("citta");
        QTest::addColumn<QString>("stati");
        QTest::addColumn<int>("ordine");
        QTest::addColumn<QString>("atteso");
        // Group, Rh, city, states and order each add one part; the states appear by name, so "AE"
        // becomes "Attivi Esami".
        QTest::newRow("disponibilità completa")
            << int(S::Modo::Disponibilita) << "A"
            << "+"
            << "Cassino"
            << "AE" << int(S::Ordine::CittaIndirizzo)
            << "di tipo Sangue Intero alla data 05/03/2026 - Gr. sangue : A Rh+ per la Città di Cassino - In "
               "Stato  Attivi Esami - Ordinati per Città+Indirizzo";
        // Rh "-" with no group adds nothing, and ordering by last donation adds no "Ordinati per"
        // part, so only the type and the date remain.
        QTest::newRow("Rh solo con un gruppo")
            << int(S::Modo::Disponibilita) << ""
            << "-"
            << ""
            << "" << int(S::Ordine::UltimaDonazione) << "di tipo Sangue Intero alla data 05/03/2026";
        // In Selezione mode neither the type nor the date appears, although c.allaData is set, so
        // the subtitle opens with the states part.
        QTest::newRow("selezione senza tipo né data")
            << int(S::Modo::Selezione) << ""
            << ""
            << ""
            << "SX" << int(S::Ordine::CittaDonatore)
            << "- In Stato  Sospesi Ex - Ordinati per Città + Donatore";
    }
    void sottotitolo() {
        QFETCH(int, modo);
        S::Criteri c;
        c.modo = S::Modo(modo);
        c.allaData = QDate(2026, 3, 5);
        QFETCH(QString, gruppo);
        QFETCH(QString, rh);
        QFETCH(QString, citta);
        QFETCH(QString, stati);
        QFETCH(int, ordine);
        c.gruppoSanguigno = gruppo;
        c.rh = rh;
        c.citta = citta;
        c.stati = stati;
        c.ordine = S::Ordine(ordine);
        // QTEST fetches the "atteso" column itself and compares it with the subtitle built for
        // "Sangue Intero".
        QTEST(ElencoGiornalini::Sottotitolo(c, "Sangue Intero"), "atteso");
    }

    void elencoRecapitoEGruppo() {
        S::Criteri c;
        c.recapito = S::Recapito::Cellulare;
        Report r;
        // The group name carries brackets to show that they stay literal in the title and are not
        // read as a field tag.
        ElencoGiornalini::Prepara(r, c, righe({{"Rossi", "Mario"}}), {}, "Cassino [Nord]", true);
        QVERIFY2(r.ok(), qPrintable(r.errore()));
        // Choosing the mobile as contact makes the Recapito object print the STELEFONO2 field of
        // the query.
        QCOMPARE(r.modello().oggetto("Recapito")->testo, QString("[sqlSysForm.\"STELEFONO2\"]"));
        const QStringList titolo = testi(r, "Titolo");
        QVERIFY(!titolo.isEmpty());
        QCOMPARE(titolo.first(), QString("ELENCO DONATORI - Gruppo Cassino [Nord]"));
    }

    // The "Selezione" query has no reminder date (it reads a fixed one): its
    // list shows no such column.
    void elencoSelezioneSenzaSollecito() {
        S::Criteri c;
        c.modo = S::Modo::Selezione;
        RigheDati r = righe({{"Rossi", "Mario", QVariant(), "Via Roma 1", "03043", "Cassino", "FR", 0}});
        // The reminder date is filled in on purpose: if the column were printed, 01/01/2000 would
        // appear among the texts.
        r.righe.first()[r.indice("DSOLLECITO")] = QDate(2000, 1, 1);
        Report report;
        ElencoGiornalini::Prepara(report, c, r, {}, {}, false);
        QVERIFY2(report.ok(), qPrintable(report.errore()));
        const std::optional<DocumentoReport> d = report.prepara();
        QVERIFY2(d, qPrintable(report.errore()));
        QStringList stampati;
        // Only the first page is scanned; the one donor fits on it.
        for (const ElementoPagina& e : d->pagine.first().elementi)
            stampati << e.oggetto.testo;
        QVERIFY(stampati.contains("Rossi") && stampati.contains("Cassino"));
        QVERIFY2(!stampati.contains("Sollecito"), qPrintable(stampati.join(" | ")));
        QVERIFY2(!stampati.contains("01/01/2000"), qPrintable(stampati.join(" | ")));
    }

    // Both buttons down: bold and italic; only italic: the template's style.
    void foglioIndirizzo() {
        // corsivo is on in both passes; only grassetto changes between them.
        for (const bool grassetto : {true, false}) {
            FoglioGiornalino::Indirizzo i;
            i.sinistraMm = 10;
            i.sopraMm = 20;
            i.carattere = "Liberation Serif";
            i.punti = 14;
            i.grassetto = grassetto;
            i.corsivo = true;
            i.colore = Qt::darkBlue;
            Report r;
            FoglioGiornalino::Prepara(
                r, righe({{"Rossi", "Maria", "Bianchi", "Via Roma 1", "03043", "Cassino", "FR"}}), i);
            QVERIFY2(r.ok(), qPrintable(r.errore()));
            const OggettoModello* o = r.modello().oggetto("Indirizzo");
            QCOMPARE(o->carattere, QString("Liberation Serif"));
            QCOMPARE(o->punti, 14.0);
            QCOMPARE(o->grassetto, grassetto);
            // Italic is compared with grassetto, not with i.corsivo, which is true in both passes.
            QCOMPARE(o->corsivo, grassetto);
            QCOMPARE(o->colore, QColor(Qt::darkBlue));
            // 10 mm at 96 ppi are 38 units, 10.05 mm.
            QCOMPARE(qRound(o->area.left() * 100), qRound(38 * 25.4 / 96 * 100));
            // 20 mm become 76 units (75.6 rounded), which read back as 20.11 mm.
            QCOMPARE(qRound(o->area.top() * 100), qRound(76 * 25.4 / 96 * 100));
            const QStringList t = testi(r, "Indirizzo");
            QCOMPARE(t.size(), 1);
            // The address lines are surname, name and SIN, then the street, then CAP, city and the
            // province in brackets.
            QCOMPARE(t.first(), QString("Rossi Maria Bianchi\nVia Roma 1\n03043 Cassino (FR)"));
        }
    }

    void letteraTag_data() {
        QTest::addColumn<QByteArray>("lettera");
        QTest::addColumn<QString>("atteso");
        // Tags match in any case, and [Citta] expands to CAP, city and province.
        QTest::newRow("tag in minuscolo")
            << QByteArray("Gentile [donatore], [Citta]") << "Gentile Rossi Maria Bianchi, 03043 Cassino (FR)";
        // Bracketed text that names no field is left as written.
        QTest::newRow("parentesi del testo")
            << QByteArray("Nota [non un tag] per [DONATORE]") << "Nota [non un tag] per Rossi Maria Bianchi";
        // RTF escapes for code-page bytes and for Unicode characters must be decoded before the
        // tags are merged.
        QTest::newRow("RTF con \\'e8 e \\u8364?")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Perch\\'e8 [DONATORE] \\u8364? 5\\par}")
            << "Perchè Rossi Maria Bianchi € 5";
        // Written by LibreOffice Writer: styles, \'xx escapes, "\u8364\'80" for the euro.
        QFile libreOffice(QFINDTESTDATA("giornalini/lettera_libreoffice.rtf"));
        // A missing data file fails the data function, and with it every row of the test.
        QVERIFY(libreOffice.open(QIODevice::ReadOnly));
        QTest::newRow("lettera di LibreOffice") << libreOffice.readAll()
                                                << "Spett.le Rossi Maria Bianchi\nVia Roma 1\n03043 Cassino "
                                                   "(FR)\nCaro donatore, è passato più di "
                                                   "un anno dalla tua ultima donazione: perché non torni a "
                                                   "trovarci? Il contributo per gli esami è di "
                                                   "5 €.";
    }
    void letteraTag() {
        QFETCH(QByteArray, lettera);
        QFETCH(QString, atteso);
        // Every row writes to lettera.txt, so the RTF rows must pass under a .txt name too.
        const QString file = m_cartella.filePath("lettera.txt");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(lettera);
        f.close();
        Report r;
        QString motivo;
        // Two donors, the second with no SIN, give two Testo objects, one letter each.
        QVERIFY2(LetteraSollecito::Prepara(
                     r,
                     righe({{"Rossi", "Maria", "Bianchi", "Via Roma 1", "03043", "Cassino", "FR"},
                            {"Verdi", "Anna", QVariant(), "Via Po 2", "00100", "Roma", "RM"}}),
                     file, false, &motivo),
                 qPrintable(motivo));
        QVERIFY2(r.ok(), qPrintable(r.errore()));
        const QStringList t = testi(r, "Testo");
        QCOMPARE(t.size(), 2);
        QTextDocument d;
        d.setHtml(t.first());
        QVERIFY2(d.toPlainText().contains(atteso), qPrintable(d.toPlainText()));
        d.setHtml(t.last());
        // The second letter must show the name without a dangling space and comma from the empty
        // SIN, and must hold no unmerged field reference.
        QVERIFY2(d.toPlainText().contains("Verdi Anna") && !d.toPlainText().contains("Anna ,") &&
                     !d.toPlainText().contains("sqlSysForm"),
                 qPrintable(d.toPlainText()));
        QFile rilettura(file);
        QVERIFY(rilettura.open(QIODevice::ReadOnly));
        QCOMPARE(rilettura.readAll(), lettera); // the operator's letter is never changed
        // Printed to PDF, accents and the euro sign come out right.
        const QString pdf = m_cartella.filePath("lettera.pdf");
        int pagine = 0;
        QString errore;
        // pagine receives the page count of the export.
        QVERIFY2(UscitaReport::esportaPdf(r, pdf, &pagine, errore), qPrintable(errore));
        // simplified() collapses the line breaks and spacing of the extracted PDF text into single
        // spaces.
        const QString stampato = ModelliProva::testoPdf(pdf).simplified();
        // Words are checked one at a time because the PDF lays the text out in its own lines, so
        // the sentence need not appear in one piece.
        for (const QString& parola : atteso.split(QRegularExpression("\\s+")))
            QVERIFY2(stampato.contains(parola), qPrintable(parola + " / " + stampato.left(300)));
    }

    // A letter with a right-aligned date line and a centred, indented body
    // merges into letters laid out the same way.
    void letteraAllineata() {
        const QString file = m_cartella.filePath("allineata.rtf");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // \sa240 is 240 twips of space after the date line, \li567 a left indent of 567 twips, and
        // each \pard resets the paragraph to left alignment.
        f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\margl1134\\margr1134"
                "\\pard\\qr\\sa240 Cassino, [DATASTAMPA]\\par"
                "\\pard\\qc\\li567 Gentile [DONATORE]\\par"
                "\\pard Ti aspettiamo.\\par}");
        f.close();
        Report r;
        QString motivo;
        QVERIFY2(LetteraSollecito::Prepara(
                     r, righe({{"Rossi", "Maria", QVariant(), "Via Roma 1", "03043", "Cassino", "FR"}}), file,
                     false, &motivo),
                 qPrintable(motivo));
        const QStringList t = testi(r, "Testo");
        QCOMPARE(t.size(), 1);
        QTextDocument d;
        d.setHtml(t.first());
        QCOMPARE(d.blockCount(), 3);
        // The date that replaces [DATASTAMPA] changes from day to day, so only the prefix is
        // checked.
        QVERIFY(d.findBlockByNumber(0).text().startsWith("Cassino, "));
        QVERIFY(d.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignRight);
        // 240 twips are 12 pt, which at 96 pixels per inch give 12 * 96 / 72 = 16.
        QCOMPARE(qRound(d.findBlockByNumber(0).blockFormat().bottomMargin()), 16);
        // The empty SIN adds nothing after the name.
        QCOMPARE(d.findBlockByNumber(1).text(), QString("Gentile Rossi Maria"));
        QVERIFY(d.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
        // 567 twips are 567 / 1440 inch, which at 96 per inch give 37.8, rounded to 38.
        QCOMPARE(qRound(d.findBlockByNumber(1).blockFormat().leftMargin()), 38);
        QVERIFY(d.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignLeft);
    }

    // No letter named: the template's own text. A letter named but missing:
    // a failure that names it, never letters with another text.
    void letteraMancante() {
        Report r;
        QString errore;
        // An empty file name is not a failure: the one donor gets one letter with the template's
        // own text.
        QVERIFY(LetteraSollecito::Prepara(r, righe({{"Rossi", "Maria"}}), QString(), true, &errore));
        QVERIFY2(r.ok(), qPrintable(r.errore()));
        QCOMPARE(testi(r, "Testo").size(), 1);
        const QString mancante = m_cartella.filePath("nessuna.rtf");
        Report altro;
        // Prepara must return false for a named file that does not exist, and the error must carry
        // its full path.
        QVERIFY(!LetteraSollecito::Prepara(altro, righe({{"Rossi", "Maria"}}), mancante, true, &errore));
        QVERIFY2(errore.contains(mancante), qPrintable(errore));
    }

    void nuovaLettera() {
        const QString file = m_cartella.filePath("nuova.rtf");
        QString errore;
        // The new letter must be an RTF document.
        QVERIFY(LetteraSollecito::ScriviNuova(file, &errore));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("{\\rtf1"));
        // The manca subdirectory does not exist and is not created, so writing fails with a
        // message.
        QVERIFY(!LetteraSollecito::ScriviNuova(m_cartella.filePath("manca/nuova.rtf"), &errore));
        QVERIFY(!errore.isEmpty());
    }

    // Ten selected, four available: four labels, filled down each column.
    void etichetteDeiDisponibili() {
        QList<QVariantList> persone;
        // Every third person (0, 3, 6, 9) has iGiorni 5 and the others -5; with the last argument
        // true, only those four must get labels.
        for (int i = 0; i < 10; ++i)
            persone << QVariantList{QString("Cognome%1").arg(i), "N", "", "Via", "03043", "Cassino", "FR",
                                    i % 3 == 0 ? 5 : -5};
        ImpostazioniEtichette foglio = ImpostazioniEtichette::nuove(ImpostazioniEtichette::kIndirizzi);
        foglio.colonne = 2;
        foglio.righe = 3;
        foglio.grassetto = false;
        // The 2 by 3 sheet has six cells, so the four labels fit on the first page.
        Report r;
        EtichetteIndirizzi::Prepara(r, righe(persone), FoglioEtichette(foglio), true);
        QVERIFY2(r.ok(), qPrintable(r.errore()));
        const std::optional<DocumentoReport> d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
        QStringList nomi;
        QList<QPointF> posizioni;
        for (const ElementoPagina& e : d->pagine.value(0).elementi)
            if (e.oggetto.nome == "Nome" && !e.oggetto.testo.isEmpty()) {
                nomi << e.oggetto.testo;
                posizioni << e.oggetto.area.topLeft();
                // The name is expected in bold although foglio.grassetto is false.
                QVERIFY(e.oggetto.grassetto);
            }
        // Elements come row by row while labels fill column by column. With three rows, 0, 3 and 6
        // fill the first column and 9 heads the second, so row one holds 0 and 9, then come 3 and
        // 6.
        QCOMPARE(nomi, (QStringList{"Cognome0 N", "Cognome9 N", "Cognome3 N", "Cognome6 N"}));
        // Cognome0, 3, 6 down the first column; 9 heads the second.
        QCOMPARE(posizioni[0].x(), posizioni[2].x());
        QVERIFY(posizioni[1].x() > posizioni[0].x());
        QVERIFY(posizioni[2].y() > posizioni[0].y() && posizioni[3].y() > posizioni[2].y());
        QCOMPARE(d->titolo, QString("Stampa Etichette Giornalini"));
    }

    void sylk() {
        const QString file = m_cartella.filePath("etichette.xls");
        QString errore;
        QVERIFY(EsportazioneSylk::Scrivi(
            file,
            righe({{"D'Angelo", "Niccolò", "Bianchi", "Via Roma; 1", "03043", "Cassino", "FR"},
                   {"Verdi", "Anna", "", "Via \"Po\" 2", "00100", "Roma", "RM"}}),
            &errore));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Records end in CR LF: splitting on '\n' leaves the '\r' on each record and an empty last
        // element.
        const QList<QByteArray> r = f.readAll().split('\n');
        QCOMPARE(r.first(), QByteArray("ID;PLUMA\r"));
        // Row 1 holds seven column headings, X1 to X7, in records 1 to 7.
        QCOMPARE(r.value(1), QByteArray("C;Y1;X1;K\"TITOLO\"\r"));
        QCOMPARE(r.value(7), QByteArray("C;Y1;X7;K\"PR\"\r"));
        // Data rows start at column 2: X2 surname, X3 name with " in " and the SIN, X4 address, X5
        // CAP, then city and province, six records per donor.
        QCOMPARE(r.value(8), QByteArray("C;Y2;X2;K\"D'Angelo\"\r"));
        // The accented letter is written as a single byte, not as UTF-8.
        QCOMPARE(r.value(9), QByteArray("C;Y2;X3;K\"Niccol\xf2 in Bianchi\"\r"));
        // A semicolon inside a value is doubled, since semicolons separate the fields of a record.
        QCOMPARE(r.value(10), QByteArray("C;Y2;X4;K\"Via Roma;; 1\"\r"));
        QCOMPARE(r.value(11), QByteArray("C;Y2;X5;K\"03043\"\r"));
        // Records 14 to 19 are the second donor; with an empty SIN the name has no " in " part.
        QCOMPARE(r.value(15), QByteArray("C;Y3;X3;K\"Anna\"\r"));
        // Double quotes inside a value are doubled.
        QCOMPARE(r.value(16), QByteArray("C;Y3;X4;K\"Via \"\"Po\"\" 2\"\r"));
        // E closes the file; it is second to last because the final CR LF leaves an empty element.
        QCOMPARE(r.value(r.size() - 2), QByteArray("E\r"));
        // The proposed name is the date as yyyyMMdd followed by _Etichette.xls.
        QCOMPARE(EsportazioneSylk::NomeProposto(QDate(2026, 12, 3)), QString("20261203_Etichette.xls"));
    }
};

QTEST_MAIN(TstGiornalini)
#include "tst_giornalini.moc"

// The report engine: layout over many rows, groups, master and detail on a
// real database, named objects, the logo, faults, barcodes, PDF and printers.
#include "DatabaseDiProva.h"
#include "DatiSql.h"
#include "FormatoModello.h"
#include "MisuraRapida.h"
#include "ModelliProva.h"
#include "Report.h"
#include "UscitaReport.h"

#include <QPrinter>
#include <QtTest>

using namespace ModelliProva;

namespace {

// The dataset name the test bands refer to, and the key their rows are registered under.
const QString kDati = QStringLiteral("frProva.sqlStampa");

/// Every text of the named object, page by page, in layout order.
QStringList testi(const DocumentoReport& d, const QString& nome) {
    QStringList elenco;
    for (const PaginaReport& p : d.pagine)
        for (const ElementoPagina& e : p.elementi)
            if (e.oggetto.nome == nome)
                elenco << e.oggetto.testo;
    return elenco;
}

// Returns the named object's first element on a zero-based page, or null when that page does not
// exist or does not hold the object. The pointer points into d and is valid only as long as d
// lives.
const ElementoPagina* elemento(const DocumentoReport& d, const QString& nome, int pagina = 0) {
    if (pagina >= d.pagine.size())
        return nullptr;
    for (const ElementoPagina& e : d.pagine[pagina].elementi)
        if (e.oggetto.nome == nome)
            return &e;
    return nullptr;
}

/// Rows made as they are asked for, as a statement's cursor hands them:
/// NUMERO, GRUPPO (a new one every 25 rows) and a NOME that every 40th row
/// makes three lines long. It counts what it handed out, and fails at a
/// chosen row as a broken connection would.
class RigheGenerate : public SorgenteDati {
public:
    /// guastoAlla: the row that fails, on the opening numbered aperturaGuasta.
    explicit RigheGenerate(int quante, int guastoAlla = 0, int aperturaGuasta = 1)
        : m_quante(quante), m_guasto(guastoAlla), m_aperturaGuasta(aperturaGuasta) {}
    // Highest row number handed out since the last apri. It is reset on each opening, so it shows
    // how far the current pass has read.
    int consegnate = 0;
    // Number of openings so far. leggi opens too, and the failure can be aimed at a chosen
    // opening.
    int aperture = 0;

    // Reads everything through its own cursor, so a full read also counts as an opening.
    bool leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) override {
        return leggiTutto(apri(parametri, errore), righe, errore);
    }
    // Hands out a new cursor that starts again at row 1. The cursor keeps a reference to this
    // object, so it must not outlive it.
    std::unique_ptr<CursoreDati> apri(const QVariantMap&, QString&) override {
        ++aperture;
        consegnate = 0;
        return std::make_unique<Cursore>(*this);
    }

private:
    class Cursore : public CursoreDati {
    public:
        explicit Cursore(RigheGenerate& dati) : m_dati(dati) {}
        const QStringList& campi() const override { return m_campi; }
        // n is the next row number. Past the last row the method returns false with no error,
        // which is the normal end. Otherwise row n is handed out: n = 26 gives GRUPPO (26 − 1) /
        // 25 = 1, and n = 40 gives a NOME three lines long.
        bool prossima(QVariantList& riga, QString& errore) override {
            const int n = m_dati.consegnate + 1;
            if (n > m_dati.m_quante)
                return false;
            // At the failing row of the chosen opening, the method sets an error and returns false
            // without advancing. With the default guastoAlla of 0 this never matches, because n
            // starts at 1.
            if (n == m_dati.m_guasto && m_dati.aperture == m_dati.m_aperturaGuasta) {
                errore = QStringLiteral("connessione persa");
                return false;
            }
            m_dati.consegnate = n;
            const QString nome = n % 40 == 0 ? QStringLiteral("Riga %1\nseconda\nterza").arg(n)
                                             : QStringLiteral("Riga %1").arg(n);
            riga = {n, (n - 1) / 25, nome};
            return true;
        }

    private:
        RigheGenerate& m_dati;
        const QStringList m_campi{QStringLiteral("NUMERO"), QStringLiteral("GRUPPO"), QStringLiteral("NOME")};
    };
    int m_quante;
    int m_guasto;
    int m_aperturaGuasta;
};

} // namespace

// Templates are written into the temporary folder and loaded as prova.lrx. Rows come from
// ModelliProva::righe, from RigheGenerate or from a database. Results are checked on the laid-out
// DocumentoReport and then in PDF or printer output.
class TstReportMotore : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;
    // Registered in initTestCase. soloLogoMinuscoloRiceveIlLogo sets its logo for one layout and
    // clears it afterwards.
    VariabiliProva m_variabili;

    /// Loads a template written from its bands, with the rows registered.
    std::unique_ptr<Report> report(const QString& bande, int righe = 0) {
        // Each call writes the same file, "prova", over the previous template, so error messages
        // name prova.lrx.
        auto r = std::make_unique<Report>();
        r->carica(scrivi(m_cartella, QStringLiteral("prova"), pagina(bande)));
        // With no row count, the dataset stays unregistered, for tests that register their own
        // source or need no rows.
        if (righe > 0)
            r->registraDati(kDati, ModelliProva::righe(righe));
        return r;
    }

private slots:
    // Checks the temporary folder before any template is written into it.
    void initTestCase() {
        QVERIFY(m_cartella.isValid());
        FornitoreVariabili::imposta(&m_variabili);
    }

    // 200 rows under a header, a footer and a summary. Checks the page count, the page numbers and
    // the totals, then the same results in a PDF written from the document and in one written page
    // by page.
    void pagineBandeETotali() {
        auto r = report(
            QStringLiteral(
                "<band type=\"pageHeader\" name=\"BandIntesta\" height=\"20\">"
                "<memo name=\"Dati\" x=\"0\" y=\"0\" width=\"100\" height=\"15\">[Sede]</memo></band>"
                "<band type=\"masterData\" name=\"Righe\" height=\"6\" dataset=\"frProva.sqlStampa\">"
                "<memo name=\"Nome\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">[sqlStampa.\"NOME\"]</memo>"
                "</band>"
                "<band type=\"pageFooter\" name=\"Piede\" height=\"10\">"
                "<memo name=\"Pagina\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Pagina [PAGE] di "
                "[PAGES]</memo>"
                "</band>"
                "<band type=\"summary\" name=\"Totali\" height=\"8\">"
                "<memo name=\"Totale\" x=\"0\" y=\"0\" width=\"150\" height=\"6\">"
                "Righe: [COUNT()] Totale: [FORMATNUMBER(SUM(sqlStampa.\"IMPORTO\"), 2)]</memo></band>"),
            200);
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        // 41 rows of 6 mm fit between the 20 mm heading and the 10 mm footer.
        QCOMPARE(d->pagine.size(), 5);
        const QStringList nomi = testi(*d, QStringLiteral("Nome"));
        QCOMPARE(nomi.size(), 200);
        QCOMPARE(nomi.first(), QStringLiteral("Riga 1"));
        QCOMPARE(nomi.last(), QStringLiteral("Riga 200"));
        QCOMPARE(testi(*d, QStringLiteral("Dati")).size(), 5);
        QCOMPARE(testi(*d, QStringLiteral("Pagina")),
                 QStringList({QStringLiteral("Pagina 1 di 5"), QStringLiteral("Pagina 2 di 5"),
                              QStringLiteral("Pagina 3 di 5"), QStringLiteral("Pagina 4 di 5"),
                              QStringLiteral("Pagina 5 di 5")}));
        // With 41 rows per page, the second page starts at row 41 + 1 = 42. 41 × 4 = 164 rows fill
        // four pages and leave 36 for the fifth.
        QCOMPARE(elemento(*d, QStringLiteral("Nome"), 1)->oggetto.testo, QStringLiteral("Riga 42"));
        // COUNT() counts all 200 rows. The summary prints once, with the total using a dot for
        // thousands and a comma for decimals.
        QCOMPARE(testi(*d, QStringLiteral("Totale")),
                 QStringList{QStringLiteral("Righe: 200 Totale: 30.150,00")});

        // Exports the prepared document. Its text must hold the header variable, the last row, the
        // last footer and the summary.
        const QString pdf = QDir(m_cartella.path()).filePath(QStringLiteral("righe.pdf"));
        QString errore;
        QVERIFY2(UscitaReport::esportaPdf(*d, pdf, errore), qPrintable(errore));
        const QString testo = testoPdf(pdf);
        for (const char* atteso :
             {"LUMA Sant'Elia", "Riga 200", "Pagina 5 di 5", "Righe: 200 Totale: 30.150,00"})
            QVERIFY2(testo.contains(QLatin1String(atteso)), atteso);
        QCOMPARE(paginePdf(pdf), 5);

        // Written page by page straight into the PDF, the same pages and
        // totals, with "di 5" filled in by the second pass.
        const QString inFlusso = QDir(m_cartella.path()).filePath(QStringLiteral("righe-flusso.pdf"));
        int pagine = 0;
        // Exports from the Report itself; pagine receives the number of pages written.
        QVERIFY2(UscitaReport::esportaPdf(*r, inFlusso, &pagine, errore), qPrintable(errore));
        QCOMPARE(pagine, 5);
        QCOMPARE(paginePdf(inFlusso), 5);
        const QString testoFlusso = testoPdf(inFlusso);
        for (const char* atteso :
             {"Pagina 1 di 5", "Pagina 5 di 5", "Riga 200", "Righe: 200 Totale: 30.150,00"})
            QVERIFY2(testoFlusso.contains(QLatin1String(atteso)), atteso);
        QVERIFY(!testoFlusso.contains(QChar(0xE000)));
    }

    // A long printout is laid out from a cursor: the first page is handed
    // over after a page's worth of rows, not after reading them all; the
    // count of the first pass matches the pages written, stretched rows and
    // group footers included; a cursor that fails halfway fails the printout.
    void righeLetteUnaAllaVolta() {
        // Bands: a group header on GRUPPO, a data band numbering lines with [LINE] next to a
        // stretching NOME, a group footer with GRUPPO and NUMERO, and a page footer that prints
        // [PAGES].
        const QString bande = QStringLiteral(
            "<band type=\"groupHeader\" name=\"Testa\" height=\"6\" "
            "condition=\"sqlStampa.&quot;GRUPPO&quot;\">"
            "<memo name=\"T\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Gruppo [\"GRUPPO\"]</memo></band>"
            "<band type=\"masterData\" name=\"Righe\" height=\"5\" dataset=\"frProva.sqlStampa\">"
            "<memo name=\"N\" x=\"0\" y=\"0\" width=\"20\" height=\"5\">[LINE]</memo>"
            "<memo name=\"T\" x=\"20\" y=\"0\" width=\"60\" height=\"5\" stretch=\"true\">[\"NOME\"]</memo>"
            "</band>"
            "<band type=\"groupFooter\" name=\"Piede\" height=\"6\">"
            "<memo name=\"T\" x=\"0\" y=\"0\" width=\"90\" height=\"6\">Fine [\"GRUPPO\"] a [\"NUMERO\"]"
            "</memo></band>"
            "<band type=\"pageFooter\" name=\"Piede\" height=\"8\">"
            "<memo name=\"P\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Pagina [PAGE] di "
            "[PAGES]</memo></band>");
        auto r = report(bande);
        // Kept as a shared pointer so the test can still read consegnate while the report uses the
        // source.
        auto dati = std::make_shared<RigheGenerate>(3000);
        r->registraDati(kDati, dati);

        const std::optional<DocumentoReport> inMemoria = r->prepara();
        QVERIFY2(inMemoria, qPrintable(r->errore()));
        const QStringList t = testi(*inMemoria, QStringLiteral("T"));
        // A group footer prints with the last row of its group, so group 0 ends at row 25, not at
        // row 26.
        QVERIFY(t.contains(QStringLiteral("Fine 0 a 25")));
        // 3000 rows in groups of 25 make groups 0 to 119, and the last group ends at row 3000.
        QCOMPARE(t.last(), QStringLiteral("Fine 119 a 3000"));
        QCOMPARE(testi(*inMemoria, QStringLiteral("N")).last(), QStringLiteral("3000"));

        int contate = 0;
        // A counting pass must agree with the number of pages held in memory.
        QVERIFY2(r->contaPagine(&contate), qPrintable(r->errore()));
        QCOMPARE(contate, inMemoria->pagine.size());

        int righeAllaPrimaPagina = -1;
        int pagine = 0;
        bool usaTotale = false;
        // Lays out again with the page count known, calling the lambda for each page. The lambda
        // notes how many rows the cursor had handed out when the first page arrived. usaTotale
        // comes back true here, where the footer prints [PAGES].
        QVERIFY2(r->impagina(
                     [&](PaginaReport&) {
                         if (righeAllaPrimaPagina < 0)
                             righeAllaPrimaPagina = dati->consegnate;
                         return true;
                     },
                     contate, &pagine, &usaTotale),
                 qPrintable(r->errore()));
        QCOMPARE(pagine, contate);
        QVERIFY(usaTotale);
        // The first page arrives after fewer than 100 rows, so layout does not read all 3000
        // first.
        QVERIFY2(righeAllaPrimaPagina > 0 && righeAllaPrimaPagina < 100,
                 qPrintable(QString::number(righeAllaPrimaPagina)));

        const QString pdf = QDir(m_cartella.path()).filePath(QStringLiteral("cursore.pdf"));
        QString errore;
        // The streaming export counts and then writes, and the last footer shows the counted total
        // in both places.
        QVERIFY2(UscitaReport::esportaPdf(*r, pdf, &pagine, errore), qPrintable(errore));
        QCOMPARE(paginePdf(pdf), contate);
        QVERIFY(testoPdf(pdf).contains(QStringLiteral("Pagina %1 di %1").arg(contate)));

        // Failing while counting, nothing is written: the earlier file stays.
        auto guasto = report(bande);
        // Fails at row 1500 on the first opening, which is the counting pass.
        guasto->registraDati(kDati, std::make_shared<RigheGenerate>(3000, 1500));
        QVERIFY(!UscitaReport::esportaPdf(*guasto, pdf, &pagine, errore));
        QVERIFY2(errore.contains(QStringLiteral("connessione persa")), qPrintable(errore));
        QCOMPARE(paginePdf(pdf), contate);
        // Failing while writing, no half printout is left under its name.
        auto aMeta = report(bande);
        // Fails at row 1500 on the second opening, the writing pass, after the count has
        // succeeded.
        aMeta->registraDati(kDati, std::make_shared<RigheGenerate>(3000, 1500, 2));
        QVERIFY(!UscitaReport::esportaPdf(*aMeta, pdf, &pagine, errore));
        QVERIFY2(errore.contains(QStringLiteral("connessione persa")), qPrintable(errore));
        // The file written earlier under this name is gone as well.
        QVERIFY(!QFile::exists(pdf));

        // A file that cannot be written stops the layout within the few pages
        // that may wait for the writer.
        const QString altrove = QDir(m_cartella.path()).filePath(QStringLiteral("manca/cursore.pdf"));
        errore.clear();
        QVERIFY(!UscitaReport::esportaPdf(*r, altrove, &pagine, errore));
        QVERIFY2(errore.startsWith(QStringLiteral("Impossibile scrivere il file")), qPrintable(errore));
        // consegnate counts from the source's latest opening. Fewer than 1000 of the 3000 rows
        // were handed out before layout stopped.
        QVERIFY2(dati->consegnate < 1000, qPrintable(QString::number(dati->consegnate)));
    }

    // The quick measure may only say "fits" where shaping agrees, whatever
    // the letters: kerning pairs, accents, a line break, other scripts.
    void misuraRapidaMaiOttimista_data() {
        // Texts that stress width measuring, plus an empty one.
        QTest::addColumn<QString>("testo");
        for (const char* t : {"Rossi", "AVAVAVAVAV", "WWWWWWWWWW", "Tò Tè Tù", "D'Angelo Niccolò",
                              "1234567890", "iiiiiiiiiiiiiiiiiiii", "Riga\nseconda", "Ελένη", "李小龙", ""})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void misuraRapidaMaiOttimista() {
        QFETCH(QString, testo);
        // Three sizes, one of them fractional.
        for (const double punti : {6.0, 8.5, 12.0}) {
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPointSizeF(punti);
            const QFontMetricsF metriche(f);
            MisuraRapida misura(metriche);
            const double vera = metriche.horizontalAdvance(testo);
            // Widths range from 10% short to twice the real advance. Whenever entra says a text
            // fits, its real width must not exceed the given width, and a text with a line break
            // must never be said to fit.
            for (const double larghezza : {vera * 0.9, vera, vera * 1.02, vera * 1.2, vera * 2}) {
                if (misura.entra(testo, larghezza)) {
                    QVERIFY(!testo.contains(QLatin1Char('\n')));
                    QVERIFY2(vera <= larghezza,
                             qPrintable(QStringLiteral("%1 pt, %2").arg(punti).arg(larghezza)));
                }
            }
            // Plain names fit where there is plenty of room.
            if (testo == QLatin1String("Rossi"))
                QVERIFY(misura.entra(testo, vera * 2));
        }
    }

    // As the expected texts show, these 25 rows fall into groups of ten: groups 0 and 1 of ten
    // rows, group 2 of five.
    void gruppiConConteggi() {
        auto r =
            report(QStringLiteral(
                       "<band type=\"groupHeader\" name=\"Testa\" height=\"6\" "
                       "condition=\"sqlStampa.&quot;GRUPPO&quot;\">"
                       "<memo name=\"T\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Gruppo "
                       "[sqlStampa.\"GRUPPO\"]</memo></band>"
                       "<band type=\"masterData\" name=\"Righe\" height=\"5\" dataset=\"frProva.sqlStampa\">"
                       "<memo name=\"T\" x=\"0\" y=\"0\" width=\"60\" height=\"5\">[\"NOME\"]</memo></band>"
                       "<band type=\"groupFooter\" name=\"Piede\" height=\"6\">"
                       "<memo name=\"T\" x=\"0\" y=\"0\" width=\"90\" height=\"6\">"
                       "Gruppo [sqlStampa.\"GRUPPO\"]: [COUNT()] righe, [SUM(\"NUMERO\")]</memo></band>"),
                   25);
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        const QStringList t = testi(*d, QStringLiteral("T"));
        // 25 rows, plus one header and one footer for each of the three groups.
        QCOMPARE(t.size(), 25 + 3 + 3);
        QCOMPARE(t.mid(0, 2), QStringList({QStringLiteral("Gruppo 0"), QStringLiteral("Riga 1")}));
        // Index 0 is the first header, 1 to 10 are its rows and 11 is its footer. COUNT() gives 10
        // and SUM gives 1 + … + 10 = 55, then group 1 starts.
        QCOMPARE(t.mid(11, 3), QStringList({QStringLiteral("Gruppo 0: 10 righe, 55"),
                                            QStringLiteral("Gruppo 1"), QStringLiteral("Riga 11")}));
        // The last group holds rows 21 to 25, five rows summing to 115, so counts and sums restart
        // with each group.
        QCOMPARE(t.last(), QStringLiteral("Gruppo 2: 5 righe, 115"));
    }

    // Groups of ten rows, each with a heading: wherever the pages break, no
    // page ends with a heading whose first row went to the next page.
    void intestazioneMaiSolaInFondo() {
        // Row heights from 4 to 13 mm move the page breaks to different points within the groups.
        for (int altezzaRiga = 4; altezzaRiga <= 13; ++altezzaRiga) {
            auto r = report(
                QStringLiteral("<band type=\"groupHeader\" name=\"Testa\" height=\"9\" repeat=\"true\" "
                               "condition=\"sqlStampa.&quot;GRUPPO&quot;\">"
                               "<memo name=\"T\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Gruppo "
                               "[sqlStampa.\"GRUPPO\"]</memo></band>"
                               "<band type=\"masterData\" name=\"Righe\" height=\"%1\" "
                               "dataset=\"frProva.sqlStampa\">"
                               "<memo name=\"R\" x=\"0\" y=\"0\" width=\"60\" height=\"5\">[\"NOME\"]</memo>"
                               "</band>")
                    .arg(altezzaRiga),
                200);
            const std::optional<DocumentoReport> d = r->prepara();
            QVERIFY2(d, qPrintable(r->errore()));
            QCOMPARE(testi(*d, QStringLiteral("R")).size(), 200);
            for (const PaginaReport& p : d->pagine) {
                const ElementoPagina* ultimo = nullptr;
                // Keeps the lowest header or row on the page; when two share the same height, the
                // later one in layout order wins.
                for (const ElementoPagina& e : p.elementi)
                    if ((e.oggetto.nome == QLatin1String("T") || e.oggetto.nome == QLatin1String("R")) &&
                        (!ultimo || e.oggetto.area.y() >= ultimo->oggetto.area.y()))
                        ultimo = &e;
                QVERIFY(ultimo);
                QVERIFY2(
                    ultimo->oggetto.nome == QLatin1String("R"),
                    qPrintable(
                        QStringLiteral("%1 mm: %2 in fondo").arg(altezzaRiga).arg(ultimo->oggetto.testo)));
            }
        }
    }

    // A page header that leaves no room for a row: a failure that says so,
    // never pages of headers with the rows below the page's edge.
    void intestazioneCheNonLasciaSpazio_data() {
        // A 272 mm header still leaves room for a 5 mm row, a 274 mm header does not, and 1990 mm
        // is far beyond the page.
        QTest::addColumn<int>("intestazione");
        QTest::addColumn<bool>("riuscita");
        QTest::newRow("1990 mm") << 1990 << false;
        QTest::newRow("quasi tutta la pagina") << 274 << false;
        QTest::newRow("giusta") << 272 << true;
    }
    void intestazioneCheNonLasciaSpazio() {
        QFETCH(int, intestazione);
        QFETCH(bool, riuscita);
        auto r = report(QStringLiteral("<band type=\"pageHeader\" name=\"Intesta\" height=\"%1\">"
                                       "<memo name=\"T\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Testa</memo></band>"
                                       "<band type=\"masterData\" name=\"Righe\" height=\"5\" "
                                       "dataset=\"frProva.sqlStampa\">"
                                       "<memo name=\"R\" x=\"0\" y=\"0\" width=\"60\" height=\"5\">[\"NOME\"]</memo>"
                                       "</band>")
                            .arg(intestazione),
                        30);
        const std::optional<DocumentoReport> d = r->prepara();
        // The header's height decides success. On failure, the message names the band that found
        // no room.
        QCOMPARE(d.has_value(), riuscita);
        if (riuscita) {
            QCOMPARE(testi(*d, QStringLiteral("R")).size(), 30);
            return;
        }
        QVERIFY2(r->errore().contains(QStringLiteral("non lascia spazio alla banda \"Righe\"")), qPrintable(r->errore()));
    }

    // Two lists over one dataset under a 10 mm page header. A constant condition of 1 makes each
    // heading open a single group over its whole list, and repeat makes the heading show again on
    // later pages.
    void intestazioniRipetuteDelleDueListe() {
        auto r = report(
            QStringLiteral(
                "<band type=\"pageHeader\" name=\"Intesta\" height=\"10\">"
                "<memo name=\"P\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Pagina [PAGE]</memo></band>"
                "<band type=\"groupHeader\" name=\"ColonneUno\" height=\"8\" condition=\"1\" repeat=\"true\">"
                "<memo name=\"H\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Tessera</memo></band>"
                "<band type=\"masterData\" name=\"Righe\" height=\"6\" dataset=\"frProva.sqlStampa\">"
                "<memo name=\"Uno\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">[\"NOME\"]</memo></band>"
                "<band type=\"groupHeader\" name=\"ColonneDue\" height=\"8\" condition=\"1\" repeat=\"true\">"
                "<memo name=\"H\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Totali</memo></band>"
                "<band type=\"masterData\" name=\"RigheDue\" height=\"6\" dataset=\"frProva.sqlStampa\">"
                "<memo name=\"Due\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">[\"NOME\"]</memo></band>"
                "<band type=\"groupFooter\" name=\"FineDue\" height=\"6\">"
                "<memo name=\"Fine\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">Righe: "
                "[COUNT()]</memo></band>"),
            100);
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        QVERIFY(d->pagine.size() > 4);
        QCOMPARE(testi(*d, QStringLiteral("Uno")).size(), 100);
        QCOMPARE(testi(*d, QStringLiteral("Due")).size(), 100);
        // Shown again on a page, the heading does not restart its group's count.
        QCOMPARE(testi(*d, QStringLiteral("Fine")), QStringList{QStringLiteral("Righe: 100")});
        for (int p = 1; p < d->pagine.size(); ++p) {
            // Each page starts, under its page header, with the heading of the list it continues.
            const ElementoPagina* h = elemento(*d, QStringLiteral("H"), p);
            QVERIFY(h);
            // 20 mm is the 10 mm top margin plus the 10 mm page header.
            QCOMPARE(h->oggetto.area.y(), 20.0);
            // A page belongs to list one if any of that list's rows is on it.
            const bool uno = elemento(*d, QStringLiteral("Uno"), p);
            QCOMPARE(h->oggetto.testo, uno ? QStringLiteral("Tessera") : QStringLiteral("Totali"));
            // A page of list two shows only "Totali" headings.
            for (const ElementoPagina& e : d->pagine[p].elementi)
                if (e.oggetto.nome == QLatin1String("H") && !uno)
                    QCOMPARE(e.oggetto.testo, QStringLiteral("Totali"));
        }
    }

    // Master and detail bands run over a database, with bound parameters.
    void dettaglioSegueIlMasterSulDatabase() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QVERIFY(db.esegui(QStringLiteral("CREATE TABLE T_PADRI (ID INTEGER, NOME VARCHAR(30))")));
        QVERIFY(db.esegui(QStringLiteral("CREATE TABLE T_FIGLI (IDPADRE INTEGER, VOCE VARCHAR(30))")));
        // Parent 2 gets no children, and parent 4 is the one excluded. The children of parent 1
        // are inserted out of order, so ORDER BY VOCE has something to sort.
        for (const char* sql :
             {"INSERT INTO T_PADRI VALUES (1, 'Anna')", "INSERT INTO T_PADRI VALUES (2, 'Bruno')",
              "INSERT INTO T_PADRI VALUES (3, 'Carla')", "INSERT INTO T_PADRI VALUES (4, 'O''Brien')",
              "INSERT INTO T_FIGLI VALUES (1, 'a2')", "INSERT INTO T_FIGLI VALUES (1, 'a1')",
              "INSERT INTO T_FIGLI VALUES (3, 'c1')"})
            QVERIFY(db.esegui(QLatin1String(sql)));
        // The parents' rows are registered below under FRPROVA.SQLPADRI while this band names
        // frProva.sqlPadri, so dataset names match without regard to case.
        auto r = report(QStringLiteral(
            "<band type=\"masterData\" name=\"Padri\" height=\"6\" dataset=\"frProva.sqlPadri\">"
            "<memo name=\"T\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">[sqlPadri.\"NOME\"]</memo></band>"
            "<band type=\"detailData\" name=\"Figli\" height=\"5\" dataset=\"frProva.sqlFigli\">"
            "<param name=\"IDPADRE\">sqlPadri.\"ID\"</param>"
            "<memo name=\"T\" x=\"5\" y=\"0\" width=\"60\" height=\"5\">- "
            "[sqlFigli.\"VOCE\"]</memo></band>"));
        // The excluded name travels as a bound value, quote and all.
        r->registraDati(QStringLiteral("FRPROVA.SQLPADRI"),
                        std::make_shared<DatiSql>(
                            db.db(),
                            QStringLiteral("SELECT ID, NOME FROM T_PADRI WHERE NOME <> :ESCLUSO ORDER BY ID"),
                            QVariantMap{{QStringLiteral("ESCLUSO"), QStringLiteral("O'Brien")}}));
        // For each master row, :IDPADRE is filled from the band's parameter sqlPadri."ID".
        r->registraDati(
            QStringLiteral("frProva.sqlFigli"),
            std::make_shared<DatiSql>(
                db.db(), QStringLiteral("SELECT VOCE FROM T_FIGLI WHERE IDPADRE = :IDPADRE ORDER BY VOCE")));
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        // The parent without children still prints, just with no detail lines, and the excluded
        // name is missing.
        QCOMPARE(testi(*d, QStringLiteral("T")),
                 QStringList({QStringLiteral("Anna"), QStringLiteral("- a1"), QStringLiteral("- a2"),
                              QStringLiteral("Bruno"), QStringLiteral("Carla"), QStringLiteral("- c1")}));
    }

    // Objects are changed by name before layout, with offsets given in units.
    void oggettiNominatiImpostatiESpostati() {
        auto r = report(QStringLiteral(
            "<band type=\"reportTitle\" name=\"Titolo\" height=\"20\">"
            "<memo name=\"Dati\" x=\"0\" y=\"0\" width=\"80\" height=\"10\"/>"
            "<memo name=\"Memo1\" x=\"20\" y=\"10\" width=\"30\" height=\"5\">uno</memo>"
            "<memo name=\"Memo2\" x=\"60\" y=\"10\" width=\"30\" height=\"5\">due</memo></band>"));
        // 10 mm at 96 units per inch is 10 × 96 / 25.4 ≈ 37.8, rounded to 38.
        QCOMPARE(r->unitaDaMillimetri(10), 38);
        // Text set this way prints literally, and its brackets are not evaluated.
        QVERIFY(r->impostaTesto(QStringLiteral("Dati"), QStringLiteral("Sezione\nVia [Roma] 1")));
        QVERIFY(r->spostaOrizzontale(QStringLiteral("Memo1"), r->unitaDaMillimetri(10)));
        QVERIFY(r->impostaVisibile(QStringLiteral("Memo2"), false));
        r->impostaMargineSuperiore(r->unitaDaMillimetri(10));
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        QCOMPARE(elemento(*d, QStringLiteral("Dati"))->oggetto.testo,
                 QStringLiteral("Sezione\nVia [Roma] 1"));
        const QRectF memo1 = elemento(*d, QStringLiteral("Memo1"))->oggetto.area;
        // The 10 mm left margin, plus the memo's own 20 mm, plus the shift of 38 units, which is
        // 38 × 25.4 / 96 ≈ 10.05 mm.
        QCOMPARE(memo1.x(), 10 + 20 + 38 * 25.4 / 96);
        // The top margin, now 38 units ≈ 10.05 mm, plus the memo's 10 mm.
        QCOMPARE(memo1.y(), 38 * 25.4 / 96 + 10);
        QVERIFY(!elemento(*d, QStringLiteral("Memo2")));
    }

    void intestazioneNascosta() {
        auto r = report(
            QStringLiteral(
                "<band type=\"pageHeader\" name=\"BandIntesta\" height=\"30\">"
                "<memo name=\"Dati\" x=\"0\" y=\"0\" width=\"80\" height=\"10\"/></band>"
                "<band type=\"masterData\" name=\"Righe\" height=\"6\" dataset=\"frProva.sqlStampa\">"
                "<memo name=\"Nome\" x=\"0\" y=\"0\" width=\"60\" height=\"6\">[\"NOME\"]</memo></band>"),
            3);
        // impostaVisibile also accepts a band's name.
        QVERIFY(r->impostaVisibile(QStringLiteral("BandIntesta"), false));
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        QVERIFY(!elemento(*d, QStringLiteral("Dati")));
        // Without the heading the rows start at the top margin.
        QCOMPARE(elemento(*d, QStringLiteral("Nome"))->oggetto.area.y(), 10.0);
    }

    // [Sede], [Data] and [Dati] resolve through the VariabiliProva registered in initTestCase, and
    // [Dati] comes out on two lines.
    void variabiliDelProgramma() {
        auto r = report(QStringLiteral(
            "<band type=\"reportTitle\" name=\"Titolo\" height=\"20\">"
            "<memo name=\"A\" x=\"0\" y=\"0\" width=\"80\" height=\"5\">[Sede] - [Data]</memo>"
            "<memo name=\"B\" x=\"0\" y=\"5\" width=\"80\" height=\"10\">[Dati]</memo></band>"));
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        QCOMPARE(elemento(*d, QStringLiteral("A"))->oggetto.testo,
                 QStringLiteral("LUMA Sant'Elia - 07/03/2024"));
        QCOMPARE(elemento(*d, QStringLiteral("B"))->oggetto.testo,
                 QStringLiteral("Via Roma 1\nTel. 0123 456789"));
    }

    // A 20 × 10 red image is saved in the temporary folder and set as the variables' logo.
    void soloLogoMinuscoloRiceveIlLogo() {
        QImage rosso(20, 10, QImage::Format_RGB32);
        rosso.fill(Qt::red);
        m_variabili.logo = QDir(m_cartella.path()).filePath(QStringLiteral("logo.png"));
        QVERIFY(rosso.save(m_variabili.logo));
        // Two pictures whose names differ only in case.
        auto r = report(
            QStringLiteral("<band type=\"reportTitle\" name=\"Titolo\" height=\"20\">"
                           "<picture name=\"logo\" x=\"0\" y=\"0\" width=\"20\" height=\"10\"/>"
                           "<picture name=\"Logo\" x=\"30\" y=\"0\" width=\"20\" height=\"10\"/></band>"));
        const std::optional<DocumentoReport> d = r->prepara();
        // Cleared right after layout, before any check can end the test, so later tests never see
        // a logo.
        m_variabili.logo.clear();
        QVERIFY2(d, qPrintable(r->errore()));
        QCOMPARE(elemento(*d, QStringLiteral("logo"))->immagine.pixelColor(0, 0), QColor(Qt::red));
        // Only the lower-case "logo" receives the image; "Logo" stays empty.
        QVERIFY(elemento(*d, QStringLiteral("Logo"))->immagine.isNull());
    }

    // The name has no extension, and the message names the file with .lrx added.
    void modelloMancante() {
        Report r;
        QVERIFY(!r.carica(QStringLiteral("NonEsiste")));
        QVERIFY2(r.errore().contains(QLatin1String("NonEsiste.lrx")), qPrintable(r.errore()));
        QVERIFY(r.errore().startsWith(QLatin1String("Modello di stampa non trovato")));
        // Later steps keep the first fault.
        QVERIFY(!r.impostaTesto(QStringLiteral("Dati"), QStringLiteral("x")));
        QVERIFY(r.errore().contains(QLatin1String("NonEsiste.lrx")));
        // prepara refuses as well.
        QVERIFY(!r.prepara());
    }

    void oggettoMancante_data() {
        QTest::addColumn<QString>("operazione");
        QTest::newRow("testo") << QStringLiteral("testo");
        QTest::newRow("visibile") << QStringLiteral("visibile");
        QTest::newRow("sposta") << QStringLiteral("sposta");
    }
    // Each operation on an unknown object fails with the same message, which names the object and
    // the template file. prepara then refuses.
    void oggettoMancante() {
        QFETCH(QString, operazione);
        auto r = report(QStringLiteral("<band type=\"reportTitle\" name=\"Titolo\" height=\"20\"/>"));
        const QString nome = QStringLiteral("Memo9");
        if (operazione == QLatin1String("testo"))
            QVERIFY(!r->impostaTesto(nome, QStringLiteral("x")));
        else if (operazione == QLatin1String("visibile"))
            QVERIFY(!r->impostaVisibile(nome, false));
        else
            QVERIFY(!r->spostaOrizzontale(nome, 38));
        QCOMPARE(r->errore(), QStringLiteral("Oggetto \"Memo9\" non trovato nel modello prova.lrx"));
        QVERIFY(!r->prepara());
    }

    // Each row pairs a broken template with a fragment the error must contain. banda wraps objects
    // in a 20 mm title band, and memo wraps a text in a memo inside that band.
    void modelliGuastiRifiutati_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("errore");
        const auto banda = [](const QString& oggetti) {
            return pagina(
                QStringLiteral("<band type=\"reportTitle\" name=\"T\" height=\"20\">%1</band>").arg(oggetti));
        };
        const auto memo = [&](const QString& testo) {
            return banda(
                QStringLiteral("<memo name=\"M\" x=\"0\" y=\"0\" width=\"20\" height=\"5\">%1</memo>")
                    .arg(testo));
        };
        QTest::newRow("non XML") << QStringLiteral("questo non è XML") << QStringLiteral("non leggibile");
        QTest::newRow("XML troncato")
            << QStringLiteral("<report><band type=\"summary\"") << QStringLiteral("non leggibile");
        QTest::newRow("radice sbagliata") << QStringLiteral("<html/>") << QStringLiteral("non è un modello");
        QTest::newRow("elemento sconosciuto")
            << pagina(QStringLiteral("<tabella/>")) << QStringLiteral("<tabella>");
        QTest::newRow("banda sconosciuta")
            << pagina(QStringLiteral("<band type=\"colonna\" name=\"X\" height=\"5\"/>"))
            << QStringLiteral("\"colonna\"");
        QTest::newRow("oggetto sconosciuto")
            << banda(QStringLiteral("<grafico name=\"G\"/>")) << QStringLiteral("<grafico>");
        QTest::newRow("numero sbagliato")
            << banda(QStringLiteral("<memo name=\"M\" x=\"dieci\"/>")) << QStringLiteral("\"dieci\"");
        QTest::newRow("altezza negativa")
            << pagina(QStringLiteral("<band type=\"summary\" name=\"S\" height=\"-5\"/>"))
            << QStringLiteral("\"-5\"");
        // 150 + 100 mm of margins exceed the page's width.
        QTest::newRow("margini troppo grandi")
            << QStringLiteral("<report><page size=\"A4\" left=\"150\" right=\"100\"/></report>")
            << QStringLiteral("margini");
        QTest::newRow("formato sconosciuto")
            << QStringLiteral("<report><page size=\"B9\"/></report>") << QStringLiteral("\"B9\"");
        QTest::newRow("x non numerico")
            << banda(QStringLiteral("<memo name=\"Nome\" x=\"nan\"/>"))
            << QStringLiteral(
                   "Oggetto \"Nome\" della banda \"T\" (riga 1): valore non valido per \"x\": \"nan\"");
        QTest::newRow("larghezza infinita")
            << banda(QStringLiteral("<line name=\"L\" width=\"inf\"/>"))
            << QStringLiteral("Oggetto \"L\" della banda \"T\" (riga 1): valore non valido per \"width\"");
        QTest::newRow("pagina di un chilometro")
            << QStringLiteral("<report><page width=\"1000000\" height=\"297\"/></report>")
            << QStringLiteral("Pagina (riga 1): valore non valido per \"width\": \"1000000\"");
        QTest::newRow("banda alta un chilometro")
            << pagina(QStringLiteral("<band type=\"summary\" name=\"S\" height=\"1e6\"/>"))
            << QStringLiteral("Banda \"S\" (riga 1): valore non valido per \"height\"");
        QTest::newRow("XML troncato in italiano")
            << QStringLiteral("<report><band type=\"summary\" name=\"S\">")
            << QStringLiteral("il file finisce prima della chiusura degli elementi");
        QTest::newRow("file, riga e oggetto")
            << QStringLiteral("<report>\n<band type=\"reportTitle\" name=\"T\" height=\"20\">\n"
                              "<memo name=\"M\">[PIPPO(1)]</memo>\n</band>\n</report>")
            << QStringLiteral("guasto.lrx, riga 3, oggetto \"M\", banda \"T\": Funzione sconosciuta PIPPO");
        // Ten thousand levels deep, whether from parentheses, nested calls, a chain of + or
        // repeated unary minus in a checkbox value. Each case must be refused with the depth
        // message.
        const QString annidata =
            QStringLiteral("(").repeated(10000) + QStringLiteral("1") + QStringLiteral(")").repeated(10000);
        QTest::newRow("parentesi annidate diecimila volte")
            << memo(QLatin1Char('[') + annidata + QLatin1Char(']'))
            << QStringLiteral("Espressione annidata troppo in profondità");
        QTest::newRow("funzioni annidate diecimila volte")
            << memo(QStringLiteral("[") + QStringLiteral("UPPER(").repeated(10000) + QStringLiteral("'a'") +
                    QStringLiteral(")").repeated(10000) + QStringLiteral("]"))
            << QStringLiteral("Espressione annidata troppo in profondità");
        QTest::newRow("diecimila somme di fila")
            << memo(QStringLiteral("[1") + QStringLiteral(" + 1").repeated(10000) + QStringLiteral("]"))
            << QStringLiteral("Espressione annidata troppo in profondità");
        QTest::newRow("diecimila meno di fila")
            << banda(QStringLiteral("<checkbox name=\"C\" value=\"%1\"/>")
                         .arg(QStringLiteral("- ").repeated(10000) + QStringLiteral("1")))
            << QStringLiteral("Espressione annidata troppo in profondità");
        QTest::newRow("banda dati senza dati")
            << pagina(QStringLiteral("<band type=\"masterData\" name=\"D\" height=\"5\"/>"))
            << QStringLiteral("non indica i suoi dati");
        QTest::newRow("parentesi aperta") << memo(QStringLiteral("[Sede")) << QStringLiteral("non chiusa");
        QTest::newRow("espressione incompleta")
            << memo(QStringLiteral("[1 +]")) << QStringLiteral("incompleta");
        QTest::newRow("funzione sconosciuta")
            << memo(QStringLiteral("[PIPPO(1)]")) << QStringLiteral("PIPPO");
        QTest::newRow("argomenti errati")
            << memo(QStringLiteral("[UPPER(1, 2)]")) << QStringLiteral("argomenti");
        QTest::newRow("variabile sconosciuta")
            << memo(QStringLiteral("[Sezione]")) << QStringLiteral("\"Sezione\"");
        QTest::newRow("divisione per zero") << memo(QStringLiteral("[1 / 0]")) << QStringLiteral("zero");
        QTest::newRow("dati non registrati")
            << pagina(QStringLiteral(
                   "<band type=\"masterData\" name=\"D\" height=\"5\" dataset=\"frAltro.sqlStampa\"/>"))
            << QStringLiteral("frAltro.sqlStampa");
        QTest::newRow("campo sconosciuto")
            << pagina(QStringLiteral(
                   "<band type=\"masterData\" name=\"D\" height=\"5\" dataset=\"frProva.sqlStampa\">"
                   "<memo name=\"M\">[sqlStampa.\"COGNOME\"]</memo></band>"))
            << QStringLiteral("\"COGNOME\"");
        // A detail band with no master band before it.
        QTest::newRow("dettaglio senza master")
            << pagina(QStringLiteral(
                   "<band type=\"detailData\" name=\"D\" height=\"5\" dataset=\"frProva.sqlStampa\"/>"))
            << QStringLiteral("non segue");
        // A group footer with no group header, named in the message by its band.
        QTest::newRow("piede senza gruppo")
            << pagina(QStringLiteral(
                   "<band type=\"masterData\" name=\"D\" height=\"5\" dataset=\"frProva.sqlStampa\"/>"
                   "<band type=\"groupFooter\" name=\"P\" height=\"5\"/>"))
            << QStringLiteral("\"P\"");
        // SUM over the text field NOME.
        QTest::newRow("somma di testo")
            << pagina(QStringLiteral(
                   "<band type=\"masterData\" name=\"D\" height=\"5\" dataset=\"frProva.sqlStampa\"/>"
                   "<band type=\"summary\" name=\"S\" height=\"5\"><memo "
                   "name=\"M\">[SUM(\"NOME\")]</memo></band>"))
            << QStringLiteral("non numerico");
    }
    // The result of carica is not checked, because faults must surface in prepara at the latest.
    // The rows are registered, so only the template can be at fault.
    void modelliGuastiRifiutati() {
        QFETCH(QString, xml);
        QFETCH(QString, errore);
        Report r;
        r.carica(scrivi(m_cartella, QStringLiteral("guasto"), xml));
        r.registraDati(kDati, righe(3));
        QVERIFY(!r.prepara());
        QVERIFY2(r.errore().contains(errore), qPrintable(r.errore()));
    }

    // The value is an expression, evaluated before it is encoded.
    void codiceBarre128() {
        auto r = report(QStringLiteral("<band type=\"reportTitle\" name=\"T\" height=\"30\">"
                                       "<barcode name=\"Codice\" x=\"0\" y=\"0\" width=\"60\" height=\"20\" "
                                       "value=\"'LUMA-' + UPPER('abcde')\"/></band>"));
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        const ElementoPagina* codice = elemento(*d, QStringLiteral("Codice"));
        QCOMPARE(codice->oggetto.testo, QStringLiteral("LUMA-ABCDE"));
        // Start, 10 data and check symbols of 3 bars each, and the stop of 4.
        QCOMPARE(codice->barre.size(), 12 * 3 + 4);
        const QImage pagina = UscitaReport::immagine(*d, 0, 200);
        int scuri = 0;
        const double perMm = 200 / 25.4;
        for (int x = qRound(10 * perMm); x < qRound(70 * perMm); ++x)
            scuri += qGray(pagina.pixel(x, qRound(15 * perMm))) < 100;
        QVERIFY2(scuri > 60 * perMm / 4, qPrintable(QString::number(scuri)));

        // Characters that Code 128 cannot encode make layout fail with a barcode message.
        auto cinese = report(QStringLiteral(
            "<band type=\"reportTitle\" name=\"T\" height=\"30\">"
            "<barcode name=\"C\" x=\"0\" y=\"0\" width=\"60\" height=\"20\" value=\"'漢字'\"/></band>"));
        QVERIFY(!cinese->prepara());
        QVERIFY2(cinese->errore().contains(QLatin1String("Codice a barre")), qPrintable(cinese->errore()));
    }

    // Seven labels in three columns, filled across and then down.
    void colonneDiEtichette() {
        auto r = report(
            QStringLiteral(
                "<band type=\"masterData\" name=\"Etichette\" height=\"30\" columns=\"3\" "
                "dataset=\"frProva.sqlStampa\">"
                "<memo name=\"E\" x=\"2\" y=\"2\" width=\"50\" height=\"10\">[\"NOME\"]</memo></band>"),
            7);
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        QList<QPointF> posizioni;
        for (const ElementoPagina& e : d->pagine[0].elementi)
            posizioni << e.oggetto.area.topLeft();
        // The 190 mm between the margins, split into three columns.
        const double colonna = 190.0 / 3;
        QCOMPARE(posizioni.size(), 7);
        // The second label sits in the second column at the 10 mm margin plus the memo's 2 mm,
        // shifted by one column width. The fourth label starts row two at 12 + 30, and the seventh
        // starts row three at 72.
        QCOMPARE(posizioni[1], QPointF(12 + colonna, 12));
        QCOMPARE(posizioni[3], QPointF(12, 42));
        QCOMPARE(posizioni[6], QPointF(12, 72));
    }

    // da 0 prints every page. Copies multiply the chosen range, so pages 2 to 3 printed twice give
    // 4 pages.
    void stampaLePagineScelte_data() {
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("copie");
        QTest::addColumn<int>("attese");
        QTest::newRow("tutte, oltre cento") << 0 << 0 << 1 << 150;
        QTest::newRow("da 1 a 120") << 1 << 120 << 1 << 120;
        QTest::newRow("da 2 a 3, due copie") << 2 << 3 << 2 << 4;
    }
    void stampaLePagineScelte() {
        QFETCH(int, da);
        QFETCH(int, a);
        QFETCH(int, copie);
        QFETCH(int, attese);
        // A 250 mm band fits one row per page, so 150 rows make 150 pages.
        auto r = report(
            QStringLiteral(
                "<band type=\"masterData\" name=\"Pagine\" height=\"250\" dataset=\"frProva.sqlStampa\">"
                "<memo name=\"N\" x=\"0\" y=\"0\" width=\"50\" height=\"10\">[\"NOME\"]</memo></band>"),
            150);
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY2(d, qPrintable(r->errore()));
        QCOMPARE(d->pagine.size(), 150);
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = QDir(m_cartella.path()).filePath(QStringLiteral("stampa.pdf"));
        stampante.setOutputFileName(pdf);
        if (da > 0) {
            stampante.setPrintRange(QPrinter::PageRange);
            stampante.setFromTo(da, a);
        }
        stampante.setCopyCount(copie);
        QString errore;
        QVERIFY2(UscitaReport::stampa(*d, stampante, errore), qPrintable(errore));
        QCOMPARE(paginePdf(pdf), attese);
        // With two copies of pages 2 and 3, the row printed on page 3 appears twice.
        if (da == 2)
            QCOMPARE(testoPdf(pdf).count(QLatin1String("Riga 3")), 2);
    }

    void stampanteSconosciuta() {
        auto r = report(QStringLiteral("<band type=\"reportTitle\" name=\"T\" height=\"30\"/>"));
        const std::optional<DocumentoReport> d = r->prepara();
        QVERIFY(d);
        QString errore;
        // Printing to a printer name that does not exist fails, with a message naming that
        // printer.
        QVERIFY(!UscitaReport::stampaSu(*d, QStringLiteral("Moduli Ufficio"), errore));
        QCOMPARE(errore, QStringLiteral("Stampante non trovata: Moduli Ufficio"));
    }

    // Reading, writing, reading and writing again must yield the same bytes. The parsed values
    // must keep alignment, frame sides and parameters.
    void formatoRiscrittoUguale() {
        const QString xml = pagina(QStringLiteral(
            "<band type=\"pageHeader\" name=\"BandIntesta\" height=\"20\">"
            "<memo name=\"Dati\" x=\"1.5\" y=\"0\" width=\"100\" height=\"15\" font=\"DejaVu Sans\" "
            "size=\"9\" bold=\"true\" "
            "align=\"center\" valign=\"middle\" frame=\"left bottom\" frameWidth=\"0.5\" "
            "fill=\"#eeeeee\">[Sede]</memo>"
            "<picture name=\"logo\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" keepAspect=\"false\"/>"
            "<checkbox name=\"C\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" value=\"1 = 1\"/></band>"
            "<band type=\"masterData\" name=\"D\" height=\"5\" dataset=\"a.b\" columns=\"2\" "
            "columnWidth=\"90\"/>"
            "<band type=\"detailData\" name=\"E\" height=\"5\" dataset=\"a.c\"><param "
            "name=\"X\">b.\"Y\"</param></band>"));
        ModelloReport primo;
        QString errore;
        QVERIFY2(FormatoModello::leggi(xml.toUtf8(), primo, errore), qPrintable(errore));
        const QByteArray scritto = FormatoModello::scrivi(primo);
        ModelloReport secondo;
        QVERIFY2(FormatoModello::leggi(scritto, secondo, errore), qPrintable(errore));
        QCOMPARE(FormatoModello::scrivi(secondo), scritto);
        // Center and middle map to the horizontal and vertical centre flags, and "left bottom"
        // maps to two side flags.
        QCOMPARE(secondo.bande[0].oggetti[0].allineamento, Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(secondo.bande[0].oggetti[0].bordi, OggettoModello::Sinistra | OggettoModello::Sotto);
        QCOMPARE(secondo.bande[2].parametri.value(0).second, QStringLiteral("b.\"Y\""));
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TstReportMotore)
#include "tst_report_motore.moc"

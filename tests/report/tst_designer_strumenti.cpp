// The designer's tools: several objects chosen, lined up and spaced; copy,
// paste, duplicate; an object moved to another band; zoom with the rulers;
// colours, fill and the shrinking text; the preview on the real database.
#include "AllineamentoOggetti.h"
#include "AreaModello.h"
#include "DatabaseDiProva.h"
#include "DatiAnteprima.h"
#include "DisegnatorePagina.h"
#include "EseguiDialogo.h"
#include "FormatoModello.h"
#include "Fotografia.h"
#include "ModelliProva.h"
#include "PannelloProprieta.h"
#include "Report.h"
#include "RisponditoreProva.h"
#include "TDataMod.h"
#include "TfrAnteprima.h"
#include "TfrDesigner.h"
#include "TfrTipoStampaNuoviDonatori.h"
#include "VariabiliSessione.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QToolButton>
#include <QtTest>

using namespace ModelliProva;
using R = AllineamentoOggetti::Riferimento;

namespace {

// Returns the first visible preview among the top-level windows, or nullptr; the tests use it to
// reach the window that anteprima() has just opened, and a hidden window does not count.
TfrAnteprima* anteprimaAperta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TfrAnteprima*>(w); a && a->isVisible())
            return a;
    return nullptr;
}

// Closes previews until none is visible. Each close() must hide its window, or anteprimaAperta
// would keep returning it and the loop would never end.
void chiudiAnteprime() {
    while (TfrAnteprima* a = anteprimaAperta())
        a->close();
}

// Gathers, page after page, the text of every placed element named oggetto. For a data-band
// column, the size of the list is the number of rows printed.
QStringList testiDi(const DocumentoReport& d, const QString& oggetto) {
    QStringList t;
    for (const PaginaReport& p : d.pagine)
        for (const ElementoPagina& e : p.elementi)
            if (e.oggetto.nome == oggetto)
                t << e.oggetto.testo;
    return t;
}

} // namespace

// Every test works on the one template written in initTestCase, against a test database. Its data
// module and the session variables are made current for the whole run.
class TstDesignerStrumenti : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;
    // Path of the .lrx file that scrivi writes into m_cartella; designer() opens it again for each
    // test.
    QString m_modello;
    // Its dataMod() is installed as current in initTestCase. It is cleared again in
    // cleanupTestCase before the reset, so the current pointer never outlives the database.
    std::unique_ptr<DatabaseDiProva> m_db;
    // Installed as the FornitoreVariabili provider for the whole run.
    VariabiliSessione m_variabili;

    // Three memos in the data band, a fourth in the title band.
    std::unique_ptr<TfrDesigner> designer() {
        // The tests index bande[0] (T1) and bande[1] (A1, B1, C1 at indices 0, 1, 2) directly. A
        // template that fails to open therefore stops the run with qFatal rather than letting them
        // read out of range.
        auto d = std::make_unique<TfrDesigner>();
        if (!d->apri(m_modello))
            qFatal("Modello di prova non aperto");
        d->show();
        return d;
    }

private slots:
    // The template is parsed once with FormatoModello::leggi only so that malformed XML fails here
    // with the parser's message; the parsed copy is not used afterwards.
    void initTestCase() {
        // Band 0 is the report title with T1. Band 1 is the master data band on frProva.sqlStampa,
        // with A1 at (10,1,20,5), B1 at (40,3,10,4) and C1 at (100,2,30,6); the expected
        // rectangles below are worked from these numbers.
        m_modello = scrivi(
            m_cartella, "strumenti",
            pagina("<band type=\"reportTitle\" name=\"Titolo\" height=\"20\">"
                   "<memo name=\"T1\" x=\"5\" y=\"2\" width=\"30\" height=\"6\">Titolo</memo></band>"
                   "<band type=\"masterData\" name=\"Righe\" height=\"10\" dataset=\"frProva.sqlStampa\">"
                   "<memo name=\"A1\" x=\"10\" y=\"1\" width=\"20\" height=\"5\">a</memo>"
                   "<memo name=\"B1\" x=\"40\" y=\"3\" width=\"10\" height=\"4\">b</memo>"
                   "<memo name=\"C1\" x=\"100\" y=\"2\" width=\"30\" height=\"6\">c</memo>"
                   "</band>"));
        QFile file(m_modello);
        QVERIFY(file.open(QIODevice::ReadOnly));
        ModelloReport prova;
        QString errore;
        QVERIFY2(FormatoModello::leggi(file.readAll(), prova, errore), qPrintable(errore));
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        TDataMod::impostaCorrente(&m_db->dataMod());
        FornitoreVariabili::imposta(&m_variabili);
    }
    void cleanupTestCase() {
        // The current data module is cleared before the database that owns it is destroyed.
        TDataMod::impostaCorrente(nullptr);
        m_db.reset();
    }
    // Closing every preview after each test keeps anteprimaAperta, in the next test, from finding
    // a window left over from before.
    void cleanup() { chiudiAnteprime(); }

    // B1 (40,3,10,4) is moved against A1 (10,1,20,5) and keeps its size. Left gives 10; right
    // gives 30−10 = 20; horizontal centre gives 20−10/2 = 15; top gives 1; bottom gives 6−4 = 2;
    // vertical centre gives 3.5−4/2 = 1.5.
    void allinea_data() {
        QTest::addColumn<int>("come");
        QTest::addColumn<QRectF>("secondo");
        QTest::newRow("sinistra") << int(R::Sinistra) << QRectF(10, 3, 10, 4);
        QTest::newRow("destra") << int(R::Destra) << QRectF(20, 3, 10, 4);
        QTest::newRow("centro") << int(R::CentroOrizzontale) << QRectF(15, 3, 10, 4);
        QTest::newRow("sopra") << int(R::Sopra) << QRectF(40, 1, 10, 4);
        QTest::newRow("sotto") << int(R::Sotto) << QRectF(40, 2, 10, 4);
        QTest::newRow("centro verticale") << int(R::CentroVerticale) << QRectF(40, 1.5, 10, 4);
    }
    // On the first chosen, as one undo step.
    void allinea() {
        QFETCH(int, come);
        QFETCH(QRectF, secondo);
        RisponditoreProva risposte;
        auto d = designer();
        // A1 is listed first, so it is the reference and only B1 moves.
        d->area()->selezionaOggetti({{1, 0}, {1, 1}});
        d->allinea(R(come));
        QCOMPARE(d->modello().bande[1].oggetti[1].area, secondo);
        QCOMPARE(d->modello().bande[1].oggetti[0].area, QRectF(10, 1, 20, 5));
        QCOMPARE(d->area()->selezionati().size(), 2);
        // A single annulla puts B1 back at (40,3), which shows the alignment was one undo step.
        d->annulla();
        QCOMPARE(d->modello().bande[1].oggetti[1].area, QRectF(40, 3, 10, 4));
        // Only the left case redoes the alignment undone above and photographs the result.
        if (come == int(R::Sinistra)) {
            d->allinea(R(come));
            fotografa(d.get(), "designer-allineati");
        }
    }

    void distribuisci() {
        // The list is out of x order. The outer objects, index 1 at x 10 and index 0 ending at
        // 130, are expected to stay, and only the middle one, index 2, moves.
        QList<QRectF> aree{{100, 0, 30, 6}, {10, 0, 20, 5}, {40, 0, 10, 4}};
        AllineamentoOggetti::Distribuisci(aree, Qt::Horizontal);
        // From 10 to 130, 60 mm of objects: gaps of 30 mm.
        QCOMPARE(aree[1].left(), 10.0);
        QCOMPARE(aree[2].left(), 60.0);
        QCOMPARE(aree[0].left(), 100.0);
        // With only two objects there is no middle one, so nothing moves.
        QList<QRectF> due{{0, 0, 5, 5}, {50, 0, 5, 5}};
        AllineamentoOggetti::Distribuisci(due, Qt::Horizontal);
        QCOMPARE(due[1].left(), 50.0);
    }

    void copiaIncollaDuplica() {
        RisponditoreProva risposte;
        auto d = designer();
        // A1 and C1 are copied; seleziona(0, -1) then makes band 0 the place the paste lands.
        d->area()->selezionaOggetti({{1, 0}, {1, 2}});
        d->copia();
        d->seleziona(0, -1);
        d->incolla();
        const BandaModello& titolo = d->modello().bande[0];
        QCOMPARE(titolo.oggetti.size(), 3);
        // The pasted copies take new names, A2 and C2, because A1 and C1 still exist.
        QCOMPARE(titolo.oggetti[1].nome, QString("A2"));
        QCOMPARE(titolo.oggetti[2].nome, QString("C2"));
        QCOMPARE(titolo.oggetti[1].area, QRectF(10, 1, 20, 5)); // another band: same place
        QCOMPARE(d->area()->selezionati(), (QList<QPair<int, int>>{{0, 1}, {0, 2}}));
        d->seleziona(1, 1);
        d->duplica();
        // Duplicating in the same band shifts the copy by 2 mm on both axes: B1 at (40,3) gives B2
        // at (42,5).
        QCOMPARE(d->modello().bande[1].oggetti.last().nome, QString("B2"));
        QCOMPARE(d->modello().bande[1].oggetti.last().area, QRectF(42, 5, 10, 4)); // same band: offset
        d->seleziona(1, -1);
        d->incolla(); // the clipboard still holds A1 and C1
        // A2 and C2 are already taken in band 0, so the second paste of A1 and C1 yields A3 and
        // C3. Names are unique across the whole template, not per band.
        QCOMPARE(d->modello().bande[1].oggetti.last().nome, QString("C3"));
        // risposte recorded no request during copy, paste and duplicate.
        QVERIFY(risposte.richieste().isEmpty());
    }

    void spostaInBanda() {
        auto d = designer();
        d->area()->selezionaOggetti({{1, 2}});
        // C1 keeps its coordinates in the title band, which at 20 mm is tall enough for them.
        d->spostaInBanda(0);
        QCOMPARE(d->modello().bande[1].oggetti.size(), 2);
        QCOMPARE(d->modello().bande[0].oggetti.last().nome, QString("C1"));
        QCOMPARE(d->modello().bande[0].oggetti.last().area, QRectF(100, 2, 30, 6));
        // Into a band lower than the object: kept inside it.
        d->modello().bande[0].oggetti.last().area.moveTop(15);
        d->area()->selezionaOggetti({{0, 1}});
        d->spostaInBanda(1);
        QCOMPARE(d->modello().bande[1].oggetti.last().area.top(), 4.0);
        // Undo reverts only the last move, so band 0 is back to T1 and C1.
        d->annulla();
        QCOMPARE(d->modello().bande[0].oggetti.size(), 2);
    }

    void zoom() {
        auto d = designer();
        // The window is resized and events are processed so the viewport has its final width
        // before adattaLarghezza measures it.
        d->resize(1200, 800);
        QApplication::processEvents();
        d->area()->impostaZoom(2);
        QCOMPARE(d->area()->transform().m11(), 2.0);
        // A zoom of 10 is held to the maximum of 4.
        d->area()->impostaZoom(10);
        QCOMPARE(d->area()->zoom(), 4.0);
        d->area()->adattaLarghezza();
        // The usable page width in pixels at the chosen zoom must fit the viewport, yet fill more
        // than 90% of it.
        const double larghezza = d->modello().larghezzaUtile() * AreaModello::kPixelPerMm * d->area()->zoom();
        QVERIFY(larghezza <= d->area()->viewport()->width() &&
                larghezza > d->area()->viewport()->width() * 0.9);
    }

    void coloriERiduci() {
        RisponditoreProva risposte;
        auto d = designer();
        d->seleziona(1, 0);
        PannelloProprieta* p = d->pannello();
        // Replaces the colour dialog. A request titled Sfondo gets #ffeecc; any other request, the
        // text colour here, gets #003366.
        p->scegliColore = [](const QColor&, const QString& titolo) {
            return titolo == "Sfondo" ? QColor("#ffeecc") : QColor("#003366");
        };
        p->btColore->click();
        p->btSfondo->click();
        p->chkRiduci->setChecked(true);
        OggettoModello o = d->modello().bande[1].oggetti[0];
        QCOMPARE(o.colore, QColor("#003366"));
        QCOMPARE(o.sfondo, QColor("#ffeecc"));
        QVERIFY(o.riduci);
        // Choosing a background leaves the object opaque.
        QVERIFY(!p->chkTrasparente->isChecked());
        // Kept in the file.
        ModelloReport riletto;
        QString errore;
        // The model is written out and read back to check that sfondo and riduci survive the file
        // format.
        QVERIFY2(FormatoModello::leggi(FormatoModello::scrivi(d->modello()), riletto, errore),
                 qPrintable(errore));
        QCOMPARE(riletto.bande[1].oggetti[0].sfondo, QColor("#ffeecc"));
        QVERIFY(riletto.bande[1].oggetti[0].riduci);
        // Ticking Trasparente clears the background to an invalid colour.
        p->chkTrasparente->setChecked(true);
        QVERIFY(!d->modello().bande[1].oggetti[0].sfondo.isValid());
    }

    // A one-line text too long for its object is drawn smaller when it may shrink.
    void testoRidotto() {
        QImage pagina(800, 100, QImage::Format_RGB32);
        pagina.setDotsPerMeterX(3780); // 96 dpi
        pagina.setDotsPerMeterY(3780);
        // Draws the same too-long one-line text in a 30×8 mm object, with or without riduci. It
        // returns the last column holding a dark pixel; x runs upward, so the rightmost column
        // wins.
        const auto largo = [&pagina](bool riduci) {
            pagina.fill(Qt::white);
            OggettoModello o;
            o.testo = "Bevilacqua Dell'Anguillara Ciò";
            o.area = QRectF(0, 0, 30, 8);
            o.aCapo = false;
            o.riduci = riduci;
            PaginaReport p;
            p.elementi << ElementoPagina{o, {}, {}};
            QPainter painter(&pagina);
            DisegnatorePagina::disegna(painter, p);
            painter.end();
            // The rightmost dark pixel: a cut text runs to the object's edge.
            int destra = 0;
            for (int x = 0; x < pagina.width(); ++x)
                for (int y = 0; y < pagina.height(); ++y)
                    if (qGray(pagina.pixel(x, y)) < 128)
                        destra = x;
            return destra;
        };
        // 30 mm at 96 dpi is 30/25.4×96 = 113.4, rounded to 113. A text ending at x ≥ 110, within
        // 3 pixels of that, counts as reaching the edge.
        const int bordo = qRound(30 / 25.4 * 96);
        QVERIFY(largo(false) >= bordo - 3);
        // With riduci the text is set smaller and must end before x 110.
        QVERIFY2(largo(true) < bordo - 3, qPrintable(QString::number(largo(true))));
    }

    // Without the list dialog open: the list's own statement, 200 rows at most.
    void anteprimaSulDatabase() {
        // Adds 250 donors, cards 1 to 250, all registered on 1 March. The year is taken from
        // today, so the dialog dates set below, in the same year, can include or exclude them.
        const int anno = QDate::currentDate().year();
        QVERIFY(
            m_db->esegui(QString("EXECUTE BLOCK AS DECLARE I INT = 1; BEGIN WHILE (I <= 250) DO BEGIN "
                                 "INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME, DISCRIZIONE) VALUES "
                                 "(:I, 'Iscritto ' || :I, 'N', '%1-03-01'); I = I + 1; END END")
                             .arg(anno)));
        RisponditoreProva risposte;
        TfrDesigner d;
        // The shipped ElencoNuoviDonatori template is previewed from the designer.
        QVERIFY(d.apri(Report::percorsoModello("ElencoNuoviDonatori")));
        d.anteprima();
        TfrAnteprima* a = anteprimaAperta();
        QVERIFY2(a, qPrintable(risposte.testi().join('\n')));
        QString campo;
        // The data-band memo whose text names SCOGNOME prints once per donor row, so its count is
        // the number of rows.
        for (const BandaModello& b : d.modello().bande)
            if (b.tipo == BandaModello::Tipo::Dati)
                for (const OggettoModello& o : b.oggetti)
                    if (o.testo.contains("SCOGNOME"))
                        campo = o.nome;
        QVERIFY(!campo.isEmpty());
        // With no dialog open, the preview runs the list's own statement and stops at 200 of the
        // 250 rows.
        QCOMPARE(testiDi(a->documento(), campo).size(), 200);
        chiudiAnteprime();

        // With the dialog open, its filters on screen: March only.
        TfrTipoStampaNuoviDonatori dialogo;
        dialogo.show();
        // Starting from 1 April, every inserted donor, registered on 1 March, is left out.
        dialogo.dtDal->setDate(QDate(anno, 4, 1));
        d.anteprima();
        a = anteprimaAperta();
        QVERIFY(a);
        QCOMPARE(testiDi(a->documento(), campo).size(), 0);
        dialogo.dtDal->setDate(QDate(anno, 3, 1));
        chiudiAnteprime();
        d.anteprima();
        // Back to 1 March, with the open dialog's filters in use, all 250 rows appear, without the
        // 200-row cap.
        QCOMPARE(testiDi(anteprimaAperta()->documento(), campo).size(), 250);
    }

    // The donor screen's forms and card: the donor the screen shows, the
    // first donor when it is not open; never "data not available".
    void anteprimaDelDonatore_data() {
        // mostrato 0 stands for the donor screen being closed; 9007 is the card the screen shows.
        QTest::addColumn<QString>("modello");
        QTest::addColumn<int>("mostrato");
        QTest::addColumn<QString>("cognome");
        QTest::newRow("Permesso, schermata chiusa") << "Permesso" << 0 << QString();
        QTest::newRow("Permesso, donatore mostrato") << "Permesso" << 9007 << "MOSTRATO";
        QTest::newRow("Scheda, donatore mostrato") << "SchedaDonatore" << 9007 << "MOSTRATO";
        QTest::newRow("Scheda, schermata chiusa") << "SchedaDonatore" << 0 << QString();
    }
    void anteprimaDelDonatore() {
        QFETCH(QString, modello);
        QFETCH(int, mostrato);
        QFETCH(QString, cognome);
        // UPDATE OR INSERT ... MATCHING (ITESSERA) keeps each data row from adding a duplicate
        // donor.
        QVERIFY(m_db->esegui("UPDATE OR INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME, IDSTATO) VALUES "
                             "(9007, 'MOSTRATO', 'ANNA', 'A') MATCHING (ITESSERA)"));
        QVERIFY(m_db->esegui("UPDATE OR INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME, IDSTATO) VALUES "
                             "(9001, 'PRIMODONATORE', 'LUCA', 'A') MATCHING (ITESSERA)"));
        // Without a screen: the donor with the lowest card, not the one shown elsewhere.
        if (cognome.isEmpty()) {
            // With the screen closed, the expected surname is that of the donor with the lowest
            // card. It must not be MOSTRATO, or the check could pass on the wrong donor.
            cognome = m_db->valore("SELECT FIRST 1 SCOGNOME FROM TB_DONATORI ORDER BY ITESSERA").toString();
            QVERIFY(!cognome.isEmpty() && cognome != "MOSTRATO");
        }
        // The lambda answers the shown card. The scope guard puts back an empty function on every
        // exit, a failed check included, so later rows and tests start without it.
        DatiAnteprima::ImpostaDonatoreMostrato([mostrato] { return mostrato; });
        const auto ripristina = qScopeGuard([] { DatiAnteprima::ImpostaDonatoreMostrato({}); });
        RisponditoreProva risposte;
        TfrDesigner d;
        QVERIFY(d.apri(Report::percorsoModello(modello)));
        d.anteprima();
        TfrAnteprima* a = anteprimaAperta();
        QVERIFY2(a, qPrintable(risposte.testi().join('\n')));
        QString stampato;
        // The texts of every element on every page are joined, so the surname may appear in any
        // object.
        for (const PaginaReport& p : a->documento().pagine)
            for (const ElementoPagina& e : p.elementi)
                stampato += e.oggetto.testo + '\n';
        QVERIFY2(stampato.contains(cognome), qPrintable(stampato));
        // risposte recorded no request while the preview was prepared.
        QVERIFY(risposte.richieste().isEmpty());
        chiudiAnteprime();
    }
};

QTEST_MAIN(TstDesignerStrumenti)
#include "tst_designer_strumenti.moc"

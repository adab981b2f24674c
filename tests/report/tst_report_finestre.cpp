// The report windows: preview, print dialog through the dialog door,
// faults shown with the caption "Errore", and the template designer.
#include "AreaModello.h"
#include "CatalogoDati.h"
#include "EseguiDialogo.h"
#include "EseguiReport.h"
#include "FormatoModello.h"
#include "Fotografia.h"
#include "ModelliProva.h"
#include "PannelloProprieta.h"
#include "Report.h"
#include "RisponditoreProva.h"
#include "TfrAnteprima.h"
#include "TfrDesigner.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

using namespace ModelliProva;

namespace {

// Finds a preview window left open by EseguiReport by scanning the top-level widgets and returning
// the first visible TfrAnteprima, or null when none is visible. Hidden previews are skipped, so a
// window that was closed but not yet deleted does not count. This is why cleanup can loop on this
// function until it returns null.
TfrAnteprima* anteprimaAperta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TfrAnteprima*>(w); a && a->isVisible())
            return a;
    return nullptr;
}

// Bands shared by the window tests: a 25 mm page header printing [Sede], a 6 mm data band over
// frProva.sqlStampa printing NOME above a bottom frame, and an 8 mm footer with "Pagina [PAGE] di
// [PAGES]". With the 120 rows the tests register, the preview and print tests expect three pages.
const QString kBande = QStringLiteral(
    "<band type=\"pageHeader\" name=\"BandIntesta\" height=\"25\">"
    "<memo name=\"Dati\" x=\"0\" y=\"0\" width=\"120\" height=\"20\" size=\"12\" "
    "bold=\"true\">[Sede]</memo></band>"
    "<band type=\"masterData\" name=\"Righe\" height=\"6\" dataset=\"frProva.sqlStampa\">"
    "<memo name=\"Nome\" x=\"0\" y=\"0\" width=\"60\" height=\"6\" frame=\"bottom\">[\"NOME\"]</memo></band>"
    "<band type=\"pageFooter\" name=\"Piede\" height=\"8\">"
    "<memo name=\"Pagina\" x=\"130\" y=\"0\" width=\"60\" height=\"6\" align=\"right\">Pagina [PAGE] di "
    "[PAGES]</memo></band>");

} // namespace

// Each test creates a RisponditoreProva, and most end by checking that its richieste() is empty,
// meaning no message was raised. Modal dialogs reach the lambda set with ImpostaEsecutoreDialoghi,
// which plays the user.
class TstReportFinestre : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;
    // Registered by address with FornitoreVariabili in initTestCase, so it has to live as long as
    // the test object, which it does as a member.
    VariabiliProva m_variabili;
    // Path of the "Elenco" template, written once and read by most tests. The test that saves over
    // a template copies this file first, so it stays as written.
    QString m_modello;

private slots:
    // Runs once before all tests. The variables are registered before any report evaluates [Sede].
    // The template is written into the temporary folder with the title "Elenco di prova", which
    // the preview's title repeats.
    void initTestCase() {
        FornitoreVariabili::imposta(&m_variabili);
        m_modello =
            scrivi(m_cartella, QStringLiteral("Elenco"), pagina(kBande, QStringLiteral("Elenco di prova")));
    }
    // Runs after each test, failed ones included. Resetting the dialog door drops lambdas that
    // captured the finished test's locals by reference, so a later dialog cannot call into a dead
    // frame.
    void cleanup() {
        ImpostaEsecutoreDialoghi({});
        // Closes previews one at a time. Each close hides its window, so anteprimaAperta moves on
        // to the next one until none is shown.
        while (TfrAnteprima* a = anteprimaAperta())
            a->close();
        // Delivers pending deferred deletions now, so objects scheduled with deleteLater are gone
        // before the next test looks for windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Preview of 120 rows: the window title carries the template's title, and the document has
    // three pages.
    void anteprimaConTitolo() {
        RisponditoreProva risposte;
        Report r;
        r.carica(m_modello);
        r.registraDati(QStringLiteral("frProva.sqlStampa"), righe(120));
        QVERIFY(EseguiReport(r, ModoStampa::Anteprima));
        TfrAnteprima* a = anteprimaAperta();
        QVERIFY(a);
        QCOMPARE(a->windowTitle(), QStringLiteral("Anteprima - Elenco di prova"));
        QCOMPARE(a->documento().pagine.size(), 3);
        // vaiAPagina takes a zero-based index while the label counts from one, so index 2 shows
        // "Pagina 3 di 3".
        a->vaiAPagina(2);
        QCOMPARE(a->findChild<QLabel*>(QStringLiteral("lbPagina"))->text(), QStringLiteral("Pagina 3 di 3"));
        fotografa(a, QStringLiteral("anteprima"));
        // The preview opened without asking the user anything.
        QVERIFY(risposte.richieste().isEmpty());
    }

    void anteprimaVaiAPaginaEAdatta() {
        RisponditoreProva risposte;
        Report r;
        r.carica(m_modello);
        r.registraDati(QStringLiteral("frProva.sqlStampa"), righe(120));
        QVERIFY(EseguiReport(r, ModoStampa::Anteprima));
        TfrAnteprima* a = anteprimaAperta();
        QVERIFY(a);
        // A fixed window size gives the fit-to-width and whole-page zooms a known viewport.
        a->resize(900, 700);
        auto* vaiA = a->findChild<QSpinBox*>(QStringLiteral("spPagina"));
        QVERIFY(vaiA);
        // The spin box is one-based and bounded by the page count. Setting it to 3 moves to index
        // 2, and vaiAPagina(0) shows 1 in it.
        QCOMPARE(vaiA->maximum(), 3);
        vaiA->setValue(3);
        QCOMPARE(a->paginaCorrente(), 2);
        a->vaiAPagina(0);
        QCOMPARE(vaiA->value(), 1);

        const auto* area = a->findChild<QScrollArea*>();
        // Converts the page width from millimetres to screen pixels at 96 per inch. A 210 mm page,
        // for example, gives 210 × 96 / 25.4 ≈ 793.7 px at zoom 1.
        const double larghezzaPagina = a->documento().pagina.width() * 96 / 25.4;
        a->findChild<QAction*>(QStringLiteral("actLarghezza"))->trigger();
        // Fit to width leaves 8 px of the viewport unused. The 1 px tolerance absorbs rounding in
        // the zoom.
        QVERIFY(qAbs(a->zoom() * larghezzaPagina - (area->viewport()->width() - 8)) < 1);
        a->findChild<QAction*>(QStringLiteral("actPaginaIntera"))->trigger();
        const double altezzaPagina = a->documento().pagina.height() * 96 / 25.4;
        // The whole-page zoom must make the page fit both in height and in width.
        QVERIFY(a->zoom() * altezzaPagina <= area->viewport()->height());
        QVERIFY(a->zoom() * larghezzaPagina <= area->viewport()->width());
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Checks the starting folder and the proposed name of the PDF save dialog. The door records
    // the folder of every file dialog and rejects those not titled "Salva in PDF". For the save
    // dialog it also records the proposed file name, selects the temporary path and accepts.
    void salvaPdfParteDallaSuaCartella() {
        RisponditoreProva risposte;
        QStringList cartelle;
        QStringList nomi;
        const QString pdf = QDir(m_cartella.path()).filePath(QStringLiteral("salvato.pdf"));
        ImpostaEsecutoreDialoghi([&](QDialog& d) {
            auto* f = qobject_cast<QFileDialog*>(&d);
            if (!f)
                return int(QDialog::Rejected);
            cartelle << f->directory().absolutePath();
            if (f->windowTitle() != QLatin1String("Salva in PDF"))
                return int(QDialog::Rejected);
            nomi << QFileInfo(f->selectedFiles().value(0)).fileName();
            f->selectFile(pdf);
            return int(QDialog::Accepted);
        });
        // The designer's dialogs visit the templates' folder first.
        TfrDesigner designer;
        // The designer's open dialog passes through the door and is rejected, recording
        // cartelle[0]. The two saves that follow add cartelle[1] and cartelle[2].
        designer.findChild<QAction*>(QStringLiteral("actApri"))->trigger();
        DocumentoReport documento;
        documento.titolo = QStringLiteral("Soci 2024/2025");
        documento.pagina = QSizeF(210, 297);
        // One empty page is enough to write a PDF.
        documento.pagine << PaginaReport{};
        QVERIFY(SalvaPdfConDialogo(documento, nullptr));
        QVERIFY(QFile::exists(pdf));
        // The second save records where it starts, after the first one wrote into the temporary
        // folder.
        QVERIFY(SalvaPdfConDialogo(documento, nullptr));
        QCOMPARE(cartelle.size(), 3);
        // The title names the file, slash and all.
        QCOMPARE(nomi.first(), QStringLiteral("Soci 2024-2025.pdf"));
        const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The first save does not start in the designer's folder. It starts in the user's
        // documents folder, or in the home folder when that folder does not exist.
        QCOMPARE(cartelle[1], QDir(documenti).exists() ? documenti : QDir::homePath());
        // Then where the last PDF went.
        QCOMPARE(cartelle[2], QFileInfo(m_cartella.path()).absoluteFilePath());
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Three faults are tested. A missing template, in preview and in print, must be named with the
    // .lrx extension added. A template whose dataset was never registered must name
    // frProva.sqlStampa.
    void erroriConDidascaliaErrore_data() {
        QTest::addColumn<bool>("anteprima");
        QTest::addColumn<QString>("modello");
        QTest::addColumn<QString>("testo");
        QTest::newRow("anteprima, modello mancante")
            << true << QStringLiteral("Manca") << QStringLiteral("Manca.lrx");
        QTest::newRow("stampa, modello mancante")
            << false << QStringLiteral("Manca") << QStringLiteral("Manca.lrx");
        QTest::newRow("anteprima, dati mancanti")
            << true << QString() << QStringLiteral("frProva.sqlStampa");
    }
    // A failing report must show exactly one message, titled "Errore" with the error icon, and
    // must open neither a dialog nor a preview. The door only raises a flag if any dialog reaches
    // it.
    void erroriConDidascaliaErrore() {
        QFETCH(bool, anteprima);
        QFETCH(QString, modello);
        QFETCH(QString, testo);
        RisponditoreProva risposte;
        bool dialogo = false;
        ImpostaEsecutoreDialoghi([&](QDialog&) {
            dialogo = true;
            return int(QDialog::Rejected);
        });
        Report r;
        // An empty name means the real template, loaded without its rows. Any other name resolves
        // inside the temporary folder, where no such file exists.
        r.carica(modello.isEmpty() ? m_modello : QDir(m_cartella.path()).filePath(modello));
        QVERIFY(!EseguiReport(r, anteprima ? ModoStampa::Anteprima : ModoStampa::Stampante));
        QCOMPARE(risposte.richieste().size(), 1);
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Errore"));
        QCOMPARE(risposte.richieste().first().icona, Icona::Errore);
        // On failure, the message text actually shown is printed.
        QVERIFY2(risposte.richieste().first().testo.contains(testo),
                 qPrintable(risposte.richieste().first().testo));
        QVERIFY(!dialogo);
        QVERIFY(!anteprimaAperta());
    }

    // The expected page count of the PDF: 2 for the confirmed range 2 to 3, and -1 from paginePdf
    // when cancelling leaves no file.
    void stampaConIlDialogo_data() {
        QTest::addColumn<bool>("conferma");
        QTest::addColumn<int>("pagine");
        QTest::newRow("OK, pagine 2-3") << true << 2;
        QTest::newRow("Annulla") << false << -1;
    }
    // The door plays the user in the print dialog. It reads the highest page offered, sends the
    // printer to a PDF file, chooses pages 2 to 3, then confirms or cancels as the row says.
    void stampaConIlDialogo() {
        QFETCH(bool, conferma);
        QFETCH(int, pagine);
        RisponditoreProva risposte;
        const QString pdf = QDir(m_cartella.path()).filePath(QStringLiteral("dialogo.pdf"));
        // Removed first, so a file left by an earlier row cannot satisfy the count.
        QFile::remove(pdf);
        int massimo = 0;
        ImpostaEsecutoreDialoghi([&](QDialog& d) {
            auto* dialogo = qobject_cast<QPrintDialog*>(&d);
            if (!dialogo)
                return int(QDialog::Rejected);
            massimo = dialogo->maxPage();
            QPrinter* p = dialogo->printer();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            p->setPrintRange(QPrinter::PageRange);
            p->setFromTo(2, 3);
            return int(conferma ? QDialog::Accepted : QDialog::Rejected);
        });
        Report r;
        r.carica(m_modello);
        r.registraDati(QStringLiteral("frProva.sqlStampa"), righe(120));
        // EseguiReport reports success only when the dialog was confirmed.
        QCOMPARE(EseguiReport(r, ModoStampa::Stampante), conferma);
        // The dialog offers as many pages as the laid-out document has: three for 120 rows.
        QCOMPARE(massimo, 3);
        QCOMPARE(paginePdf(pdf), pagine);
        QVERIFY(risposte.richieste().isEmpty());
        QVERIFY(!anteprimaAperta());
    }

    void designerModificaESalva() {
        RisponditoreProva risposte;
        TfrDesigner designer;
        QVERIFY(designer.apri(m_modello));
        designer.show();
        QCOMPARE(designer.windowTitle(), QStringLiteral("Modelli di stampa - Elenco.lrx"));

        // A new memo in the heading band, placed by typed millimetres.
        designer.seleziona(0, -1);
        // seleziona(0, -1) chose band 0, the page header, with no object selected, so the new memo
        // goes into that band and becomes the selection.
        designer.aggiungiOggetto(OggettoModello::Tipo::Memo);
        PannelloProprieta* p = designer.pannello();
        p->edNome->setText(QStringLiteral("Titolo"));
        // setText does not emit textEdited, which Qt reserves for user edits. The test emits it
        // itself so the panel applies the new name.
        emit p->edNome->textEdited(p->edNome->text());
        // The height is not set, so the expected area keeps the new memo's 6 mm.
        p->spX->setValue(125.5);
        p->spY->setValue(0);
        p->spLarghezza->setValue(60);
        p->edTesto->setPlainText(QStringLiteral("ELENCO"));
        // Finding the memo under its new name shows that the rename reached the template.
        const OggettoModello* titolo = designer.modello().oggetto(QStringLiteral("Titolo"));
        QVERIFY(titolo);
        QCOMPARE(titolo->area, QRectF(125.5, 0, 60, 6));
        QCOMPARE(titolo->testo, QStringLiteral("ELENCO"));
        QVERIFY(designer.modificato());

        // Dragged 10 mm right and 2 mm down with the mouse.
        AreaModello* area = designer.area();
        // The new memo is still the selected item. The loop keeps the last selected item the scene
        // lists.
        QGraphicsItem* item = nullptr;
        for (QGraphicsItem* i : area->scene()->items())
            if (i->isSelected())
                item = i;
        QVERIFY(item);
        // The press lands 10 units inside the item's origin, mapped from item to scene to viewport
        // coordinates.
        const QPoint inizio = area->mapFromScene(item->mapToScene(QPointF(10, 10)));
        // Converts 10 mm and 2 mm into whole pixels with the area's scale. The expected result is
        // 125.5 + 10 = 135.5 across and 0 + 2 = 2 down.
        const QPoint fine =
            inizio + QPoint(qRound(10 * AreaModello::kPixelPerMm), qRound(2 * AreaModello::kPixelPerMm));
        QTest::mousePress(area->viewport(), Qt::LeftButton, {}, inizio);
        // The move is built by hand so that it carries the left button as held, as in a real drag.
        QMouseEvent sposta(QEvent::MouseMove, fine, area->viewport()->mapToGlobal(fine), Qt::NoButton,
                           Qt::LeftButton, {});
        QApplication::sendEvent(area->viewport(), &sposta);
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, fine);
        QCOMPARE(designer.modello().oggetto(QStringLiteral("Titolo"))->area, QRectF(135.5, 2, 60, 6));
        // The X spin box of the panel follows the drag.
        QCOMPARE(p->spX->value(), 135.5);
        fotografa(&designer, QStringLiteral("designer"));

        const QString copia = QDir(m_cartella.path()).filePath(QStringLiteral("Copia.lrx"));
        // Saving clears the modified flag. Loading the copy into a Report shows that the moved
        // area survived the file round trip.
        QVERIFY(designer.salva(copia));
        QVERIFY(!designer.modificato());
        Report r;
        QVERIFY(r.carica(copia));
        QCOMPARE(r.modello().oggetto(QStringLiteral("Titolo"))->area, QRectF(135.5, 2, 60, 6));

        // The memo is still selected, so deleting the selection removes it.
        designer.eliminaSelezione();
        QVERIFY(!designer.modello().oggetto(QStringLiteral("Titolo")));
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Types into the property panel one key at a time; the model must follow each keystroke.
    void designerTestoDigitato() {
        RisponditoreProva risposte;
        TfrDesigner designer;
        QVERIFY(designer.apri(m_modello));
        designer.show();
        designer.seleziona(0, -1);
        designer.aggiungiOggetto(OggettoModello::Tipo::Memo);
        PannelloProprieta* p = designer.pannello();
        p->edTesto->clear();
        // Brackets, quotes, a comma and parentheses: any character lost or reordered while typing
        // would show in the comparison.
        const QString testo = QStringLiteral("Verifica [FORMATDATE('dd/MM/yyyy', TODAY)]");
        QTest::keyClicks(p->edTesto, testo);
        QCOMPARE(p->edTesto->toPlainText(), testo);
        // The selected band and object indices locate the new memo directly in the model.
        const int banda = designer.area()->bandaSelezionata();
        const int oggetto = designer.area()->oggettoSelezionato();
        QCOMPARE(designer.modello().bande[banda].oggetti[oggetto].testo, testo);

        // The name box keeps the cursor where the user types too.
        p->edNome->clear();
        QTest::keyClicks(p->edNome, QStringLiteral("Verifica"));
        QCOMPARE(designer.modello().bande[banda].oggetti[oggetto].nome, QStringLiteral("Verifica"));
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Leaves a modified template through "Nuovo" or "Apri" and answers Cancel, No or Yes. lasciato
    // says whether the designer moves on; salvato says whether the change reaches the file.
    void designerChiedePrimaDiLasciare_data() {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("lasciato");
        QTest::addColumn<bool>("salvato");
        for (const char* azione : {"actNuovo", "actApri"}) {
            const QString a = QLatin1String(azione);
            QTest::newRow(qPrintable(a + QStringLiteral(", annulla")))
                << a << int(Risposta::Cancel) << false << false;
            QTest::newRow(qPrintable(a + QStringLiteral(", non salvare")))
                << a << int(Risposta::No) << true << false;
            QTest::newRow(qPrintable(a + QStringLiteral(", salva")))
                << a << int(Risposta::Yes) << true << true;
        }
    }
    // Works on a copy so that saving does not touch the shared template.
    void designerChiedePrimaDiLasciare() {
        QFETCH(QString, azione);
        QFETCH(int, risposta);
        QFETCH(bool, lasciato);
        QFETCH(bool, salvato);
        const QString percorso = QDir(m_cartella.path()).filePath(QStringLiteral("DaLasciare.lrx"));
        QFile::remove(percorso);
        QVERIFY(QFile::copy(m_modello, percorso));
        RisponditoreProva risposte;
        // The queued answer replies to the save question. Every dialog, including the file dialog
        // of Apri, is rejected.
        risposte.accoda(static_cast<Risposta>(risposta));
        ImpostaEsecutoreDialoghi([](QDialog&) { return int(QDialog::Rejected); });
        TfrDesigner designer;
        QVERIFY(designer.apri(percorso));
        designer.seleziona(0, -1);
        designer.aggiungiOggetto(OggettoModello::Tipo::Memo);
        // Name of the memo just added, the last object of band 0. The file is searched for it at
        // the end.
        const QString nuovo = designer.modello().bande[0].oggetti.last().nome;
        QVERIFY(designer.modificato());
        designer.findChild<QAction*>(azione)->trigger();

        // Exactly one question, asking to save, is raised whatever the answer.
        QCOMPARE(risposte.richieste().size(), 1);
        QCOMPARE(risposte.richieste().first().testo, QStringLiteral("Salvare le modifiche al modello?"));
        // "Apri" whose file dialog is cancelled keeps the template, saved or not.
        const bool sostituito = lasciato && azione == QLatin1String("actNuovo");
        QCOMPARE(designer.percorso().isEmpty(), sostituito);
        // Trace of the expected flag. Cancel keeps the template modified. Nuovo with No or Yes
        // replaces it with a new, unmodified one. Apri with No keeps it modified, and Apri with
        // Yes leaves it saved and clean.
        QCOMPARE(designer.modificato(), !lasciato || (!salvato && !sostituito));
        Report r;
        // Reading the file back finds the memo only where the answer was Yes.
        QVERIFY(r.carica(percorso));
        QCOMPARE(r.modello().oggetto(nuovo) != nullptr, salvato);
    }

    void designerAnnullaERipete_data() {
        QTest::addColumn<QString>("operazione");
        QTest::newRow("sposta") << QStringLiteral("sposta");
        QTest::newRow("modifica") << QStringLiteral("modifica");
        QTest::newRow("elimina") << QStringLiteral("elimina");
    }
    // seleziona(1, 0) selects the first object of the data band, "Nome" at x 0. The whole template
    // is serialized before and after, so undo and redo are checked on everything, not only on the
    // edited object.
    void designerAnnullaERipete() {
        QFETCH(QString, operazione);
        RisponditoreProva risposte;
        TfrDesigner designer;
        QVERIFY(designer.apri(m_modello));
        designer.show();
        designer.seleziona(1, 0);
        const QByteArray prima = FormatoModello::scrivi(designer.modello());
        if (operazione == QLatin1String("sposta")) {
            AreaModello* area = designer.area();
            QGraphicsItem* item = nullptr;
            for (QGraphicsItem* i : area->scene()->items())
                if (i->isSelected())
                    item = i;
            QVERIFY(item);
            const QPoint inizio = area->mapFromScene(item->mapToScene(QPointF(5, 5)));
            // A 10 mm drag to the right moves the memo from x 0 to x 10.
            const QPoint fine = inizio + QPoint(qRound(10 * AreaModello::kPixelPerMm), 0);
            QTest::mousePress(area->viewport(), Qt::LeftButton, {}, inizio);
            QMouseEvent sposta(QEvent::MouseMove, fine, area->viewport()->mapToGlobal(fine), Qt::NoButton,
                               Qt::LeftButton, {});
            QApplication::sendEvent(area->viewport(), &sposta);
            QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, fine);
            QCOMPARE(designer.modello().oggetto(QStringLiteral("Nome"))->area.x(), 10.0);
        } else if (operazione == QLatin1String("modifica")) {
            // Every keystroke changes the template; the typing is one step back.
            designer.pannello()->edTesto->moveCursor(QTextCursor::End);
            // The cursor was moved to the end first, so the words are appended to the memo's text.
            QTest::keyClicks(designer.pannello()->edTesto, QStringLiteral(" e altro"));
            QCOMPARE(designer.modello().oggetto(QStringLiteral("Nome"))->testo,
                     QStringLiteral("[\"NOME\"] e altro"));
        } else {
            designer.eliminaSelezione();
            QVERIFY(!designer.modello().oggetto(QStringLiteral("Nome")));
        }
        const QByteArray dopo = FormatoModello::scrivi(designer.modello());
        QVERIFY(dopo != prima);

        // The toolbar actions and annulla() share one history. Undo restores the bytes as opened,
        // and redo restores the edited ones.
        designer.findChild<QAction*>(QStringLiteral("actAnnulla"))->trigger();
        QCOMPARE(FormatoModello::scrivi(designer.modello()), prima);
        designer.findChild<QAction*>(QStringLiteral("actRipeti"))->trigger();
        QCOMPARE(FormatoModello::scrivi(designer.modello()), dopo);
        designer.annulla();
        QCOMPARE(FormatoModello::scrivi(designer.modello()), prima);
        // Nothing further back than the template as opened.
        designer.annulla();
        QCOMPARE(FormatoModello::scrivi(designer.modello()), prima);
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Checks where new bands land and how the band arrows reorder them. The template starts as
    // page header, data band and page footer.
    void designerOrdineDelleBande() {
        RisponditoreProva risposte;
        TfrDesigner designer;
        QVERIFY(designer.apri(m_modello));
        // A summary goes where it prints, before the page footer, not after it.
        designer.seleziona(-1, -1);
        // With nothing selected, the summary goes in at index 2, ahead of the page footer, which
        // stays last.
        designer.aggiungiBanda(BandaModello::Tipo::Riepilogo);
        QCOMPARE(designer.modello().bande[2].tipo, BandaModello::Tipo::Riepilogo);
        QCOMPARE(designer.modello().bande.last().tipo, BandaModello::Tipo::PiePagina);
        // A group header goes before the data band it groups.
        designer.seleziona(1, -1);
        designer.aggiungiBanda(BandaModello::Tipo::IntestazioneGruppo);
        QCOMPARE(designer.modello().bande[1].tipo, BandaModello::Tipo::IntestazioneGruppo);
        QCOMPARE(designer.modello().bande[2].nome, QStringLiteral("Righe"));
        // The new group header is the selection, so this removes it. The template is back to
        // header, rows, summary and footer.
        designer.eliminaSelezione();

        // A second list after the rows.
        designer.seleziona(1, -1);
        // Added after the selected "Righe" band, at index 2, and selected.
        designer.aggiungiBanda(BandaModello::Tipo::Dati);
        QCOMPARE(designer.area()->bandaSelezionata(), 2);
        // modello() is written through directly to give the new band its dataset.
        designer.modello().bande[2].dati = QStringLiteral("frProva.sqlStampa");
        designer.aggiungiOggetto(OggettoModello::Tipo::Memo);
        designer.pannello()->edTesto->setPlainText(QStringLiteral("Seconda [\"NUMERO\"]"));
        // Lays out the designer's current template with two rows. It collects the texts of both
        // lists on the first page, in layout order.
        const auto testi = [&designer] {
            Report r;
            r.impostaModello(designer.modello(), QString());
            r.registraDati(QStringLiteral("frProva.sqlStampa"), righe(2));
            const std::optional<DocumentoReport> d = r.prepara();
            QStringList elenco;
            for (const ElementoPagina& e : d->pagine.first().elementi)
                if (e.oggetto.testo.startsWith(QLatin1String("Riga")) ||
                    e.oggetto.testo.startsWith(QLatin1String("Seconda")))
                    elenco << e.oggetto.testo;
            return elenco;
        };
        // The first list prints before the second, in the order of their bands.
        QCOMPARE(testi(), QStringList({QStringLiteral("Riga 1"), QStringLiteral("Riga 2"),
                                       QStringLiteral("Seconda 1"), QStringLiteral("Seconda 2")}));

        // Moved up, the second list prints first.
        designer.seleziona(2, -1);
        // Moves the selected band up one place, and the selection follows it to index 1.
        designer.findChild<QAction*>(QStringLiteral("actBandaSu"))->trigger();
        QCOMPARE(designer.area()->bandaSelezionata(), 1);
        QCOMPARE(testi(), QStringList({QStringLiteral("Seconda 1"), QStringLiteral("Seconda 2"),
                                       QStringLiteral("Riga 1"), QStringLiteral("Riga 2")}));
        // Moving it back down returns "Righe" to index 1.
        designer.findChild<QAction*>(QStringLiteral("actBandaGiu"))->trigger();
        QCOMPARE(designer.modello().bande[1].nome, QStringLiteral("Righe"));
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Arrow keys nudge the selected object by 0.1 mm alone or by 1 mm with Shift, starting from
    // the origin (0, 0).
    void designerFrecceSpostano_data() {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<bool>("maiuscolo");
        QTest::addColumn<QPointF>("posizione");
        QTest::newRow("destra") << int(Qt::Key_Right) << false << QPointF(0.1, 0);
        QTest::newRow("giù, 1 mm") << int(Qt::Key_Down) << true << QPointF(0, 1);
        QTest::newRow("sinistra, 1 mm") << int(Qt::Key_Left) << true << QPointF(-1, 0);
        QTest::newRow("su") << int(Qt::Key_Up) << false << QPointF(0, -0.1);
    }
    void designerFrecceSpostano() {
        QFETCH(int, tasto);
        QFETCH(bool, maiuscolo);
        QFETCH(QPointF, posizione);
        RisponditoreProva risposte;
        TfrDesigner designer;
        QVERIFY(designer.apri(m_modello));
        designer.show();
        designer.seleziona(1, 0);
        // The key goes to the area, which holds the selection. The panel's X follows, and one undo
        // returns the object to (0, 0).
        QTest::keyClick(designer.area(), static_cast<Qt::Key>(tasto),
                        maiuscolo ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(designer.modello().oggetto(QStringLiteral("Nome"))->area.topLeft(), posizione);
        QCOMPARE(designer.pannello()->spX->value(), posizione.x());
        QVERIFY(designer.modificato());
        designer.annulla();
        QCOMPARE(designer.modello().oggetto(QStringLiteral("Nome"))->area.topLeft(), QPointF(0, 0));
        QVERIFY(risposte.richieste().isEmpty());
    }

    // Picking a field from the panel's menu inserts a reference to it at the cursor.
    void designerCampoScelto() {
        RisponditoreProva risposte;
        // Registered in CatalogoDati so the designer can list the dataset and its fields. It is
        // removed at the end of the test.
        CatalogoDati::registra(QStringLiteral("frProva.sqlStampa"), righe(3));
        TfrDesigner designer;
        QVERIFY(designer.apri(m_modello));
        designer.show();
        designer.seleziona(1, -1);
        designer.aggiungiOggetto(OggettoModello::Tipo::Memo);
        PannelloProprieta* p = designer.pannello();
        p->edTesto->clear();
        QTest::keyClicks(p->edTesto, QStringLiteral("Numero "));

        QMenu* menu = p->btCampo->menu();
        // The menu is filled when it is about to show, so the signal is emitted by hand before its
        // actions are searched.
        emit menu->aboutToShow();
        QAction* campo = nullptr;
        // The dataset appears as a submenu, and NUMERO is one of its entries.
        for (QAction* dati : menu->actions())
            if (dati->text() == QLatin1String("frProva.sqlStampa") && dati->menu())
                for (QAction* a : dati->menu()->actions())
                    if (a->text() == QLatin1String("NUMERO"))
                        campo = a;
        QVERIFY(campo);
        campo->trigger();
        // The inserted reference names the dataset in full and follows the typed text.
        const QString atteso = QStringLiteral("Numero [frProva.sqlStampa.\"NUMERO\"]");
        QCOMPARE(p->edTesto->toPlainText(), atteso);
        const BandaModello& banda = designer.modello().bande[1];
        QCOMPARE(banda.oggetti.last().testo, atteso);
        fotografa(&designer, QStringLiteral("designer-campo"));

        // No rows are registered on this Report, yet the three catalogue rows print. prepara
        // therefore finds the dataset through CatalogoDati.
        Report r;
        r.impostaModello(designer.modello(), QString());
        const std::optional<DocumentoReport> d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
        QStringList numeri;
        for (const ElementoPagina& e : d->pagine.first().elementi)
            if (e.oggetto.nome == banda.oggetti.last().nome)
                numeri << e.oggetto.testo;
        QCOMPARE(numeri, QStringList({QStringLiteral("Numero 1"), QStringLiteral("Numero 2"),
                                      QStringLiteral("Numero 3")}));
        CatalogoDati::rimuovi(QStringLiteral("frProva.sqlStampa"));
        QVERIFY(risposte.richieste().isEmpty());
    }

    // A broken template is refused with exactly one error message.
    void designerRifiutaUnModelloGuasto() {
        RisponditoreProva risposte;
        TfrDesigner designer;
        QVERIFY(
            !designer.apri(scrivi(m_cartella, QStringLiteral("Guasto"), QStringLiteral("<report><band/>"))));
        QCOMPARE(risposte.richieste().size(), 1);
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Errore"));
        QVERIFY(designer.modello().bande.size() == 1);
    }
};

// Creates the application object the windows need and runs every private slot as a test.
QTEST_MAIN(TstReportFinestre)
#include "tst_report_finestre.moc"

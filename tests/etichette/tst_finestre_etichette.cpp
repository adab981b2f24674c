// The label screens: the sheet dialog for any kind, the tube label screen
// with its sheet position, and the question after a donation.
#include "Anteprima.h"
#include "DatabaseDiProva.h"
#include "EseguiDialogo.h"
#include "RisponditoreProva.h"
#include "TfrAnteprima.h"
#include "TfrFoglioEtichette.h"
#include "TfrInserireModulo.h"
#include "TfrStampaEtichette.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

// Drives the label dialogs on a fresh test database for each test: TfrFoglioEtichette for the
// sheet of a kind, TfrStampaEtichette for the tube labels of a donation, and the question
// OffriEtichetteDonazione asks. Modal dialogs are answered by the executor set with
// ImpostaEsecutoreDialoghi, and message boxes by the RisponditoreProva member, which records what
// was asked. init creates card 12, a donation of type D dated today, and a PROVETTA sheet of 3
// columns by 15 rows at column 2 row 14 with 3 labels; posizione reads that stored position back
// as columns|rows. cleanup removes the executor and any open preview before dropping the database,
// so nothing outlives the test.
class TstFinestreEtichette : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    RisponditoreProva m_risposte;
    int m_donazione = 0;

    // The sheet prompt answered as given; every other dialog closed with Cancel.
    void rispondiModulo(bool ok) {
        // The executor returns the result the dialog ends with, so the code under test sees the
        // sheet prompt accepted only when ok is true.
        ImpostaEsecutoreDialoghi([ok](QDialog& d) {
            if (qobject_cast<TfrInserireModulo*>(&d) && ok)
                d.accept();
            else
                d.reject();
            return d.result();
        });
    }

    // Gives an empty string when no PROVETTA row exists, through value(0).
    QString posizione() {
        return m_db->righe("SELECT NCOLVUOTE, NRIGHEVUOTE FROM TB_IMPOSTAETICHETTE WHERE STIPO = 'PROVETTA'")
            .value(0);
    }

private slots:
    void init() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(m_db->esegui("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, IDSTATO) VALUES "
                             "(12, 345, 'ROSSI', 'ANNA', 'A')"));
        QVERIFY(m_db->esegui("UPDATE TB_TIPODONAZIONI SET BSTAMPAETICHETTE = 'S' WHERE IDTIPODONAZ = 'D'"));
        // Dated today, since labels are offered only for a donation of the current day, as
        // domandaDopoLaDonazione shows.
        m_donazione = m_db->valore(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES "
                                                  "(12, '%1', 'D') RETURNING INUMDONAZIONE")
                                       .arg(QDate::currentDate().toString(Qt::ISODate)))
                          .toInt();
        QVERIFY(
            m_db->esegui("INSERT INTO TB_IMPOSTAETICHETTE (STIPO, NPAGEWIDTH, NPAGEHEIGHT, NMARGSX, NMARGDX, "
                         "NMARGSUP, NMARGINF, NCOLONNE, NINTERSPCOL, NRIGHE, NCOLVUOTE, NRIGHEVUOTE, "
                         "NETICHETTE, NDIMFONT, SFONT, BFONTBOLD) VALUES ('PROVETTA', 210, 297, 10, 10, 10, "
                         "10, 3, 1, 15, 2, 14, 3, 8, 'Arial', 'S')"));
        m_risposte.azzera();
    }
    void cleanup() {
        // An empty executor leaves no answers behind for the next test.
        ImpostaEsecutoreDialoghi({});
        ChiudiAnteprime();
        m_db.reset();
    }

    void foglioNuovoDiUnTipo() {
        // INDIRIZZI has no stored sheet, so the dialog starts from the defaults and accepting it
        // creates the row.
        TfrFoglioEtichette dialogo(m_db->db(), QStringLiteral("INDIRIZZI"));
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Imposta Foglio Etichette"));
        QCOMPARE(dialogo.edAltezza->value(), 297.0);
        QCOMPARE(dialogo.edColonne->value(), 2);
        QCOMPARE(dialogo.edRighe->value(), 15);
        // No sheet without rows or columns can be typed.
        QCOMPARE(dialogo.edRighe->minimum(), 1);
        QCOMPARE(dialogo.edColonne->minimum(), 1);
        // Set as edit text, so a font name typed into the combo is what gets stored.
        dialogo.cbFont->setEditText(QStringLiteral("Liberation Sans"));
        dialogo.edRighe->setValue(8);
        dialogo.accept();
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(
            m_db->righe("SELECT NRIGHE, NCOLONNE, SFONT FROM TB_IMPOSTAETICHETTE WHERE STIPO = 'INDIRIZZI'"),
            QStringList{"8|2|Liberation Sans"});
    }

    void foglioSenzaSpazioRifiutato() {
        TfrFoglioEtichette dialogo(m_db->db(), QStringLiteral("PROVETTA"));
        QCOMPARE(dialogo.edColonne->value(), 3);
        // 150 + 150 mm of margins exceed the 297 mm page height.
        dialogo.edSuperiore->setValue(150);
        dialogo.edInferiore->setValue(150);
        dialogo.accept();
        // accept() then keeps the dialog open with a message and writes nothing.
        QCOMPARE(dialogo.result(), int(QDialog::Rejected));
        QCOMPARE(m_risposte.testi(), QStringList{"I margini non lasciano spazio per le etichette."});
        QCOMPARE(m_db->valore("SELECT NMARGSUP FROM TB_IMPOSTAETICHETTE WHERE STIPO = 'PROVETTA'").toDouble(),
                 10.0);
    }

    void stampaSuFoglioAvanzaDopoLaStampa_data() {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<bool>("esce");
        QTest::addColumn<QString>("dopo");
        // Once the PDF is saved the three labels move the position from column 2 row 14 to column
        // 0 row 2 of the next sheet.
        QTest::newRow("PDF salvato") << QStringLiteral("actPdf") << true << QStringLiteral("0|2");
        QTest::newRow("PDF annullato") << QStringLiteral("actPdf") << false << QStringLiteral("2|14");
        QTest::newRow("stampa annullata") << QStringLiteral("actStampa") << false << QStringLiteral("2|14");
    }
    void stampaSuFoglioAvanzaDopoLaStampa() {
        QFETCH(QString, azione);
        QFETCH(bool, esce);
        QFETCH(QString, dopo);
        QTemporaryDir cartella;
        const QString pdf = cartella.filePath(QStringLiteral("etichette.pdf"));
        // The save dialog picks the temporary PDF and is accepted only when the row wants the file
        // written; the sheet prompt is accepted and any other dialog cancelled.
        ImpostaEsecutoreDialoghi([&](QDialog& d) {
            if (auto* file = qobject_cast<QFileDialog*>(&d); file && esce) {
                file->selectFile(pdf);
                return int(QDialog::Accepted);
            }
            if (qobject_cast<TfrInserireModulo*>(&d))
                d.accept();
            else
                d.reject();
            return d.result();
        });
        // As after a donation: the label screen over the donor screen, gone once it printed.
        QWidget schermataDonatore;
        schermataDonatore.show();
        {
            // Parented to the donor screen, so the preview it opens is found as a child of that
            // screen after the label screen goes out of scope.
            TfrStampaEtichette schermata(m_db->db(), m_donazione, false, {}, &schermataDonatore);
            QCOMPARE(schermata.edColonneVuote->value(), 2);
            QCOMPARE(schermata.edEtichetteVuote->value(), 14);
            schermata.stampa();
            QCOMPARE(schermata.result(), int(QDialog::Accepted));
        }
        // Lets pending events run before the preview is looked for.
        QTest::qWait(20);
        // 44 blanks before the position plus 3 labels.
        QCOMPARE(m_db->valore("SELECT COUNT(*) FROM TB_ETICHETTE").toInt(), 47);
        auto* anteprima = schermataDonatore.findChild<TfrAnteprima*>();
        QVERIFY(anteprima && anteprima->isVisible());
        fotografa(anteprima, "anteprima-etichette-provetta");
        // Nothing printed yet: the sheet has not moved.
        QCOMPARE(posizione(), QStringLiteral("2|14"));
        // The action is found by object name, so one test covers both the PDF and the print
        // button.
        anteprima->findChild<QAction*>(azione)->trigger();
        QTest::qWait(20);
        QCOMPARE(QFile::exists(pdf), esce);
        QCOMPARE(posizione(), dopo);
        // Saved again from the same preview: the same labels, the sheet moves once.
        anteprima->findChild<QAction*>(azione)->trigger();
        QCOMPARE(posizione(), dopo);
        QVERIFY(ChiudiAnteprime());
        // No message box came up along the way.
        QVERIFY(m_risposte.richieste().isEmpty());
    }

    // Opened for a new donation, the screen does not show the labels the
    // previous print left in the table.
    void nessunaEtichettaPrecedente() {
        QVERIFY(m_db->esegui("INSERT INTO TB_ETICHETTE (ICODICE, SDATA, SDONATORE, SGRUPPO, IORDINE) VALUES "
                             "('999', '2020-01-01', 'PRECEDENTE PIERO', '0 Rh +', 1)"));
        rispondiModulo(false);
        // The grid starts empty even though the table still holds a label from an earlier print.
        TfrStampaEtichette schermata(m_db->db(), m_donazione, false, {});
        QCOMPARE(schermata.grdEtichette->rowCount(), 0);
        schermata.show();
        QTest::qWait(20);
        fotografa(&schermata, "frStampaEtichette-aperta");
        // With the sheet prompt refused the grid is still filled, from the new donation only.
        schermata.stampa();
        QVERIFY(schermata.grdEtichette->rowCount() > 0);
        fotografa(&schermata, "frStampaEtichette-riempita");
        for (int r = 0; r < schermata.grdEtichette->rowCount(); ++r)
            QVERIFY(schermata.grdEtichette->item(r, 2)->text() != QLatin1String("PRECEDENTE PIERO"));
        schermata.reject();
    }

    void posizioneDentroIlFoglio() {
        // A stored position past the sheet (from an older geometry) is brought onto it.
        QVERIFY(m_db->esegui("UPDATE TB_IMPOSTAETICHETTE SET NCOLVUOTE = 5, NRIGHEVUOTE = 40"));
        TfrStampaEtichette schermata(m_db->db(), m_donazione, false, {});
        // Brought back to the last place of the sheet: last column, last row.
        QCOMPARE(schermata.edColonneVuote->value(), 2);
        QCOMPARE(schermata.edEtichetteVuote->value(), 14);
    }

    void moduloAnnullatoTieneLaPosizione() {
        rispondiModulo(false);
        TfrStampaEtichette schermata(m_db->db(), m_donazione, false, {});
        schermata.stampa();
        // With the prompt refused no preview opens, so ChiudiAnteprime finds none to close.
        QVERIFY(!ChiudiAnteprime());
        schermata.reject();
        QCOMPARE(posizione(), QStringLiteral("2|14"));
    }

    void etichettaSingolaSenzaVuote() {
        rispondiModulo(true);
        // Single labels for a printer named Nessuna.
        TfrStampaEtichette schermata(m_db->db(), m_donazione, true, QStringLiteral("Nessuna"));
        // Single mode hides the position fields and the sheet button.
        QVERIFY(schermata.edColonneVuote->isHidden());
        QVERIFY(schermata.btnFoglio->isHidden());
        schermata.stampa();
        // Three labels of order 1 and no blanks.
        QCOMPARE(m_db->righe("SELECT IORDINE, COUNT(*) FROM TB_ETICHETTE GROUP BY IORDINE"),
                 QStringList{"1|3"});
        // Single labels leave the sheet position alone.
        QCOMPARE(posizione(), QStringLiteral("2|14"));
        // No such printer on the test machine: said, nothing printed.
        QCOMPARE(m_risposte.testi(), QStringList{"Stampante non trovata: Nessuna"});
    }

    void domandaDopoLaDonazione() {
        rispondiModulo(false);
        // The question is answered No first: nothing is printed and false is returned.
        m_risposte.accoda(Risposta::No);
        QVERIFY(!OffriEtichetteDonazione(m_db->db(), m_donazione));
        QCOMPARE(m_risposte.richieste().size(), 1);
        QCOMPARE(m_risposte.richieste().first().testo, QStringLiteral("Vuoi stampare le etichette?"));
        QCOMPARE(m_risposte.richieste().first().titolo, QStringLiteral("STAMPA ETICHETTE DONAZIONI!!"));
        m_risposte.accoda(Risposta::Yes);
        // Yes returns true even though the sheet prompt that follows is refused.
        QVERIFY(OffriEtichetteDonazione(m_db->db(), m_donazione));
        m_risposte.azzera();
        // With an old donation date no question is asked at all.
        QVERIFY(m_db->esegui("UPDATE TB_DONAZIONI SET SDATA = '2020-01-01'"));
        QVERIFY(!OffriEtichetteDonazione(m_db->db(), m_donazione));
        QVERIFY(m_risposte.richieste().isEmpty());
    }
};

QTEST_MAIN(TstFinestreEtichette)
#include "tst_finestre_etichette.moc"

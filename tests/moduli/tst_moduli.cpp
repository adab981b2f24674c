// The donor's printouts: the leave permit (times, documents, dialog), the
// pre-printed forms' shifts and texts, the cards and the list of donors.
#include "DatabaseDiProva.h"
#include "EseguiDialogo.h"
#include "ImpostazioniPostazione.h"
#include "ModuliPrestampati.h"
#include "PermessoDonatore.h"
#include "Report.h"
#include "ReportElenco.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "StampaDonatori.h"
#include "TfrInserireModulo.h"
#include "TfrStampaPermesso.h"
#include "UscitaReport.h"
#include "ValoriPostazione.h"
#include "VariabiliSessione.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QTimeEdit>
#include <QtTest>

namespace {

// Left edge of the named object's area in the report's model, or -1 when the template has no
// object by that name, so a missing memo makes the position comparisons fail instead of
// dereferencing null.
double x(Report& r, const QString& nome) {
    const OggettoModello* o = r.modello().oggetto(nome);
    return o ? o->area.left() : -1;
}

// Text of the named object, or the marker "<manca>" when the object is absent, so a failed
// QCOMPARE shows that the memo itself is missing rather than an empty text.
QString testo(Report& r, const QString& nome) {
    const OggettoModello* o = r.modello().oggetto(nome);
    return o ? o->testo : QStringLiteral("<manca>");
}

} // namespace

// One test database is built in initTestCase and kept for the whole run; QtTest runs the private
// slots in the order declared, so a later test may read rows an earlier one wrote, such as donor
// 5's documents after dialogoPermesso.
class TstModuli : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // Kept for the whole run and reset by init before every test function, so no test depends on
    // what an earlier one left in it.
    RisponditoreProva m_risposte;
    // Handed by address to FornitoreVariabili in initTestCase; as a member it outlives every test
    // that reads the session.
    VariabiliSessione m_variabili;

private slots:
    // The variables provider is installed before the database is opened, and the rows inserted
    // here are the fixtures every later test relies on.
    void initTestCase() {
        FornitoreVariabili::imposta(&m_variabili);
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Group 2 named 'Valle' in section 7; titoloPensionatiDiUnGruppo builds its title and its
        // list from this pair.
        QVERIFY(m_db->esegui(
            "INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) VALUES (7, 2, 'Valle')"));
        // Donor 5 carries two documents, slot 0 (CI123) and slot 1 (PA987), for the permit dialog
        // to switch between; the doubled quote in 'D''ANGELO' is SQL escaping for D'ANGELO. State
        // 'P' with group 2 puts the donor in the pensioners' list of group Valle, and blood group
        // AB with Rh + lets the permit test check they stay off the employer's copy.
        QVERIFY(m_db->esegui(
            "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, IDSTATO, IDGRUPPOSEZIONE, "
            "ITIPODOC, "
            "SNUMDOC0, SDOCRILASCDA0, DDOCDEL0, SNUMDOC1, SDOCRILASCDA1, DDOCDEL1, DNATO_IL, SNATO_A, "
            "SINDIRIZZO, "
            "SCAP, SCITTA, IDSGRUPPO, SRH) VALUES (5, 50, 'D''ANGELO', 'RITA', 'P', 2, 0, 'CI123', "
            "'Comune di Aquino', '2019-02-03', 'PA987', 'Questura di Frosinone', '2021-06-07', '1975-08-09', "
            "'Cassino', 'Via Casilina 12', '03030', 'Aquino', 'AB', '+')"));
        // Donor 6 has only the required columns: no document, no group, state 'A', so
        // documentoMemorizzato can see untouched document columns stay NULL.
        QVERIFY(m_db->esegui("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, IDSTATO) VALUES "
                             "(6, 60, 'ROSSI', 'LUCA', 'A')"));
    }
    // Runs before each test: the print settings are emptied so a margin saved by one test, such as
    // StampPermMSup in dialogoPermesso, is not read by the next.
    void init() {
        ImpostazioniPostazione::apri(ImpostazioniPostazione::kStampa)->remove(QString());
        m_risposte.azzera();
    }
    // Restores the default dialog executor after each test, so a lambda that accepts or rejects
    // every dialog does not answer dialogs opened by later tests.
    void cleanup() { ImpostaEsecutoreDialoghi({}); }
    // Drops the database before the test object itself is destroyed.
    void cleanupTestCase() { m_db.reset(); }

    // The proposed leave runs four hours from the current minute: 21:30 gives 01:30 on the next
    // day, 20:15 gives 00:15 next day, while 19:59 gives 23:59 the same day, the last start that
    // stays before midnight. The seconds of 21:30:12 must not show in either time.
    void orariProposti_data() {
        QTest::addColumn<QTime>("adesso");
        QTest::addColumn<QString>("dalle");
        QTest::addColumn<QString>("alle");
        QTest::addColumn<int>("giorni");
        QTest::newRow("21:30") << QTime(21, 30, 12) << "21:30"
                               << "01:30" << 1;
        QTest::newRow("20:15") << QTime(20, 15) << "20:15"
                               << "00:15" << 1;
        QTest::newRow("19:59") << QTime(19, 59) << "19:59"
                               << "23:59" << 0;
        QTest::newRow("08:05") << QTime(8, 5) << "08:05"
                               << "12:05" << 0;
    }
    // The base date is 31 December, so a proposal that passes midnight must also roll over the
    // year: 2026-12-31 plus one day is 2027-01-01.
    void orariProposti() {
        QFETCH(QTime, adesso);
        QFETCH(QString, dalle);
        QFETCH(QString, alle);
        QFETCH(int, giorni);
        const QDate oggi(2026, 12, 31);
        const auto o = PermessoDonatore::proposti(QDateTime(oggi, adesso));
        QCOMPARE(o.dalle.toString("HH:mm"), dalle);
        QCOMPARE(o.alle.toString("HH:mm"), alle);
        QCOMPARE(o.data, oggi.addDays(giorni));
    }

    // Stores documents for donor 6 by slot. An empty number for slot 1 is accepted yet writes
    // nothing, so ITIPODOC and SNUMDOC1 stay NULL. The second call puts number, issuer and date
    // into the slot 2 columns and sets ITIPODOC to 2; the apostrophes in both texts must come back
    // unchanged, and slot 0 is not touched.
    void documentoMemorizzato() {
        QString errore;
        QVERIFY(PermessoDonatore::memorizza(m_db->db(), 6, 1,
                                            {QString(), QStringLiteral("x"), QDate(2020, 1, 1)}, &errore));
        // righe joins each row's columns with '|' and shows a NULL column as NULL.
        QCOMPARE(m_db->righe("SELECT ITIPODOC, SNUMDOC1 FROM TB_DONATORI WHERE ITESSERA = 6"),
                 QStringList{"NULL|NULL"});
        QVERIFY2(PermessoDonatore::memorizza(
                     m_db->db(), 6, 2,
                     {QStringLiteral("U1'2"), QStringLiteral("M.C.T.C. d'Italia"), QDate(2022, 9, 8)},
                     &errore),
                 qPrintable(errore));
        QCOMPARE(m_db->righe("SELECT ITIPODOC, SNUMDOC2, SDOCRILASCDA2, DDOCDEL2, SNUMDOC0 FROM TB_DONATORI "
                             "WHERE ITESSERA = 6"),
                 QStringList{"2|U1'2|M.C.T.C. d'Italia|2022-09-08|NULL"});
    }

    // Drives the permit dialog for donor 5 at 21:30 on 7 March: the end time passes midnight, so
    // the date shown is 8 March and the end 01:30. The stored left margin 'abc' is not a number,
    // the dialog shows 5.0, and after accept 5.0 replaces it in the settings.
    void dialogoPermesso() {
        PermessoDonatore::Documenti documenti;
        QString errore;
        // leggi loads all of donor 5's document slots, which the dialog then shows by the selected
        // type.
        QVERIFY(PermessoDonatore::leggi(m_db->db(), 5, &documenti, &errore));
        ImpostazioniPostazione::apri(ImpostazioniPostazione::kStampa)->setValue("StampPermMSx", "abc");
        // The doctor's name is taken from the session, and accept writes the edited name back
        // there.
        sessione().MedicoPermesso = QStringLiteral("Dott. Neri");
        TfrStampaPermesso dialogo(m_db->db(), 5, documenti, QDateTime(QDate(2026, 3, 7), QTime(21, 30)));
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Stampa Permesso"));
        QCOMPARE(dialogo.edNumDoc->text(), QStringLiteral("CI123"));
        QCOMPARE(dialogo.data(), QStringLiteral("08/03/2026"));
        QCOMPARE(dialogo.alle(), QStringLiteral("01:30"));
        QCOMPARE(dialogo.edDottore->text(), QStringLiteral("Dott. Neri"));
        QCOMPARE(dialogo.margineSx(), 5.0);
        QVERIFY(dialogo.totale());
        // Selecting type 1 refills number, issuer and issue date from slot 1 (PA987), not from
        // what was shown for slot 0.
        dialogo.cbTipoDoc->setCurrentIndex(1);
        QCOMPARE(dialogo.edNumDoc->text(), QStringLiteral("PA987"));
        QCOMPARE(dialogo.edRilasciatoDa->text(), QStringLiteral("Questura di Frosinone"));
        QCOMPARE(dialogo.edRilasciatoIl->date(), QDate(2021, 6, 7));
        // Only slot 1 is edited; after accept ITIPODOC becomes 1 and SNUMDOC1 PA000, while slot 0
        // keeps CI123.
        dialogo.edNumDoc->setText(QStringLiteral("PA000"));
        dialogo.edDottore->setText(QStringLiteral("Dott. Bianchi"));
        // The top margin is saved to StampPermMSup on accept.
        dialogo.edMargineSup->setValue(12.5);
        dialogo.accept();
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(sessione().MedicoPermesso, QStringLiteral("Dott. Bianchi"));
        QCOMPARE(m_db->righe("SELECT ITIPODOC, SNUMDOC1, SNUMDOC0 FROM TB_DONATORI WHERE ITESSERA = 5"),
                 QStringList{"1|PA000|CI123"});
        const auto s = ImpostazioniPostazione::apri(ImpostazioniPostazione::kStampa);
        QCOMPARE(s->value("StampPermMSup").toDouble(), 12.5);
        QCOMPARE(s->value("StampPermMSx").toDouble(), 5.0);
    }

    // With a rejected dialog esegui returns false and the edited number is not written: SNUMDOC0
    // still holds CI123. The database rows left by dialogoPermesso are in place here.
    void permessoAnnullato() {
        PermessoDonatore::Documenti documenti;
        QString errore;
        QVERIFY(PermessoDonatore::leggi(m_db->db(), 5, &documenti, &errore));
        TfrStampaPermesso dialogo(m_db->db(), 5, documenti, QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
        dialogo.edNumDoc->setText(QStringLiteral("ALTRO"));
        // The executor receives the dialog instead of running it modally and returns its result;
        // rejecting here plays the user pressing cancel. cleanup removes it again.
        ImpostaEsecutoreDialoghi([](QDialog& d) {
            d.reject();
            return d.result();
        });
        QVERIFY(!dialogo.esegui());
        QCOMPARE(m_db->valore("SELECT SNUMDOC0 FROM TB_DONATORI WHERE ITESSERA = 5").toString(),
                 QStringLiteral("CI123"));
    }

    // Memo13 holds the end time on a partial permit and keeps the template's text on a total one.
    void permessoSuModulo_data() {
        QTest::addColumn<bool>("totale");
        QTest::addColumn<QString>("memo13");
        QTest::newRow("totale") << true << "GIORNATA INTERA";
        QTest::newRow("parziale") << false << "14:00";
    }
    // Fills the pre-printed permit and compares each memo's place with an untouched copy of the
    // same template. A 10 mm left margin moves Memo1, Memo12, Memo14 and Memo15 sideways, while
    // Memo13, Memo16 and Memo18 keep the template's place.
    void permessoSuModulo() {
        QFETCH(bool, totale);
        QFETCH(QString, memo13);
        sessione().NomeSezione = QStringLiteral("LUMA Aquino");
        sessione().DatiSezione = QStringList{QStringLiteral("Via Roma 1")};
        Report prima;
        // prima is the reference: the template matching the permit kind, loaded with no margin
        // applied.
        prima.carica(totale ? QStringLiteral("PermessoTot") : QStringLiteral("Permesso"));
        ModuliPrestampati::Permesso p;
        p.totale = totale;
        p.cognome = QStringLiteral("ROSSI");
        p.nome = QStringLiteral("LUCA");
        p.data = QStringLiteral("07/03/2026");
        p.dalle = QStringLiteral("10:00");
        p.alle = QStringLiteral("14:00");
        p.medico = QStringLiteral("Dott. Neri");
        p.margineSx = 10;
        Report r;
        ModuliPrestampati::PreparaPermesso(r, p);
        QVERIFY2(r.ok(), qPrintable(r.errore()));
        QCOMPARE(r.titolo(), totale ? QStringLiteral("Stampa Permesso Totale ROSSI LUCA")
                                    : QStringLiteral("Stampa Permesso Parziale ROSSI LUCA"));
        // 10 mm at 96 ppi: 38 units.
        QCOMPARE(r.unitaDaMillimetri(10), 38);
        // The shift is the whole unit count turned back into model millimetres: 10 mm is 37.8
        // units, rounded to 38, and 38 × 25.4 / 96 ≈ 10.05, not exactly 10.
        for (const char* nome : {"Memo1", "Memo12", "Memo14", "Memo15"})
            QCOMPARE(x(r, nome), x(prima, nome) + 38 * 25.4 / 96);
        for (const char* nome : {"Memo13", "Memo16", "Memo18"})
            QCOMPARE(x(r, nome), x(prima, nome));
        QCOMPARE(testo(r, "Memo6"), p.data);
        QCOMPARE(testo(r, "Memo7"), p.dalle);
        QCOMPARE(testo(r, "Memo14"), p.medico);
        // A total permit keeps the template's own text.
        QCOMPARE(testo(r, "Memo13"), memo13);
        if (totale)
            QCOMPARE(testo(r, "Memo13"), testo(prima, "Memo13"));
        // The section's name and the first line of its data are joined with no separator.
        QCOMPARE(testo(r, "Memo8"), QStringLiteral("LUMA AquinoVia Roma 1"));
        // The title names ROSSI LUCA from p, but the page is then filled from donor 5, whose name
        // must show on the laid-out page.
        ModuliPrestampati::RegistraDonatore(r, m_db->db(), 5);
        const auto d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
        // The permit goes to the employer: the donor's name, not the blood group or phenotype.
        QString stampato;
        // Every text of the first page is gathered, one per line, for the substring checks.
        for (const ElementoPagina& e : d->pagine.first().elementi)
            stampato += e.oggetto.testo + QLatin1Char('\n');
        QVERIFY2(stampato.contains(QStringLiteral("D'ANGELO RITA")), qPrintable(stampato));
        // Donor 5's blood group is AB with Rh +, so neither string may appear on the permit.
        QVERIFY2(!stampato.contains(QStringLiteral("Rh")) && !stampato.contains(QStringLiteral("AB")),
                 qPrintable(stampato));
        // The PDF is written only when LUMA_SCREENSHOT_DIR names a folder that exists or can be
        // made; each data row gets a file named after its tag.
        const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR");
        QString errore;
        if (!cartella.isEmpty() && QDir().mkpath(cartella))
            QVERIFY(UscitaReport::esportaPdf(
                *d, QDir(cartella).filePath(QTest::currentDataTag() + QStringLiteral(".pdf")), errore));
    }

    // PreparaEsami shifts the exams form's memos by the left margin; a second template lacking
    // Memo3 then shows where the shifting stops.
    void moduloSenzaUnMemo() {
        Report prima;
        prima.carica(QStringLiteral("Esami"));
        Report r;
        ModuliPrestampati::PreparaEsami(r, QStringLiteral("ROSSI"), QStringLiteral("LUCA"), 10, 20);
        ModuliPrestampati::RegistraDonatore(r, m_db->db(), 6);
        QVERIFY(r.ok());
        QCOMPARE(r.titolo(), QStringLiteral("Stampa Foglio Esami ROSSI LUCA"));
        // The same 10 mm → 38 units → about 10.05 mm shift as in permessoSuModulo.
        QCOMPARE(x(r, "Memo18"), x(prima, "Memo18") + 38 * 25.4 / 96);
        // The placing stops at the first missing memo, silently; the form still prints.
        Report ridotto;
        ridotto.carica(QStringLiteral("Esami"));
        // Memo3 is removed from every band, wherever the template placed it.
        for (BandaModello& b : ridotto.modello().bande)
            b.oggetti.removeIf([](const OggettoModello& o) { return o.nome == QLatin1String("Memo3"); });
        // SpostaEsami is the placing step alone, applied to the template already loaded and
        // trimmed.
        ModuliPrestampati::SpostaEsami(ridotto, 10, 20);
        ModuliPrestampati::RegistraDonatore(ridotto, m_db->db(), 6);
        QVERIFY(ridotto.ok());
        // Memo2 comes before the missing memo and moves; Memo4 comes after it and keeps the
        // template's place.
        QCOMPARE(x(ridotto, "Memo2"), x(prima, "Memo2") + 38 * 25.4 / 96);
        QCOMPARE(x(ridotto, "Memo4"), x(prima, "Memo4"));
        const auto d = ridotto.prepara();
        QVERIFY2(d, qPrintable(ridotto.errore()));
    }

    // A 25 mm left margin is 25 × 96 / 25.4 ≈ 94.49 units, taken as 94, which fits rounding to
    // nearest like the 37.8 → 38 of the 10 mm case.
    void foglioDonazione() {
        Report prima;
        prima.carica(QStringLiteral("Donazione"));
        Report r;
        ModuliPrestampati::PreparaDonazione(r, QStringLiteral("ROSSI"), QStringLiteral("LUCA"), 25, 15);
        ModuliPrestampati::RegistraDonatore(r, m_db->db(), 6);
        QVERIFY2(r.ok(), qPrintable(r.errore()));
        QCOMPARE(r.titolo(), QStringLiteral("Stampa Foglio Donazione ROSSI LUCA"));
        ModelloReport& m = r.modello();
        // 25 mm from the paper's edge is 94 units; the objects stand inside the left margin.
        QCOMPARE(x(r, "Memo2") + m.margineSinistro, 94 * 25.4 / 96);
        // Memo3 follows Memo2 with a one-unit gap: its left edge is Memo2's right edge plus 25.4 /
        // 96 mm.
        QCOMPARE(x(r, "Memo3"), m.oggetto("Memo2")->area.right() + 25.4 / 96);
        // Memo4 is not moved by the margins.
        QCOMPARE(x(r, "Memo4"), x(prima, "Memo4"));
        const auto d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
    }

    // The shipped sheet at the workstation's default margins (and a wider
    // left one): on the laid-out page no text stands on another, and every
    // text stays on the paper.
    void foglioDonazioneSenzaSovrapposizioni_data() {
        // Each row is one pair of left and top margins in millimetres.
        QTest::addColumn<int>("sinistro");
        QTest::addColumn<int>("superiore");
        // A default-constructed ValoriPostazione supplies the workstation's default margins for
        // the donation sheet.
        const ValoriPostazione predefiniti;
        QTest::newRow("margini predefiniti")
            << predefiniti.margineSxDonazioni << predefiniti.margineTopDonazioni;
        QTest::newRow("25 mm a sinistra") << 25 << 15;
    }
    // Lays out donor 5's sheet and checks the placed texts, which are the only ones that can show
    // on paper.
    void foglioDonazioneSenzaSovrapposizioni() {
        QFETCH(int, sinistro);
        QFETCH(int, superiore);
        Report r;
        ModuliPrestampati::PreparaDonazione(r, QStringLiteral("D'ANGELO"), QStringLiteral("RITA"), sinistro,
                                            superiore);
        ModuliPrestampati::RegistraDonatore(r, m_db->db(), 5);
        QVERIFY2(r.ok(), qPrintable(r.errore()));
        const auto d = r.prepara();
        QVERIFY2(d && !d->pagine.isEmpty(), qPrintable(r.errore()));
        QList<ElementoPagina> testi;
        // Blank texts are left out: an empty box prints nothing, so its overlap would not show.
        for (const ElementoPagina& e : d->pagine.first().elementi)
            if (!e.oggetto.testo.trimmed().isEmpty())
                testi << e;
        QStringList scritti;
        for (const ElementoPagina& e : testi)
            scritti << e.oggetto.testo.trimmed();
        // The name, card number, street and postcode with city of donor 5 must all be printed.
        for (const char* atteso : {"D'ANGELO RITA", "Tessera n. 5", "Via Casilina 12", "03030 Aquino"})
            QVERIFY2(scritti.contains(atteso), qPrintable(scritti.join(" | ")));
        // Each pair is checked once because b starts after a, so n texts make n(n-1)/2
        // comparisons; the rectangle from (0, 0) to the page size stands for the paper.
        for (int a = 0; a < testi.size(); ++a) {
            const QRectF area = testi[a].oggetto.area;
            QVERIFY2(QRectF(QPointF(0, 0), d->pagina).contains(area), qPrintable(testi[a].oggetto.nome));
            for (int b = a + 1; b < testi.size(); ++b)
                QVERIFY2(!area.intersects(testi[b].oggetto.area),
                         qPrintable(testi[a].oggetto.testo + " / " + testi[b].oggetto.testo));
        }
        // Files are named by left margin, so the two rows write separate PDFs.
        const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR");
        QString errore;
        if (!cartella.isEmpty() && QDir().mkpath(cartella))
            QVERIFY(UscitaReport::esportaPdf(
                *d, QDir(cartella).filePath("foglio-donazione-" + QString::number(sinistro) + ".pdf"),
                errore));
    }

    // The prompt names the printer the form goes to, the system's default
    // when none was chosen, and says so when the system has none.
    void inserireModuloNominaLaStampante_data() {
        // scelta is the printer passed to the prompt; mostrata is the label expected for it.
        QTest::addColumn<QString>("scelta");
        QTest::addColumn<QString>("mostrata");
        // The default printer depends on the machine running the test, so the expected label is
        // worked out here; with no printer installed the prompt shows a fixed sentence.
        const QString predefinita = QPrinterInfo::defaultPrinterName();
        QTest::newRow("scelta") << "Laser"
                                << "Laser";
        QTest::newRow("predefinita") << QString()
                                     << (predefinita.isEmpty() ? QString("(nessuna stampante installata)")
                                                               : predefinita);
    }
    void inserireModuloNominaLaStampante() {
        QFETCH(QString, scelta);
        QFETCH(QString, mostrata);
        // The third argument is false here; inserireModuloTieneLaData shows that it decides
        // whether a date field exists.
        TfrInserireModulo modulo(QStringLiteral("Foglio Donazione"), scelta, false);
        QCOMPARE(modulo.lbStampante->text(), mostrata);
        // Neither row may leave the label empty, even on a machine with no printer.
        QVERIFY(!modulo.lbStampante->text().isEmpty());
    }

    // With the third argument true the prompt offers a date seeded from DataOdierna, 01/02/2026
    // read day first as 1 February; accepting writes the edited 3 February back in the same
    // dd/MM/yyyy form.
    void inserireModuloTieneLaData() {
        sessione().DataOdierna = QStringLiteral("01/02/2026");
        TfrInserireModulo modulo(QStringLiteral("Foglio Donazione"), QStringLiteral("Laser"), true);
        QCOMPARE(modulo.edData->date(), QDate(2026, 2, 1));
        modulo.edData->setDate(QDate(2026, 2, 3));
        // Every dialog run through the executor is accepted at once.
        ImpostaEsecutoreDialoghi([](QDialog& d) {
            d.accept();
            return d.result();
        });
        QVERIFY(modulo.esegui());
        QCOMPARE(sessione().DataOdierna, QStringLiteral("03/02/2026"));
        // With false there is no date field at all: edData is a null pointer.
        TfrInserireModulo senza(QStringLiteral("Foglio Esami"), QStringLiteral("Laser"), false);
        QVERIFY(!senza.edData);
    }

    // A pensioners' list for group 2: Componi chooses the list template and builds the title from
    // the flag and the group's name, and Prepara fills it from the database. Only donor 5 (state
    // 'P', group 2) should appear; donor 6 (state 'A', no group) should not.
    void titoloPensionatiDiUnGruppo() {
        StampaDonatori::Opzioni o;
        o.scelta = StampaDonatori::kElenco;
        o.pensionati = true;
        o.gruppo = {2, QStringLiteral("Valle")};
        const StampaElenco e = StampaDonatori::Componi(o);
        QCOMPARE(e.modello, QStringLiteral("ElencoDonatori"));
        // titolo is optional: set for a list, empty for a plain card, as schedaOrizzontale checks.
        QCOMPARE(*e.titolo, QStringLiteral("ELENCO PENSIONATI - Gruppo Valle"));
        Report r;
        QVERIFY(ReportElenco::Prepara(e, m_db->db(), r));
        const auto d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
        QStringList testi;
        for (const ElementoPagina& el : d->pagine.first().elementi)
            testi << el.oggetto.testo;
        QVERIFY(testi.contains(QStringLiteral("ELENCO PENSIONATI - Gruppo Valle")));
        QVERIFY(testi.join('\n').contains(QStringLiteral("D'ANGELO")));
        QVERIFY(!testi.join('\n').contains(QStringLiteral("ROSSI")));
    }

    // A criterion is field, value, lower bound and upper bound. A value ending in * becomes
    // "inizia con" with the star dropped, bounds become "> di" and "< di", a plain value becomes
    // "= a". Criteria are joined with " - " and the order name follows, so an empty list leaves
    // the subtitle starting with " - ".
    void sottotitolo_data() {
        QTest::addColumn<QList<CriterioFiltro>>("criteri");
        // The order travels as int so the data column needs no metatype for the enum; sottotitolo
        // casts it back.
        QTest::addColumn<int>("ordine");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("inizia con")
            << QList<CriterioFiltro>{{QStringLiteral("SCOGNOME"), QStringLiteral("ROS*"), {}, {}}}
            << int(StampaDonatori::Ordine::Codice) << "SCOGNOME inizia con \"ROS\" - Ordinati per Codice";
        QTest::newRow("intervallo e uguale")
            << QList<CriterioFiltro>{{QStringLiteral("ITESSERA"),
                                      {},
                                      QStringLiteral("1"),
                                      QStringLiteral("9")},
                                     {QStringLiteral("SCITTA"), QStringLiteral("AQUINO"), {}, {}}}
            << int(StampaDonatori::Ordine::Gruppo)
            << "ITESSERA > di 1 < di 9 - SCITTA = a \"AQUINO\" - Ordinati per Gruppo Sanguigno";
        QTest::newRow("nessun criterio") << QList<CriterioFiltro>{} << int(StampaDonatori::Ordine::Nominativo)
                                         << " - Ordinati per Cognome";
    }
    void sottotitolo() {
        QFETCH(QList<CriterioFiltro>, criteri);
        QFETCH(int, ordine);
        QFETCH(QString, atteso);
        QCOMPARE(StampaDonatori::Sottotitolo(criteri, static_cast<StampaDonatori::Ordine>(ordine)), atteso);
    }

    // The landscape page must come from the card itself, not from the orientation attribute in its
    // template.
    void schedaOrizzontale() {
        // A copy of the card's template turned to portrait still prints the card in landscape.
        QTemporaryDir cartella;
        // percorsoModello gives the path of the shipped template by name.
        QFile originale(Report::percorsoModello(QStringLiteral("SchedaDonatore")));
        QVERIFY(originale.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(originale.readAll());
        // Ensures the replace below really changes the attribute; otherwise the test would pass on
        // an unchanged copy.
        QVERIFY(xml.contains(QStringLiteral("orientation=\"landscape\"")));
        xml.replace(QStringLiteral("orientation=\"landscape\""), QStringLiteral("orientation=\"portrait\""));
        // The copy lives in a temporary folder removed when cartella goes out of scope; its full
        // path then replaces the template name in e.modello.
        QFile copia(cartella.filePath(QStringLiteral("SchedaDonatore.lrx")));
        QVERIFY(copia.open(QIODevice::WriteOnly));
        copia.write(xml.toUtf8());
        copia.close();

        StampaDonatori::Opzioni o;
        o.scelta = StampaDonatori::kScheda;
        o.tessera = 6;
        StampaElenco e = StampaDonatori::Componi(o);
        // A card for a donor without the pensioner flag has no title.
        QVERIFY(!e.titolo);
        e.modello = copia.fileName();
        Report r;
        QVERIFY(ReportElenco::Prepara(e, m_db->db(), r));
        const auto d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
        // Wider than tall, so landscape despite the portrait attribute.
        QVERIFY(d->pagina.width() > d->pagina.height());
        // The same options with the pensioner flag give the card a title.
        o.pensionati = true;
        o.tessera = 5;
        QCOMPARE(*StampaDonatori::Componi(o).titolo, QStringLiteral("SCHEDA PENSIONATO"));
    }
};

// Creates the application object and runs the private slots in declaration order; the moc include
// below supplies the meta-object code for this Q_OBJECT class.
QTEST_MAIN(TstModuli)
#include "tst_moduli.moc"

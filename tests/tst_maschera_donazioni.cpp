// The donation screens drawn offscreen on a real database: the tab
// "Donazioni" of the donor screen (insert, edit, delete with the rules'
// messages, the enabling rules, the next eligible date), batch entry and
// the recalculation of the totals.
#include "BarraStatoDonatore.h"
#include "CasiStatoDonatore.h"
#include "DatabaseDiProva.h"
#include "Fotografia.h"
#include "NavigatoreDB.h"
#include "RisponditoreProva.h"
#include "SchedaDonazioni.h"
#include "Sessione.h"
#include "TfrCaricaDonazioni.h"
#include "TfrDonatori.h"
#include "TfrRicalcDonazioni.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

class TstMascheraDonazioni : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    QStringList righe(const QString& sql) { return m_db->righe(sql); }
    // Inserts a donor whose card number doubles as ICODICE, named Mario, male, in section group 0,
    // plus a TB_ABILITAZIONI row for type "D" so the donor can take whole-blood donations. The
    // last argument fills IINDDONAZIONI; the first test passes 0 and expects the yearly allowance
    // warning. A failing QVERIFY only returns from this helper: the test is marked failed, but the
    // caller keeps running.
    void donatore(int tessera, const QString& cognome, const QString& stato = QStringLiteral("A"),
                  const QString& verificato = QStringLiteral("S"), int perAnno = 4) {
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, IDSTATO, "
                           "BVERIFICATO, IINDDONAZIONI, IDGRUPPOSEZIONE) VALUES (%1, %1, '%2', 'Mario', 'M', "
                           "'%3', '%4', %5, 0)")
                .arg(tessera)
                .arg(cognome, stato, verificato)
                .arg(perAnno)));
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_ABILITAZIONI VALUES (%1, 'D', 'S')").arg(tessera)));
    }
    // Stores one "D" donation with its date as an ISO "yyyy-MM-dd" string, directly in the table
    // rather than through the screen, so no rule or journal row is involved.
    void donazione(int tessera, const QString& data) {
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (%1, '%2', 'D')")
                .arg(tessera)
                .arg(data)));
    }
    // Fills the in-edit row's editors. findData returns -1 for an unknown type code, which leaves
    // the type combo with no selection.
    static void scrivi(SchedaDonazioni* scheda, const QDate& data, const QString& tipo) {
        scheda->editorData()->setDate(data);
        scheda->editorTipo()->setCurrentIndex(scheda->editorTipo()->findData(tipo));
    }
    static bool abilitato(SchedaDonazioni* scheda, NavigatoreDB::Pulsante p) {
        return scheda->dbNavDettagli->pulsante(p)->isEnabled();
    }

    // Presses a navigator button as a user would, after checking it is enabled; the failure
    // message is the button's enum number.
    static void premi(SchedaDonazioni* scheda, NavigatoreDB::Pulsante p) {
        QVERIFY2(abilitato(scheda, p), qPrintable(QString::number(p)));
        scheda->dbNavDettagli->pulsante(p)->trigger();
        // What the grid or the editors left to the event loop runs now.
        QTest::qWait(5);
    }
    // One complete insert through the navigator: New, fill the editors, let queued editor signals
    // run, then Save. It passes only if the save left edit mode, so a refused donation fails the
    // calling test here.
    static void nuova(SchedaDonazioni* scheda, const QDate& data, const QString& tipo = QStringLiteral("D")) {
        premi(scheda, NavigatoreDB::Nuovo);
        scrivi(scheda, data, tipo);
        QCoreApplication::processEvents();
        premi(scheda, NavigatoreDB::Salva);
        QVERIFY(!scheda->inModifica());
    }
    // The grid's rows as "date|type|note", and the database's for the donor.
    static QStringList griglia(SchedaDonazioni* scheda) {
        // Column 1 is read from Qt::UserRole, which holds the type code rather than the shown
        // text, so rows compare directly with registrate().
        QStringList righe;
        for (int r = 0; r < scheda->grdDonazioni->rowCount(); ++r)
            righe << QStringLiteral("%1|%2|%3")
                         .arg(scheda->grdDonazioni->item(r, 0)->text(),
                              scheda->grdDonazioni->item(r, 1)->data(Qt::UserRole).toString(),
                              scheda->grdDonazioni->item(r, 2)->text());
        return righe;
    }
    // The stored donations of one donor in the same "dd/MM/yyyy|type|note" shape as griglia(),
    // sorted by date, so equal lists mean the grid shows exactly what is stored and in date order.
    // The type is trimmed before comparing. A failed query yields an empty list, which then fails
    // the comparison.
    QStringList registrate(int tessera) {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral(
            "SELECT SDATA, IDTIPO, SNOTE FROM TB_DONAZIONI WHERE ITESSERA = ? ORDER BY SDATA"));
        q.addBindValue(tessera);
        QStringList righe;
        if (q.exec()) {
            while (q.next())
                righe << QStringLiteral("%1|%2|%3")
                             .arg(q.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                  q.value(1).toString().trimmed(), q.value(2).toString());
        }
        return righe;
    }
    void vaiA(TfrDonatori& s, int tessera) {
        // Moves the donor form to the card number; the short wait lets the donation tab reload for
        // the new donor before the current card is checked.
        QVERIFY(s.tbSysForm->Locate(QStringLiteral("ITESSERA"), tessera));
        QTest::qWait(5);
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), tessera);
    }

private slots:
    // Session values the screens read: operator level 0, a named operator and section 7 in group
    // 0, matching the IDGRUPPOSEZIONE the helpers insert.
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        sessione().LivelloOperatore = 0;
        sessione().OperatoreCorrente = QStringLiteral("mario");
        sessione().IdSezione = 7;
        sessione().IdGruppoSezione = 0;
    }
    void init() {
        // Each test starts from empty donor, donation, enabling and journal tables. Other tables,
        // TB_TIPODONAZIONI included, keep any change a test makes.
        for (const char* tabella : {"TB_DONATORI", "TB_DONAZIONI", "TB_ABILITAZIONI", "TB_ESPORTAZIONI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
    }
    void cleanupTestCase() { m_db.reset(); }

    void donazioniDellaScheda() {
        // A candidate ("C") with a per-year allowance of 0, so any counting donation is already
        // over the allowance.
        donatore(10, QStringLiteral("Rossi"), QStringLiteral("C"), QStringLiteral("S"), 0);
        donazione(10, QStringLiteral("2024-03-01"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.resize(1200, 760);
        s.show();
        SchedaDonazioni* scheda = s.tsDonazioni;
        // Records every donazioneSalvata emission; its arguments are checked after the successful
        // save.
        QSignalSpy salvate(scheda, &SchedaDonazioni::donazioneSalvata);
        QCOMPARE(scheda->grdDonazioni->rowCount(), 1);
        QVERIFY(abilitato(scheda, NavigatoreDB::Nuovo));
        QVERIFY(abilitato(scheda, NavigatoreDB::Modifica));
        QVERIFY(!abilitato(scheda, NavigatoreDB::Salva));
        // The last donation is 01/03/2024 and the next whole-blood date is 30/05/2024, 90 days
        // later.
        QVERIFY2(s.pnStato->lbProssima->text().contains(QStringLiteral("Sangue Intero dal 30/05/2024")),
                 qPrintable(s.pnStato->lbProssima->text()));

        // A new donation starts today; picking a counting type warns of the allowance.
        scheda->Nuova();
        QVERIFY(scheda->inModifica());
        QCOMPARE(scheda->editorData()->date(), QDate::currentDate());
        QVERIFY(!abilitato(scheda, NavigatoreDB::Nuovo));
        QVERIFY(abilitato(scheda, NavigatoreDB::Salva));
        const int d = scheda->editorTipo()->findData(QStringLiteral("D"));
        scheda->editorTipo()->setCurrentIndex(d);
        // setCurrentIndex from code does not emit activated, which only follows user interaction,
        // so the signal is emitted by hand to reach the allowance check.
        emit scheda->editorTipo()->activated(d);
        QCOMPARE(
            risposte.testi(),
            QStringList{"ATTENZIONE: N° Donazioni Effettuate superiore alle consntite per l'anno in corso!"});
        QCOMPARE(risposte.richieste().last().titolo, QStringLiteral("Donazioni Anno"));
        // Clears the recorded messages so the next check sees only what the save asks.
        risposte.azzera();

        // Too soon: refused, still in edit, nothing written.
        scrivi(scheda, QDate(2024, 5, 29), QStringLiteral("D"));
        QVERIFY(!scheda->Salva());
        QCOMPARE(risposte.testi(),
                 QStringList{"Intervallo di tempo trascorso dall''ultima donazione di questo "
                             "tipo insufficiente! Impossibile proseguire."});
        QCOMPARE(risposte.richieste().last().titolo, QStringLiteral("ATTENZIONE"));
        QVERIFY(scheda->inModifica());
        fotografa(&s, QStringLiteral("scheda-donazioni-in-inserimento"));
        risposte.azzera();

        // 30/05/2024 is exactly 90 days after the last donation and passes without any message.
        scrivi(scheda, QDate(2024, 5, 30), QStringLiteral("D"));
        QVERIFY(scheda->Salva());
        QVERIFY(risposte.testi().isEmpty());
        QVERIFY(!scheda->inModifica());
        QCOMPARE(scheda->grdDonazioni->rowCount(), 2);
        QCOMPARE(salvate.count(), 1);
        // Argument 1 of the signal is the donation date and argument 2 its type code.
        QCOMPARE(salvate.first().at(1).toDate(), QDate(2024, 5, 30));
        QCOMPARE(salvate.first().at(2).toString(), QStringLiteral("D"));
        // The donor is read again: the candidate is active, his total counts it.
        QCOMPARE(s.edTotale->text(), QStringLiteral("2"));
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("IDSTATO")).toString().trimmed(), QStringLiteral("A"));
        // The insert writes one journal row whose STIPO is "Z" and SOPERAZ "I".
        QCOMPARE(righe(QStringLiteral("SELECT STIPO || SOPERAZ FROM TB_ESPORTAZIONI")), QStringList{"ZI"});
        // The next eligible date moves on to 90 days after the new donation: 30/05/2024 plus 90
        // days is 28/08/2024.
        QVERIFY(s.pnStato->lbProssima->text().contains(QStringLiteral("Sangue Intero dal 28/08/2024")));
        fotografa(&s, QStringLiteral("scheda-donazioni"));

        // The same day again: refused and the date emptied.
        scheda->Nuova();
        scrivi(scheda, QDate(2024, 5, 30), QStringLiteral("D"));
        QVERIFY(!scheda->Salva());
        QCOMPARE(risposte.testi().last(),
                 QStringLiteral("ATTENZIONE: E'già presente una donazione per la data selezionata!"));
        // The refused date is emptied rather than left at 30/05/2024.
        QCOMPARE(scheda->editorData()->text().trimmed(), QString());
        scheda->Annulla();
        QCOMPARE(scheda->grdDonazioni->rowCount(), 2);

        // Only the note changed: saved, no journal row.
        scheda->grdDonazioni->selectRow(1);
        scheda->Modifica();
        scheda->editorNote()->setText(QStringLiteral("braccio sinistro"));
        QVERIFY(scheda->Salva());
        QCOMPARE(righe(QStringLiteral("SELECT SNOTE FROM TB_DONAZIONI WHERE SDATA = '2024-05-30'")),
                 QStringList{"braccio sinistro"});
        // A change to the note alone adds no journal row: the count stays at the single insert
        // row.
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), QStringList{"1"});

        // Delete after the navigator's question: a "Z"/"D" row, the state kept.
        risposte.azzera();
        // Queues Yes for the delete question before it is asked.
        risposte.accoda(Risposta::Yes);
        scheda->grdDonazioni->selectRow(1);
        // Emitting the navigator's signal takes the same path as the button, including its
        // confirmation question, instead of calling the tab's delete directly.
        emit scheda->dbNavDettagli->premuto(NavigatoreDB::Cancella);
        QCOMPARE(risposte.testi(), QStringList{"Cancellazione record selezionato?"});
        QCOMPARE(scheda->grdDonazioni->rowCount(), 1);
        QCOMPARE(
            righe(QStringLiteral("SELECT STIPO || SOPERAZ FROM TB_ESPORTAZIONI ORDER BY IPROGESPORTAZIONE")),
            (QStringList{"ZI", "ZD"}));
        QCOMPARE(s.edTotale->text(), QStringLiteral("1"));
        // Removing the donation brings the total back to 1 but does not return the donor to
        // candidate.
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("IDSTATO")).toString().trimmed(), QStringLiteral("A"));
    }

    // The daily path with the event loop running: ten donations in a row on
    // one donor, then more across three donors, saving, cancelling, editing
    // and deleting without reopening the screen; the grid always shows what
    // is stored.
    void dieciDonazioniDiFila() {
        donatore(10, QStringLiteral("Rossi"));
        donatore(11, QStringLiteral("Bianchi"));
        donatore(12, QStringLiteral("Verdi"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.resize(1200, 760);
        s.show();
        // The screen must really be shown so the grid and editors get their events through the
        // running loop.
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        SchedaDonazioni* scheda = s.tsDonazioni;
        // Every 100 days: no interval is ever in the way.
        const QDate inizio(2021, 1, 4);
        // giorno(n) is 4 January 2021 plus 100·n days; giorno(9) is 900 days later, so each date
        // is well past the previous one's interval.
        const auto giorno = [&inizio](int n) { return inizio.addDays(100 * n); };

        vaiA(s, 10);
        for (int n = 0; n < 5; ++n)
            nuova(scheda, giorno(n));
        QCOMPARE(griglia(scheda), registrate(10));
        QCOMPARE(scheda->grdDonazioni->rowCount(), 5);
        fotografa(&s, QStringLiteral("donatore-dopo-la-quinta-donazione"));
        fotografa(scheda, QStringLiteral("scheda-donazioni-dopo-la-quinta"));

        premi(scheda, NavigatoreDB::Nuovo);
        fotografa(scheda, QStringLiteral("scheda-donazioni-sesta-in-inserimento"));
        // Cancelling a new row leaves the grid at five rows with nothing stored.
        premi(scheda, NavigatoreDB::Annulla);
        QCOMPARE(scheda->grdDonazioni->rowCount(), 5);
        nuova(scheda, giorno(5));
        // Row 1 is giorno(1) because the grid is in date order; its note is checked at the end.
        scheda->grdDonazioni->selectRow(1);
        premi(scheda, NavigatoreDB::Modifica);
        scheda->editorNote()->setText(QStringLiteral("braccio destro"));
        premi(scheda, NavigatoreDB::Salva);
        scheda->grdDonazioni->selectRow(0);
        premi(scheda, NavigatoreDB::Modifica);
        // A date three days before the first donation with type "P", dropped by Cancel; the final
        // grid-to-table comparison shows none of it was stored.
        scrivi(scheda, inizio.addDays(-3), QStringLiteral("P"));
        premi(scheda, NavigatoreDB::Annulla);
        nuova(scheda, giorno(6));
        risposte.accoda(Risposta::Yes);
        // Deletes the row selected after the last save. The loop below saves giorno(6) again,
        // which succeeds only if that date is no longer stored, since a second donation on one day
        // is refused.
        premi(scheda, NavigatoreDB::Cancella);
        for (int n = 6; n < 10; ++n)
            nuova(scheda, giorno(n));
        // Row 9 is the last, giorno(9); it is moved one day later and keeps type "D".
        scheda->grdDonazioni->selectRow(9);
        premi(scheda, NavigatoreDB::Modifica);
        scrivi(scheda, giorno(9).addDays(1), QStringLiteral("D"));
        premi(scheda, NavigatoreDB::Salva);
        QCOMPARE(scheda->grdDonazioni->rowCount(), 10);
        QCOMPARE(griglia(scheda), registrate(10));
        QCOMPARE(registrate(10).at(1),
                 giorno(1).toString(QStringLiteral("dd/MM/yyyy")) + "|D|braccio destro");
        QCOMPARE(registrate(10).at(9), giorno(9).addDays(1).toString(QStringLiteral("dd/MM/yyyy")) + "|D|");

        // Across donors, without reopening the screen.
        vaiA(s, 11);
        // Moving to another donor reloads the grid; Bianchi has no donations yet.
        QCOMPARE(scheda->grdDonazioni->rowCount(), 0);
        nuova(scheda, giorno(0));
        // Modify right after saving, then Cancel, must leave the new row unchanged.
        premi(scheda, NavigatoreDB::Modifica);
        premi(scheda, NavigatoreDB::Annulla);
        nuova(scheda, giorno(1));
        vaiA(s, 12);
        premi(scheda, NavigatoreDB::Nuovo);
        premi(scheda, NavigatoreDB::Annulla);
        nuova(scheda, giorno(2));
        vaiA(s, 11);
        // Row 0 of donor 11 is giorno(0), so he ends with giorno(1) and giorno(3).
        scheda->grdDonazioni->selectRow(0);
        risposte.accoda(Risposta::Yes);
        premi(scheda, NavigatoreDB::Cancella);
        nuova(scheda, giorno(3));
        vaiA(s, 10);
        QCOMPARE(griglia(scheda), registrate(10));
        QCOMPARE(registrate(11).size(), 2);
        QCOMPARE(registrate(12).size(), 1);
        // One delete question for each of the two deletes, each answered with the queued Yes.
        QCOMPARE(risposte.testi(), QStringList(2, QStringLiteral("Cancellazione record selezionato?")));
        // Stored totals per donor: Rossi 10, Bianchi 2 after one delete, Verdi 1, all still
        // active.
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO, IDONAZIONI_TOT FROM TB_DONATORI ORDER BY ITESSERA")),
                 (QStringList{"A|10", "A|2", "A|1"}));
    }

    // The emptied date of the same-day refusal takes a date typed into it,
    // and its calendar opens on today, not on the editor's blank minimum.
    void dataSvuotataRiprendeLaDataScritta() {
        donatore(10, QStringLiteral("Rossi"));
        donazione(10, QStringLiteral("2024-03-01"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QApplication::setActiveWindow(&s);
        QVERIFY(QTest::qWaitForWindowActive(&s));
        SchedaDonazioni* scheda = s.tsDonazioni;
        premi(scheda, NavigatoreDB::Nuovo);
        // Same day as the stored donation, so the save is refused and the date emptied.
        scrivi(scheda, QDate(2024, 3, 1), QStringLiteral("D"));
        premi(scheda, NavigatoreDB::Salva);
        QCOMPARE(risposte.testi(), QStringList{ControlliDonazione::kStessoGiorno});
        QCOMPARE(scheda->editorData()->text().trimmed(), QString());

        // Clicks 6 pixels inside the right edge, on the date editor's drop-down button, to open
        // its calendar popup.
        QTest::mouseClick(scheda->editorData(), Qt::LeftButton, {},
                          QPoint(scheda->editorData()->width() - 6, scheda->editorData()->height() / 2));
        QTest::qWait(5);
        // The calendar must open on the current year, not on the year of the editor's minimum date
        // behind the blank text.
        QCOMPARE(scheda->editorData()->calendarWidget()->yearShown(), QDate::currentDate().year());
        // Hides the popup so the following navigator presses reach the tab.
        scheda->editorData()->calendarWidget()->window()->hide();

        premi(scheda, NavigatoreDB::Annulla);
        premi(scheda, NavigatoreDB::Nuovo);
        scrivi(scheda, QDate(2024, 3, 1), QStringLiteral("D"));
        premi(scheda, NavigatoreDB::Salva);
        QCOMPARE(scheda->editorData()->text().trimmed(), QString());
        scheda->editorData()->setFocus();
        // Digits typed into the emptied editor as day, month, year: 15, 06, 2024.
        QTest::keyClicks(scheda->editorData(), QStringLiteral("15062024"));
        QTest::keyClick(scheda->editorData(), Qt::Key_Tab);
        QTest::qWait(5);
        QCOMPARE(scheda->editorData()->date(), QDate(2024, 6, 15));
        // Tab goes on to the type, not to another row of the grid.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(scheda->editorTipo()));
        premi(scheda, NavigatoreDB::Salva);
        QCOMPARE(registrate(10).last(), QStringLiteral("15/06/2024|D|"));
    }

    // Dates nobody can have donated on are refused on the screen too, and
    // the donation stays in edit.
    void dateImpossibiliSullaScheda() {
        donatore(10, QStringLiteral("Rossi"));
        // Sets the birth date for every donor row; only Rossi exists.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET DNATO_IL = '1990-05-10'")));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        SchedaDonazioni* scheda = s.tsDonazioni;
        premi(scheda, NavigatoreDB::Nuovo);
        // 01/01/2100 is after today and must be refused.
        scrivi(scheda, QDate(2100, 1, 1), QStringLiteral("D"));
        premi(scheda, NavigatoreDB::Salva);
        QVERIFY(scheda->inModifica());
        // 01/01/1990 is before the birth date 10/05/1990 and must be refused.
        scrivi(scheda, QDate(1990, 1, 1), QStringLiteral("D"));
        premi(scheda, NavigatoreDB::Salva);
        QVERIFY(scheda->inModifica());
        QCOMPARE(risposte.testi().size(), 2);
        QVERIFY2(risposte.testi().at(0).contains(QStringLiteral("(01/01/2100) è successiva ad oggi")),
                 qPrintable(risposte.testi().at(0)));
        QVERIFY2(risposte.testi().at(1).contains(QStringLiteral("data di nascita del donatore (10/05/1990)")),
                 qPrintable(risposte.testi().at(1)));
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), QStringList{"0"});
        // Neither refusal writes a donation or changes the donor's state or state date.
        QCOMPARE(righe(QStringLiteral("SELECT IDSTATO, DSTATODATA FROM TB_DONATORI")), QStringList{"A|NULL"});
    }

    // The navigator is enabled from the same rules as every other door.
    void regoleDiStatoSullaScheda_data() { CasiStatoDonatore(); }
    void regoleDiStatoSullaScheda() {
        QFETCH(QString, stato);
        QFETCH(QString, verificato);
        QFETCH(bool, aggiunge);
        QFETCH(bool, cambia);
        donatore(10, QStringLiteral("Rossi"), stato, verificato);
        donazione(10, QStringLiteral("2024-03-01"));
        const bool pensionato = stato == QLatin1String("P");
        // A "P" donor is opened in "P" mode, where the donations tab is not part of the detail
        // pages.
        TfrDonatori s(pensionato ? QStringLiteral("P") : QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QTest::qWait(5);
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 10);
        QCOMPARE(s.pcDettagli->indexOf(s.tsDonazioni) >= 0, !pensionato);
        QCOMPARE(abilitato(s.tsDonazioni, NavigatoreDB::Nuovo), aggiunge);
        QCOMPARE(abilitato(s.tsDonazioni, NavigatoreDB::Modifica), cambia);
        QCOMPARE(abilitato(s.tsDonazioni, NavigatoreDB::Cancella), cambia);
    }

    // A woman inside the margin: the question, No keeps the donation in
    // edit with nothing written, Yes saves it.
    // A donation of today whose type prints labels offers the tube labels.
    void etichetteDopoLaDonazione() {
        donatore(12, QStringLiteral("Bianchi"));
        // The last donation is 100 days before today, beyond the 90 days the first test shows for
        // whole blood, so today's donation passes the interval check.
        donazione(12, QDate::currentDate().addDays(-100).toString(Qt::ISODate));
        // Turns on label printing for type "D" only for this test; init does not reset this table.
        QVERIFY(m_db->esegui("UPDATE TB_TIPODONAZIONI SET BSTAMPAETICHETTE = 'S' WHERE IDTIPODONAZ = 'D'"));
        RisponditoreProva risposte;
        // Answers No to the label question; the save already succeeded whatever the answer.
        risposte.accoda(Risposta::No);
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        s.tsDonazioni->Nuova();
        scrivi(s.tsDonazioni, QDate::currentDate(), QStringLiteral("D"));
        QVERIFY(s.tsDonazioni->Salva());
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // the flag set for later tests.
        QVERIFY(m_db->esegui("UPDATE TB_TIPODONAZIONI SET BSTAMPAETICHETTE = 'N' WHERE IDTIPODONAZ = 'D'"));
        QCOMPARE(risposte.testi(), QStringList{"Vuoi stampare le etichette?"});
    }

    // Closing the screen with a donation in edit asks as for the donor: Yes
    // saves it, No drops it, Cancel keeps the screen open with the donation.
    void chiusuraConDonazioneInModifica_data() {
        QTest::addColumn<Risposta>("risposta");
        QTest::addColumn<bool>("chiusa");
        QTest::addColumn<QStringList>("donazioni");
        // Rows show SDATA and IDTIPO joined by "|"; only Yes stores the 09/06/2024 donation.
        QTest::newRow("sì") << Risposta::Yes << true << QStringList{"2024-06-09|D"};
        QTest::newRow("no") << Risposta::No << true << QStringList{};
        QTest::newRow("annulla") << Risposta::Cancel << false << QStringList{};
    }
    void chiusuraConDonazioneInModifica() {
        QFETCH(Risposta, risposta);
        QFETCH(bool, chiusa);
        QFETCH(QStringList, donazioni);
        donatore(12, QStringLiteral("Bianchi"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        s.tsDonazioni->Nuova();
        scrivi(s.tsDonazioni, QDate(2024, 6, 9), QStringLiteral("D"));
        risposte.accoda(risposta);
        // close() returns false when the question is cancelled, keeping the screen and the row in
        // edit.
        QCOMPARE(s.close(), chiusa);
        QCOMPARE(risposte.testi().value(0), QStringLiteral("Conferma salvataggio dati."));
        // The question offers Yes, No and Cancel, not just Yes and No.
        QCOMPARE(risposte.richieste().value(0).pulsanti, Pulsanti::YesNoCancel);
        QCOMPARE(s.tsDonazioni->inModifica(), !chiusa);
        QCOMPARE(righe(QStringLiteral("SELECT SDATA, IDTIPO FROM TB_DONAZIONI")), donazioni);
    }

    void margineDellaDonatrice() {
        // Inserted by hand rather than with donatore() because the donor must be female ("F").
        QVERIFY(m_db->esegui(QStringLiteral(
            "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, IDSTATO, BVERIFICATO, "
            "IINDDONAZIONI, IDGRUPPOSEZIONE) VALUES (12, 12, 'Verdi', 'Anna', 'F', 'A', 'S', 4, 0)")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_ABILITAZIONI VALUES (12, 'D', 'S')")));
        donazione(12, QStringLiteral("2024-03-01"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        SchedaDonazioni* scheda = s.tsDonazioni;
        scheda->Nuova();
        // 09/06/2024 is 100 days after 01/03/2024; for this donor the rules ask a Yes/No question
        // instead of refusing outright.
        scrivi(scheda, QDate(2024, 6, 9), QStringLiteral("D"));
        risposte.accoda(Risposta::No);
        // The queued No refuses the save: still in edit, and only the existing donation stored.
        QVERIFY(!scheda->Salva());
        QCOMPARE(risposte.testi(),
                 QStringList{"Intervallo di tempo trascorso dall''ultima donazione di questo "
                             "tipo insufficiente,PROSEGUIRE COMUNQUE?"});
        QCOMPARE(risposte.richieste().last().titolo, QStringLiteral("ATTENZIONE!!"));
        QCOMPARE(risposte.richieste().last().pulsanti, Pulsanti::YesNo);
        QVERIFY(scheda->inModifica());
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), QStringList{"1"});
        risposte.accoda(Risposta::Yes);
        // The same row saved again with Yes is stored and appears in the grid.
        QVERIFY(scheda->Salva());
        QCOMPARE(righe(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), QStringList{"2"});
        QCOMPARE(scheda->grdDonazioni->rowCount(), 2);
    }

    // Suspended, inactive, former and deceased donors get no new donation;
    // an unverified one none at all; nothing while the donor is in edit.
    void abilitazioneDelNavigatore_data() {
        QTest::addColumn<QString>("stato");
        QTest::addColumn<QString>("verificato");
        QTest::addColumn<bool>("nuova");
        QTest::addColumn<bool>("modifica");
        QTest::newRow("attivo") << "A"
                                << "S" << true << true;
        QTest::newRow("esami") << "E"
                               << "S" << true << true;
        QTest::newRow("sospeso") << "S"
                                 << "S" << false << true;
        QTest::newRow("inattivo") << "I"
                                  << "S" << false << true;
        QTest::newRow("deceduto") << "D"
                                  << "S" << false << true;
        // An unverified donor allows neither new donations nor changes to existing ones.
        QTest::newRow("non verificato") << "A"
                                        << "N" << false << false;
    }
    void abilitazioneDelNavigatore() {
        QFETCH(QString, stato);
        QFETCH(QString, verificato);
        QFETCH(bool, nuova);
        QFETCH(bool, modifica);
        donatore(10, QStringLiteral("Rossi"), stato, verificato);
        donazione(10, QStringLiteral("2024-03-01"));
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QCOMPARE(abilitato(s.tsDonazioni, NavigatoreDB::Nuovo), nuova);
        QCOMPARE(abilitato(s.tsDonazioni, NavigatoreDB::Modifica), modifica);
        QCOMPARE(abilitato(s.tsDonazioni, NavigatoreDB::Cancella), modifica);
        // Only a verified donor is put into edit, to check that the tab's New and Modify are off
        // while the donor form is being edited.
        if (verificato == QLatin1String("S")) {
            QVERIFY(s.tbSysForm->Edit());
            QVERIFY(!abilitato(s.tsDonazioni, NavigatoreDB::Nuovo));
            QVERIFY(!abilitato(s.tsDonazioni, NavigatoreDB::Modifica));
        }
    }

    void caricamentoDonazioni() {
        donatore(10, QStringLiteral("Rossi"));
        // The doubled quote is SQL escaping, so the stored surname is D'Amico.
        donatore(11, QStringLiteral("D''Amico"));
        donazione(11, QStringLiteral("2024-05-01"));
        RisponditoreProva risposte;
        TfrCaricaDonazioni s(m_db->db());
        s.show();
        QCOMPARE(s.windowTitle(), QStringLiteral("Caricamento Donazioni"));
        // No type yet: no list, no donor.
        QVERIFY(!s.dblcCodice->isEnabled());
        // ScegliTessera refuses any donor until a donation type is chosen.
        QVERIFY(!s.ScegliTessera(10));
        s.dtpDataDon->setDate(QDate(2024, 6, 10));
        s.dblcTipoDonaz->setCurrentIndex(s.dblcTipoDonaz->findData(QStringLiteral("D")));
        QVERIFY(s.dblcCodice->isEnabled());
        QVERIFY(!s.btInserisci->isEnabled());

        // Picked by card number: all three drop-downs follow.
        QVERIFY(s.ScegliTessera(10));
        QVERIFY(s.btInserisci->isEnabled());
        // The donor is shown in three formats: name with card in brackets, and card followed by
        // name.
        QCOMPARE(s.dblcNominativo->currentText(), QStringLiteral("Rossi Mario  (10)"));
        QCOMPARE(s.dblcTessera->currentText(), QStringLiteral("10  Rossi Mario"));
        QVERIFY(s.Inserisci());
        QCOMPARE(s.dbgrDonazioni->rowCount(), 1);
        QCOMPARE(s.dbgrDonazioni->item(0, 1)->text(), QStringLiteral("Rossi Mario"));
        // After a successful insert the code combo is cleared and Insert disabled, ready for the
        // next donor.
        QCOMPARE(s.dblcCodice->currentIndex(), -1);
        QVERIFY(!s.btInserisci->isEnabled());
        // A batch insert writes the same "Z"/"I" journal row as the tab, with the donation date.
        QCOMPARE(righe(QStringLiteral("SELECT STIPO || SOPERAZ, SDATA FROM TB_ESPORTAZIONI")),
                 QStringList{"ZI|2024-06-10"});

        // The same donor twice: refused, and he stays chosen.
        QVERIFY(s.ScegliTessera(10));
        QVERIFY(!s.Inserisci());
        QCOMPARE(risposte.testi(),
                 QStringList{"ATTENZIONE: E'già presente una donazione per la data selezionata!"});
        QVERIFY(s.btInserisci->isEnabled());
        // A refused insert keeps the donor chosen, so he can be corrected rather than retyped.
        QCOMPARE(s.dblcCodice->currentText(), QStringLiteral("10  Rossi Mario"));

        // The code typed and Enter: the donor is shown, nothing recorded;
        // the second Enter records, and his interval is too short here.
        risposte.azzera();
        // Clears the current choice so the typed text is the only input.
        s.dblcCodice->setCurrentIndex(-1);
        QTest::keyClicks(s.dblcCodice->lineEdit(), QStringLiteral("11"));
        // The first Enter only resolves the typed code to a donor.
        QTest::keyClick(s.dblcCodice->lineEdit(), Qt::Key_Return);
        QTest::qWait(5);
        QVERIFY(risposte.testi().isEmpty());
        QVERIFY(s.btInserisci->isEnabled());
        QCOMPARE(s.dblcNominativo->currentText(), QStringLiteral("D'Amico Mario  (11)"));
        QTest::keyClick(s.dblcCodice->lineEdit(), Qt::Key_Return);
        // The second Enter records, and D'Amico's last donation, 01/05/2024, is only 40 days
        // before 10/06/2024.
        QCOMPARE(risposte.testi(),
                 QStringList{"Intervallo di tempo trascorso dall''ultima donazione di questo "
                             "tipo insufficiente! Impossibile proseguire."});
        // Moving to 01/08/2024, 92 days after his last donation, also empties the batch grid.
        s.dtpDataDon->setDate(QDate(2024, 8, 1));
        QCOMPARE(s.dbgrDonazioni->rowCount(), 0);
        // Picked in the completer's list: the list takes the Enter and only
        // picks him.
        s.dblcCodice->setFocus();
        QTest::keyClicks(s.dblcCodice->lineEdit(), QStringLiteral("1"));
        QTest::qWait(5);
        QAbstractItemView* lista = s.dblcCodice->completer()->popup();
        QVERIFY(lista->isVisible());
        // Typing "1" lists more than one matching code; the second entry is card 11.
        lista->setCurrentIndex(lista->model()->index(1, 0));
        // The Enter is sent to the popup, which takes it to pick the entry without recording it.
        QTest::keyClick(lista, Qt::Key_Return);
        QTest::qWait(5);
        QVERIFY(!lista->isVisible());
        QCOMPARE(s.dblcTessera->currentText(), QStringLiteral("11  D'Amico Mario"));
        QCOMPARE(s.dbgrDonazioni->rowCount(), 0);
        // Enter in the field now records the chosen donor.
        QTest::keyClick(s.dblcCodice->lineEdit(), Qt::Key_Return);
        QCOMPARE(s.dbgrDonazioni->rowCount(), 1);
        QCOMPARE(s.dbgrDonazioni->item(0, 1)->text(), QStringLiteral("D'Amico Mario"));
        fotografa(&s, QStringLiteral("caricamento-donazioni"));
    }

    void ricalcoloDallaFinestra() {
        donatore(10, QStringLiteral("Rossi"));
        donazione(10, QStringLiteral("2024-03-01"));
        // Stores a wrong progressive number so the recalculation has something to change.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONAZIONI SET IICREMENTALE = 9")));
        RisponditoreProva risposte;
        TfrRicalcDonazioni s(m_db->db());
        s.show();
        QCOMPARE(s.windowTitle(), QStringLiteral("Ricalcolo Totali Donazioni"));
        QTest::mouseClick(s.butAvviaRicalc, Qt::LeftButton);
        QVERIFY(risposte.testi().isEmpty());
        QCOMPARE(s.lbContatore->text(), QStringLiteral("1"));
        QCOMPARE(s.pbAvanzamento->value(), s.pbAvanzamento->maximum());
        // The only donation of the donor gets progressive 1.
        QCOMPARE(righe(QStringLiteral("SELECT IICREMENTALE FROM TB_DONAZIONI")), QStringList{"1"});
        QCOMPARE(s.lbEsito->text(), QStringLiteral("Ricalcolo completato: 1 donazioni e 0 totali corretti."));
        fotografa(&s, QStringLiteral("ricalcolo-donazioni"));
    }
};

QTEST_MAIN(TstMascheraDonazioni)
#include "tst_maschera_donazioni.moc"

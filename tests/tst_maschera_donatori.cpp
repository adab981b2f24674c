// The donor screen as the operator uses it, drawn offscreen on a real
// database: a new donor with a reclaimed number, a refused save that keeps
// the row in edit, renumbering, the unverified donor, the state selector,
// the archive moves, delete and the telephone warnings.
#include "BarraStatoDonatore.h"
#include "CampoMaschera.h"
#include "ColoraCampo.h"
#include "DatabaseDiProva.h"
#include "EseguiDialogo.h"
#include "GrigliaSpunte.h"
#include "NavigatoreDB.h"
#include "RisponditoreProva.h"
#include "SchedaDonazioni.h"
#include "Sessione.h"
#include "TfrConsegnati.h"
#include "TfrDonatori.h"
#include "TfrEditorTesto.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

// Each slot below builds its own TfrDonatori on the shared test database and drives it through
// tbSysForm, the navigator buttons or real keys and clicks. It then checks both the widgets and
// the rows the screen wrote. init() empties the donor tables before every slot and every data row,
// so no slot sees another's donors.
class TstMascheraDonatori : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Reads the first value the query returns as an int. It serves both COUNT(*) queries and
    // single-number columns such as ITESSERA, so each query here is written to yield one row.
    int conta(const QString& sql) { return m_db->valore(sql).toInt(); }
    // Trimmed, so a column value that comes back padded with spaces compares equal to the text the
    // test expects. A NULL column reads as an empty string, which the award-date rows rely on.
    QString testo(const QString& sql) { return m_db->valore(sql).toString().trimmed(); }
    // Inserts a male donor born 1970-01-01 in section group 0, with ITESSERA and ICODICE both set
    // to the card number. Verified defaults to "S"; tests of the unverified header pass "N".
    void donatore(int tessera, const QString& cognome, const QString& stato,
                  const QString& verificato = QStringLiteral("S")) {
        // QVERIFY in a helper only leaves the helper on failure. Qt still records the failure, and
        // the calling slot carries on.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SSESSO, DNATO_IL, "
                           "IDSTATO, BVERIFICATO, IDGRUPPOSEZIONE) VALUES (%1, %1, '%2', 'M', "
                           "'1970-01-01', '%3', '%4', 0)")
                .arg(tessera)
                .arg(cognome, stato, verificato)));
        // Each donor gets exactly one enabling row, type 'D' enabled. eliminazione counts on this
        // when it expects one row left after deleting one of two donors.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_ABILITAZIONI VALUES (%1, 'D', 'S')").arg(tessera)));
    }
    // Inserts the award for milestone 1 as not yet delivered (BCONSEGNATA 'N'). It feeds the
    // delivery-date test and the check that Nuovo clears the award grid.
    void benemerenzaDaConsegnare(int tessera) {
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, SBENEMERENZA, "
                                        "BCONSEGNATA) VALUES (%1, 1, 'Bronzo', 'N')")
                             .arg(tessera)));
    }
    // No freed numbers taken: a new donor is proposed the generator's next.
    void prossimaTesseraDalGeneratore(int tessera) {
        // The generator is set one below the wanted number, so its next value is that number. For
        // example, prossimaTesseraDalGeneratore(6) sets it to 5, Nuovo proposes 6, and the escape
        // and cancel tests then check that it still reads 5.
        QVERIFY(m_db->esegui(QStringLiteral("SET GENERATOR GEN_TB_DONATORI_ID TO %1").arg(tessera - 1)));
        sessione().RecuperoTessere = false;
    }
    // The screen shown and active, as the operator finds it: keys go where
    // the focus is and the screen's shortcuts work.
    static void mostraAttiva(TfrDonatori& s) {
        s.show();
        // Showing alone does not make the window active. Without activation,
        // QApplication::focusWidget() can be null and keyClicks aimed at it would reach nothing.
        QApplication::setActiveWindow(&s);
        QVERIFY(QTest::qWaitForWindowActive(&s));
    }
    // Triggers the navigator's action as the operator's click would. The 5 ms wait lets queued
    // events settle before the caller checks the form's state.
    static void premi(TfrDonatori& s, NavigatoreDB::Pulsante pulsante) {
        s.DBNav->pulsante(pulsante)->trigger();
        QTest::qWait(5);
    }
    // Found by object name rather than through campi, because the notes box is reached by name
    // only.
    static QTextEdit* casellaNote(TfrDonatori& s) { return s.findChild<QTextEdit*>(QStringLiteral("MNOTE")); }
    static QPushButton* pulsanteModificaNote(TfrDonatori& s) {
        return s.findChild<QPushButton*>(QStringLiteral("btModificaNote"));
    }
    static GrigliaSpunte* grigliaBenemerenze(TfrDonatori& s) {
        return s.findChild<GrigliaSpunte*>(QStringLiteral("dbgBenemerenze"));
    }
    // campi maps a column name to its widget. qobject_cast yields null when that widget is not a
    // line edit; SSESSO, for example, is a combo box.
    static QLineEdit* casella(TfrDonatori& s, const char* colonna) {
        return qobject_cast<QLineEdit*>(s.campi.value(QLatin1String(colonna)));
    }
    // Sets the three values the save demands straight into the form model, bypassing the widgets.
    // An empty sesso is how unRifiutoTieneLaSchedaInModifica provokes the refusal.
    static void compila(TfrDonatori& s, const QString& cognome, const QString& sesso) {
        s.tbSysForm->impostaValore(QStringLiteral("SCOGNOME"), cognome);
        s.tbSysForm->impostaValore(QStringLiteral("SSESSO"), sesso);
        s.tbSysForm->impostaValore(QStringLiteral("DNATO_IL"), QDate(1990, 4, 5));
    }

private slots:
    // Runs once, so one database serves the whole run. The session fields set here are global:
    // "mario" is the operator that consegnati expects to find written, and IdGruppoSezione 0 is
    // what primaAperturaOccupaLArea restores after changing it.
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        sessione().LivelloOperatore = 0;
        sessione().OperatoreCorrente = QStringLiteral("mario");
        sessione().IdSezione = 7;
        sessione().IdGruppoSezione = 0;
    }
    // Runs before every slot and before each data row. Rows with ITESSERA 0 in TB_INTERVALLI
    // survive because intervalliPersonalizzati reads them as the general intervals. The generator
    // goes back to 0, and number recovery is switched on again because several slots turn it off.
    void init() {
        for (const char* tabella : {"TB_DONATORI", "TB_DONAZIONI", "TB_ABILITAZIONI", "TB_RECUP_TESS",
                                    "TB_BENEMERENZE", "TB_ESPORTAZIONI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_INTERVALLI WHERE ITESSERA <> 0")));
        QVERIFY(m_db->esegui(QStringLiteral("SET GENERATOR GEN_TB_DONATORI_ID TO 0")));
        sessione().RecuperoTessere = true;
    }
    void cleanupTestCase() { m_db.reset(); }

    // Donor 100 exists and 12 sits in the freed-number table. Insert must propose 12 with a
    // warning, and the save must use up the freed number, give the new donor two enabling rows and
    // write one 'T' 'I' journal row.
    void nuovoDonatoreConTesseraRecuperata() {
        donatore(100, QStringLiteral("Rossi"), QStringLiteral("A"));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_RECUP_TESS (ITESSERA) VALUES (12)")));
        // Collects the messages the screen raises while it lives. testi() returns their texts,
        // richieste() the full requests, and accoda() queues the answer for the next question.
        RisponditoreProva risposte;
        // "D" opens the donor archive; spostamentiTraGliArchivi opens the pensioner archive with
        // "P".
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QCOMPARE(s.windowTitle(), QStringLiteral("Scheda Donatore"));
        QCOMPARE(s.butSposta->text(), QStringLiteral("-> Pensionati"));
        QVERIFY(s.ISCodice->isEnabled());
        // Insert returns true only when the new row was started. The proposal and its warning
        // happen inside this call.
        QVERIFY(s.tbSysForm->Insert());
        QCOMPARE(risposte.testi(), QStringList{"Recuperato n° Tessera [12]"});
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("ATTENZIONE!"));
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 12);
        // While inserting, both the code search box and the archive move button are disabled; both
        // come back after the save.
        QVERIFY(!s.ISCodice->isEnabled());
        QVERIFY(!s.butSposta->isEnabled());
        compila(s, QStringLiteral("Verdi"), QStringLiteral("F"));
        QVERIFY(s.tbSysForm->Post());
        // Concatenating SCOGNOME and IDSTATO checks two columns in one query. "VerdiC" means the
        // new donor was stored with state 'C'.
        QCOMPARE(testo(QStringLiteral("SELECT SCOGNOME || IDSTATO FROM TB_DONATORI WHERE ITESSERA = 12")),
                 QStringLiteral("VerdiC"));
        // The freed number is gone from TB_RECUP_TESS once the donor holding it is saved.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_RECUP_TESS")), 0);
        // Two enabling rows for the new donor, where the helper gives existing donors only one.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE ITESSERA = 12")), 2);
        QCOMPARE(testo(QStringLiteral("SELECT STIPO || SOPERAZ FROM TB_ESPORTAZIONI")), QStringLiteral("TI"));
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 12);
        QVERIFY(s.ISCodice->isEnabled());
        QCOMPARE(s.grdAbilitazioni->rowCount(), 2);
    }

    // A save refused for a missing sex leaves the row in edit, so the operator can correct it.
    // Annulla must then leave no donor behind and the generator still at 0, so the refused insert
    // used no number.
    void unRifiutoTieneLaSchedaInModifica() {
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QVERIFY(s.tbSysForm->Insert());
        compila(s, QStringLiteral("Neri"), QString());
        QVERIFY(!s.tbSysForm->Post());
        QCOMPARE(risposte.testi().last(), QStringLiteral("Specificare Sesso Donatore"));
        QVERIFY(s.tbSysForm->inModifica());
        s.Annulla();
        QVERIFY(!s.tbSysForm->inModifica());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI")), 0);
        // GEN_ID with step 0 reads the generator without advancing it. RDB$DATABASE is Firebird's
        // one-row system table.
        QCOMPARE(conta(QStringLiteral("SELECT GEN_ID(GEN_TB_DONATORI_ID, 0) FROM RDB$DATABASE")), 0);
    }

    // Renumbering 100 to 250 from the edit must move the enabling row to 250 and put 100 into
    // TB_RECUP_TESS, where a later Insert can propose it again.
    void rinumerazioneDallaScheda() {
        donatore(100, QStringLiteral("Rossi"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QVERIFY(s.tbSysForm->Edit());
        s.tbSysForm->impostaValore(QStringLiteral("ITESSERA"), 250);
        QVERIFY(s.tbSysForm->Post());
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE ITESSERA = 250")), 1);
        QCOMPARE(conta(QStringLiteral("SELECT ITESSERA FROM TB_RECUP_TESS")), 100);
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 250);
    }

    // Grey header, no edit until "Verificato" is ticked, which writes its
    // journal row and saves as the mouse leaves the box.
    void donatoreNonVerificato() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"), QStringLiteral("N"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        // An unverified donor's state header is painted (128, 128, 128) and the Modifica button is
        // disabled; Edit() is refused as well.
        QCOMPARE(s.pnStato->palette().color(QPalette::Window), QColor(128, 128, 128));
        QVERIFY(!s.DBNav->pulsante(NavigatoreDB::Modifica)->isEnabled());
        QVERIFY(!s.tbSysForm->Edit());
        // Ticking the box alone puts the row in edit, and the 'T' 'I' journal row is already
        // written before any save.
        s.pnStato->cbVerificato->click();
        QVERIFY(s.tbSysForm->inModifica());
        QCOMPARE(testo(QStringLiteral("SELECT STIPO || SOPERAZ FROM TB_ESPORTAZIONI")), QStringLiteral("TI"));
        // The save on leaving is driven by the Leave event. Sending it directly stands in for the
        // mouse moving off the box.
        QEvent uscita(QEvent::Leave);
        QApplication::sendEvent(s.pnStato->cbVerificato, &uscita);
        QVERIFY(!s.tbSysForm->inModifica());
        QCOMPARE(testo(QStringLiteral("SELECT BVERIFICATO FROM TB_DONATORI")), QStringLiteral("S"));
        // Once saved as verified, the header turns (0, 255, 0) and Modifica is enabled.
        QCOMPARE(s.pnStato->palette().color(QPalette::Window), QColor(0, 255, 0));
        QVERIFY(s.DBNav->pulsante(NavigatoreDB::Modifica)->isEnabled());
    }

    void selettoreDiStato() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        // The state buttons are disabled while browsing; button 2 becomes usable only after
        // Edit().
        QVERIFY(!s.pnStato->dbrgStato->button(2)->isEnabled());
        QVERIFY(s.tbSysForm->Edit());
        s.pnStato->dbrgStato->button(2)->click(); // "Sospeso"
        // Written with the save, not before.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), 0);
        // The header follows the chosen state at once, (255, 0, 0) for "Sospeso", though nothing
        // is stored yet.
        QCOMPARE(s.pnStato->palette().color(QPalette::Window), QColor(255, 0, 0));
        // The save writes three things together: a donation row of type 'S' dated today, state 'S'
        // with today's state date, and one journal row each for 'Z' 'E' and 'T' 'E'.
        QVERIFY(s.tbSysForm->Post());
        QCOMPARE(testo(QStringLiteral("SELECT IDTIPO FROM TB_DONAZIONI WHERE SDATA = CURRENT_DATE")),
                 QStringLiteral("S"));
        QCOMPARE(testo(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI")), QStringLiteral("S"));
        QCOMPARE(m_db->valore(QStringLiteral("SELECT DSTATODATA FROM TB_DONATORI")).toDate(),
                 QDate::currentDate());
        QCOMPARE(
            conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI WHERE STIPO = 'Z' AND SOPERAZ = 'E'")),
            1);
        QCOMPARE(
            conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI WHERE STIPO = 'T' AND SOPERAZ = 'E'")),
            1);
    }

    // A state chosen during an edit is part of the edit: "Annulla" leaves no
    // suspension row, no journal row and no state date behind, and the
    // header shows the stored state again.
    void statoSceltoPoiAnnullato() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        // Two rounds, so that whatever the first cancel leaves in the screen cannot make the
        // second edit write anything.
        for (int volta = 0; volta < 2; ++volta) {
            QVERIFY(s.tbSysForm->Edit());
            QTest::qWait(5);
            s.pnStato->dbrgStato->button(2)->click(); // "Sospeso"
            QTest::qWait(5);
            s.pnStato->dbrgStato->button(1)->click(); // "Esami"
            QTest::qWait(5);
            s.Annulla();
            QTest::qWait(5);
            QVERIFY(!s.tbSysForm->inModifica());
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")), 0);
            QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ESPORTAZIONI")), 0);
            // COALESCE turns a NULL state date into '-', so "A-" means state 'A' with no state
            // date stored.
            QCOMPARE(testo(QStringLiteral("SELECT IDSTATO || COALESCE(DSTATODATA, '-') FROM TB_DONATORI")),
                     QStringLiteral("A-"));
            QCOMPARE(s.pnStato->palette().color(QPalette::Window), QColor(0, 255, 0));
        }
        QVERIFY(risposte.testi().isEmpty());
    }

    // "Iniziali :" and "Donaz./Anno :" take digits only, as many as the
    // count can have.
    void numeriSoloCifre() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QVERIFY(s.tbSysForm->Edit());
        // static_cast assumes both count fields are line edits.
        auto* iniziali = static_cast<QLineEdit*>(s.campi.value(QStringLiteral("IDONAZIONI_INI")));
        auto* perAnno = static_cast<QLineEdit*>(s.campi.value(QStringLiteral("IINDDONAZIONI")));
        iniziali->setFocus();
        iniziali->selectAll();
        // Worked through: 1, 2 and 3 are taken, every letter and the '-' are dropped, and 4 and 5
        // are refused because the field already holds three digits, leaving "123".
        QTest::keyClicks(iniziali, QStringLiteral("1a2-b3c45"));
        QCOMPARE(iniziali->text(), QStringLiteral("123"));
        perAnno->setFocus();
        perAnno->selectAll();
        QTest::keyClicks(perAnno, QStringLiteral("x4y"));
        QCOMPARE(perAnno->text(), QStringLiteral("4"));
        // Salva saves the edit and returns whether it succeeded. The stored pair then reads
        // "123|4".
        QVERIFY(s.Salva());
        QCOMPARE(testo(QStringLiteral("SELECT IDONAZIONI_INI || '|' || IINDDONAZIONI FROM TB_DONATORI")),
                 QStringLiteral("123|4"));
        QVERIFY(risposte.testi().isEmpty());
    }

    void spostamentiTraGliArchivi() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        RisponditoreProva risposte;
        // The Yes is queued before the click, so the move's confirmation takes it.
        risposte.accoda(Risposta::Yes);
        {
            TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
            s.show();
            s.butSposta->click();
            QCOMPARE(
                risposte.testi().last(),
                QStringLiteral(
                    "ATTENZIONE! La procedura sposterà il DONATORE nell'archivio PENSIONATI: procedere?"));
            // Once moved, the donor leaves the donor archive's rows, so the screen holds none.
            QCOMPARE(s.tbSysForm->numeroRighe(), 0);
        }
        TfrDonatori p(QStringLiteral("P"), nullptr, m_db->db());
        p.show();
        QCOMPARE(p.windowTitle(), QStringLiteral("Scheda Pensionato"));
        QCOMPARE(p.butSposta->text(), QStringLiteral("-> Donatori"));
        // indexOf of -1 means the pensioner screen has no donations tab in pcDettagli.
        QCOMPARE(p.pcDettagli->indexOf(p.tsDonazioni), -1);
        QCOMPARE(p.tbSysForm->numeroRighe(), 1);
        // Answering No to the move back leaves the state at 'P'.
        risposte.accoda(Risposta::No);
        p.butSposta->click();
        QCOMPARE(testo(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI")), QStringLiteral("P"));
        risposte.accoda(Risposta::Yes);
        p.butSposta->click();
        // Moved back with Yes, the donor returns with state 'A' and BVERIFICATO 'N'.
        QCOMPARE(testo(QStringLiteral("SELECT IDSTATO || BVERIFICATO FROM TB_DONATORI")),
                 QStringLiteral("AN"));
        QCOMPARE(p.tbSysForm->numeroRighe(), 0);
    }

    void eliminazione() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        donatore(6, QStringLiteral("Galli"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        // The screen opens on donor 6, as tesseraDuplicata shows. Delete therefore removes 6,
        // together with its enabling row, and journals a 'T' 'D' row, leaving donor 5 as the
        // single row.
        QVERIFY(s.tbSysForm->Delete());
        QCOMPARE(conta(QStringLiteral("SELECT ITESSERA FROM TB_DONATORI")), 5);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_ABILITAZIONI")), 1);
        QCOMPARE(testo(QStringLiteral("SELECT STIPO || SOPERAZ FROM TB_ESPORTAZIONI")), QStringLiteral("TD"));
        QCOMPARE(s.tbSysForm->numeroRighe(), 1);
    }

    void avvisiDelTelefono() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        auto* cellulare = static_cast<QLineEdit*>(s.campi.value(QStringLiteral("STELEFONO2")));
        // Emitting editingFinished directly skips focus handling. While browsing, the check raises
        // no message.
        Q_EMIT cellulare->editingFinished();
        QVERIFY(risposte.testi().isEmpty());
        QVERIFY(s.tbSysForm->Edit());
        // A mobile field holding "0461 123456" raises the warning once editing ends; "335 1234567"
        // afterwards adds nothing, so the count stays at 1.
        cellulare->setText(QStringLiteral("0461 123456"));
        Q_EMIT cellulare->editingFinished();
        QCOMPARE(
            risposte.testi(),
            QStringList{"ATTENZIONE: il numero inserito potrebbe non riferirsi ad un numero di cellulare!"});
        cellulare->setText(QStringLiteral("335 1234567"));
        Q_EMIT cellulare->editingFinished();
        QCOMPARE(risposte.testi().size(), 1);
    }

    void intervalliPersonalizzati() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        // Counts the general intervals, stored under ITESSERA 0, that the grid shows before
        // personalising.
        const int generali = conta(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE ITESSERA = 0"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        auto* btPersonalizza = s.findChild<QPushButton*>(QStringLiteral("btPersonalizza"));
        auto* grdIntervalli = s.findChild<QTableWidget*>(QStringLiteral("grdIntervalli"));
        QVERIFY(btPersonalizza && grdIntervalli);
        QCOMPARE(btPersonalizza->text(), QStringLiteral("Personalizza"));
        QCOMPARE(grdIntervalli->rowCount(), generali);
        // General intervals are shown with background (255, 255, 128); personal ones show white.
        QCOMPARE(grdIntervalli->item(0, 0)->background().color(), QColor(255, 255, 128));
        // Personalizza copies every general row under donor 5 and renames the button "Default".
        btPersonalizza->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE ITESSERA = 5")), generali);
        QCOMPARE(btPersonalizza->text(), QStringLiteral("Default"));
        QCOMPARE(grdIntervalli->item(0, 0)->background().color(), QColor(Qt::white));
        // The days column is read-only while browsing.
        QVERIFY(!(grdIntervalli->item(0, 2)->flags() & Qt::ItemIsEditable));
        QVERIFY(s.tbSysForm->Edit());
        // An edit of a cell is written to TB_INTERVALLI straight away: MAX(IGIORNI) already reads
        // 120 before any save.
        grdIntervalli->item(0, 2)->setText(QStringLiteral("120"));
        QCOMPARE(conta(QStringLiteral("SELECT MAX(IGIORNI) FROM TB_INTERVALLI WHERE ITESSERA = 5")), 120);
        s.Annulla();
        // Restoring defaults asks first. No keeps the personal rows; the later Yes deletes them
        // all and restores the "Personalizza" caption.
        risposte.accoda(Risposta::No);
        btPersonalizza->click();
        QCOMPARE(risposte.testi().last(), QStringLiteral("Confermi ripristino Intervalli di Default?"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE ITESSERA = 5")), generali);
        risposte.accoda(Risposta::Yes);
        btPersonalizza->click();
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE ITESSERA = 5")), 0);
        QCOMPARE(btPersonalizza->text(), QStringLiteral("Personalizza"));
    }

    // Each tick is written at once with today's date and the operator.
    void consegnati() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        // TB_CONSEGNATI and TB_CONSEGNE are not emptied by init(), so this slot clears them here
        // and again at its end.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_CONSEGNATI")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_CONSEGNE (ICONSEGNA, SDESCRIZIONE) VALUES (1, 'Borsa')")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_CONSEGNATI VALUES (5, 1, 'N', '2020-01-01', 'anna')")));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QVERIFY(s.btConsegnati->isEnabled());
        QString titolo;
        // Replaces running the dialog with this lambda. The lambda reads the caption, ticks row 0
        // in column 2 and closes with Rejected.
        ImpostaEsecutoreDialoghi([&titolo](QDialog& dialogo) {
            auto* consegnati = qobject_cast<TfrConsegnati*>(&dialogo);
            titolo = consegnati->findChild<QLabel*>(QStringLiteral("pnSysDbForm"))->text();
            consegnati->Griglia->item(0, 2)->setCheckState(Qt::Checked);
            return int(QDialog::Rejected);
        });
        s.btConsegnati->click();
        // Passing an empty executor removes the lambda, so later dialogs are no longer answered by
        // it.
        ImpostaEsecutoreDialoghi({});
        QCOMPARE(titolo, QStringLiteral("Consegne a 5 - Conti"));
        // The tick is kept even though the dialog was rejected. It is written with the session's
        // operator and today's date, replacing the 'N', 2020 and "anna" of the seeded row.
        QCOMPARE(testo(QStringLiteral("SELECT BCONSEGNATO || SOPERATORE FROM TB_CONSEGNATI")),
                 QStringLiteral("Smario"));
        QCOMPARE(m_db->valore(QStringLiteral("SELECT DDATA FROM TB_CONSEGNATI")).toDate(),
                 QDate::currentDate());
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_CONSEGNATI")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_CONSEGNE")));
    }

    // Sub-group 1 is chosen by description and stored as its code; the
    // group line beside "Gruppo :" follows.
    void gruppoSanguigno() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        // Group 'A' with Rh '+' gives the header text "A Rh +    ", padded where the sub-groups
        // go.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDSGRUPPO = 'A', SRH = '+'")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_SOTTOGRUPPI1 (ISOTTOGRUPPO1, SDESCRIZIONE, IPOSIZIONE) "
                           "VALUES (90, 'Kp+', 2)")));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QCOMPARE(s.edStaGruppo->text(), QStringLiteral("A Rh +    "));
        auto* posizione2 = qobject_cast<QComboBox*>(s.campi.value(QStringLiteral("IDSOTTOGR1_2")));
        // Sub-group 90 is placed at position 2, so its description appears in the IDSOTTOGR1_2
        // combo at an index above 0.
        QVERIFY(posizione2->findText(QStringLiteral("Kp+")) > 0);
        QVERIFY(s.tbSysForm->Edit());
        posizione2->setCurrentIndex(posizione2->findText(QStringLiteral("Kp+")));
        QVERIFY(s.Salva());
        // The combo shows descriptions but stores the code: 90 is saved, and the header gains
        // "Kp+".
        QCOMPARE(conta(QStringLiteral("SELECT IDSOTTOGR1_2 FROM TB_DONATORI")), 90);
        QCOMPARE(s.edStaGruppo->text(), QStringLiteral("A Rh + Kp+   "));
        // init() does not clear TB_SOTTOGRUPPI1, so the added sub-group is removed here.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SOTTOGRUPPI1 WHERE ISOTTOGRUPPO1 = 90")));
    }

    // The first donor of an empty register, as the README tells the
    // newcomer: "+", surname, sex and birth date typed, save.
    void primoDonatoreComeNelLeggimi() {
        // With recovery off and the generator at 0, Nuovo proposes card 1.
        sessione().RecuperoTessere = false;
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        s.DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        QCOMPARE(s.campi.value(QStringLiteral("ITESSERA"))->property("text").toString(), QStringLiteral("1"));
        auto* cognome = qobject_cast<QLineEdit*>(s.campi.value(QStringLiteral("SCOGNOME")));
        cognome->setFocus();
        // The apostrophe in "D'Angelo" checks that a quote in a typed surname is saved as typed.
        QTest::keyClicks(cognome, QStringLiteral("D'Angelo"));
        auto* sesso = qobject_cast<QComboBox*>(s.campi.value(QStringLiteral("SSESSO")));
        // Sex is chosen by its text in the combo, the way the operator picks it.
        sesso->setCurrentIndex(sesso->findText(QStringLiteral("F")));
        auto* nata = qobject_cast<QLineEdit*>(s.campi.value(QStringLiteral("DNATO_IL")));
        nata->setFocus();
        // Typed as dd/MM/yyyy, the date is stored as 1990-04-05.
        QTest::keyClicks(nata, QStringLiteral("05/04/1990"));
        s.DBNav->pulsante(NavigatoreDB::Salva)->trigger();
        QCOMPARE(risposte.testi(), QStringList{});
        QVERIFY(!s.tbSysForm->inModifica());
        // righe() returns one string per row with the columns joined by '|'.
        QCOMPARE(m_db->righe(
                     QStringLiteral("SELECT ITESSERA, SCOGNOME, SSESSO, DNATO_IL, IDSTATO FROM TB_DONATORI")),
                 QStringList{"1|D'Angelo|F|1990-04-05|C"});
        QCOMPARE(m_db->righe(QStringLiteral("SELECT IDTIPODONAZ, BABILITATO FROM TB_ABILITAZIONI "
                                            "WHERE BABILITATO = 'S'")),
                 QStringList{"D|S"});
        // The first save creates one award row for each milestone in TB_TRAGUARDI, and one
        // delivery row for each item in TB_CONSEGNE.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_BENEMERENZE")),
                 conta(QStringLiteral("SELECT COUNT(*) FROM TB_TRAGUARDI")));
        QCOMPARE(grigliaBenemerenze(s)->rowCount(),
                 conta(QStringLiteral("SELECT COUNT(*) FROM TB_TRAGUARDI")));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_CONSEGNATI WHERE ITESSERA = 1")),
                 conta(QStringLiteral("SELECT COUNT(*) FROM TB_CONSEGNE")));
    }

    // Each row pairs the bytes stored in MNOTE with the plain text the notes box must show: rich
    // text, HTML and plain text.
    void noteDelVecchioProgramma_data() {
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<QString>("testo");
        QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi {\\b Allergico} alla penicillina, citt\\'e0}")
                             << QString::fromUtf8("Allergico alla penicillina, città");
        QTest::newRow("html") << QByteArray("<html><body><p><b>Ciao</b> à</p></body></html>")
                              << QString::fromUtf8("Ciao à");
        QTest::newRow("testo") << QByteArray("Solo testo") << "Solo testo";
    }
    void noteDelVecchioProgramma() {
        QFETCH(QByteArray, note);
        QFETCH(QString, testo);
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("UPDATE TB_DONATORI SET MNOTE = ?"));
        // Bound as a QByteArray, so the bytes are stored as given rather than built into the SQL.
        q.addBindValue(note);
        QVERIFY(q.exec());
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QCOMPARE(casellaNote(s)->toPlainText(), testo);
        // While browsing the notes box is read-only; changes go through "Modifica Note".
        QVERIFY(casellaNote(s)->isReadOnly());
    }

    // "Modifica Note" opens the editor on the old RTF note; OK puts the note,
    // as HTML, into the donor now in edit and the save writes it; Cancel
    // leaves the donor browsing with his note as it was.
    void modificaNote_data() {
        QTest::addColumn<bool>("conferma");
        QTest::newRow("ok") << true;
        QTest::newRow("annulla") << false;
    }
    void modificaNote() {
        QFETCH(bool, conferma);
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        const QByteArray rtf("{\\rtf1\\ansi {\\b Allergico} alla penicillina, citt\\'e0}");
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("UPDATE TB_DONATORI SET MNOTE = ?"));
        q.addBindValue(rtf);
        QVERIFY(q.exec());
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QVERIFY(pulsanteModificaNote(s)->isEnabled());
        QString titolo;
        QString mostrato;
        // The previous executor is kept and put back right after the click. The lambda appends " e
        // al lattice" at the end of the text and answers Accepted or Rejected by the data row.
        const EsecutoreDialoghi precedente = ImpostaEsecutoreDialoghi([&](QDialog& d) {
            auto& editor = static_cast<TfrEditorTesto&>(d);
            titolo = editor.windowTitle();
            mostrato = editor.reTesto->toPlainText();
            editor.reTesto->moveCursor(QTextCursor::End);
            editor.reTesto->insertPlainText(QStringLiteral(" e al lattice"));
            return conferma ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        pulsanteModificaNote(s)->click();
        ImpostaEsecutoreDialoghi(precedente);
        QCOMPARE(titolo, QStringLiteral("Note Donatore"));
        // The editor shows the stored RTF as its plain text.
        QCOMPARE(mostrato, QStringLiteral("Allergico alla penicillina, città"));
        // Accepting puts the row in edit; cancelling leaves it browsing.
        QCOMPARE(s.tbSysForm->inModifica(), conferma);
        if (!conferma) {
            // On cancel, the stored bytes are still the original RTF.
            QCOMPARE(m_db->valore(QStringLiteral("SELECT MNOTE FROM TB_DONATORI")).toByteArray(), rtf);
            QCOMPARE(casellaNote(s)->toPlainText(), QStringLiteral("Allergico alla penicillina, città"));
            return;
        }
        const QString atteso = QStringLiteral("Allergico alla penicillina, città e al lattice");
        QCOMPARE(casellaNote(s)->toPlainText(), atteso);
        QVERIFY(s.Salva());
        const QString scritto = testo(QStringLiteral("SELECT MNOTE FROM TB_DONATORI"));
        // The saved note is rich text. Read back through QTextDocument, it gives the edited plain
        // text.
        QVERIFY(Qt::mightBeRichText(scritto));
        QTextDocument riletto;
        riletto.setHtml(scritto);
        QCOMPARE(riletto.toPlainText(), atteso);
        QCOMPARE(casellaNote(s)->toPlainText(), atteso);
    }

    // An unverified donor's notes cannot be edited, as the donor himself.
    void noteDelNonVerificato() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"), QStringLiteral("N"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        // The button is disabled for an unverified donor, just as Modifica is.
        QVERIFY(!pulsanteModificaNote(s)->isEnabled());
    }

    // A hand-typed award date is kept as dd/mm/yyyy and saved; one that is
    // no date is refused and the date stays as it was.
    void dataBenemerenzaAMano_data() {
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("scritta");
        QTest::addColumn<QString>("mostrata");
        QTest::addColumn<QString>("salvata");
        QTest::addColumn<QStringList>("messaggi");
        // "prima", when not empty, is written before "scritta". The expected columns give the cell
        // text after "scritta", the DCONSEGNA read back, and the messages raised.
        QTest::newRow("giorno e mese corti") << ""
                                             << "5/3/2020"
                                             << "05/03/2020"
                                             << "2020-03-05" << QStringList{};
        QTest::newRow("completa") << ""
                                  << "17/11/2019"
                                  << "17/11/2019"
                                  << "2019-11-17" << QStringList{};
        const QStringList rifiuto{"Data non valida: scrivere la data come gg/mm/aaaa."};
        // 31/02/2020 is no date: the cell stays empty, the message is raised and nothing is saved,
        // so DCONSEGNA reads as empty.
        QTest::newRow("non è una data") << ""
                                        << "31/02/2020"
                                        << ""
                                        << "" << rifiuto;
        // Month 13 is refused, and the cell goes back to the previous good date, 05/03/2020, which
        // is what gets saved.
        QTest::newRow("non è una data dopo una buona") << "5/3/2020"
                                                       << "5/13/2020"
                                                       << "05/03/2020"
                                                       << "2020-03-05" << rifiuto;
    }
    void dataBenemerenzaAMano() {
        QFETCH(QString, prima);
        QFETCH(QString, scritta);
        QFETCH(QString, mostrata);
        QFETCH(QString, salvata);
        QFETCH(QStringList, messaggi);
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, SBENEMERENZA, "
                                        "BCONSEGNATA) VALUES (5, 1, 'Bronzo', 'S')")));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QTableWidgetItem* data = grigliaBenemerenze(s)->item(0, 2);
        // The date cell is editable only during an edit.
        QVERIFY(!(data->flags() & Qt::ItemIsEditable));
        QVERIFY(s.tbSysForm->Edit());
        QVERIFY(data->flags() & Qt::ItemIsEditable);
        if (!prima.isEmpty())
            data->setText(prima);
        // setText alone triggers the check and the reformatting, with no editor opened.
        data->setText(scritta);
        QCOMPARE(data->text(), mostrata);
        QCOMPARE(risposte.testi(), messaggi);
        QVERIFY(s.Salva());
        QCOMPARE(testo(QStringLiteral("SELECT DCONSEGNA FROM TB_BENEMERENZE")), salvata);
    }

    // A tick alone, with no field of the donor changed, is saved too.
    void soloUnaSpunta() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        QVERIFY(s.tbSysForm->Edit());
        // Column 1 of the enabling grid holds the tick. Clearing it is the only change, and Salva
        // still writes 'N'.
        s.grdAbilitazioni->item(0, 1)->setCheckState(Qt::Unchecked);
        QVERIFY(s.Salva());
        QCOMPARE(testo(QStringLiteral("SELECT BABILITATO FROM TB_ABILITAZIONI WHERE ITESSERA = 5")),
                 QStringLiteral("N"));
    }

    // The filter dialog's "SottoGruppo 1" matches the descriptions of the
    // five positions joined, exactly or with "*".
    void filtroSottoGruppo1_data() {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<int>("trovati");
        // UNO and DUE are replaced by the two descriptions below. Donor 5 has Fya at position 1
        // and Jkb at position 3, joined as "FyaJkb"; donor 6 has only Jkb. So "FyaJkb" and "Fya*"
        // match donor 5 alone, and "JkbFya" matches no one.
        QTest::newRow("esatto") << "UNODUE" << 1;
        QTest::newRow("con asterisco") << "UNO*" << 1;
        QTest::newRow("nessuno") << "DUEUNO" << 0;
    }
    void filtroSottoGruppo1() {
        QFETCH(QString, valore);
        QFETCH(int, trovati);
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        donatore(6, QStringLiteral("Galli"), QStringLiteral("A"));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SOTTOGRUPPI1 WHERE ISOTTOGRUPPO1 IN (91, 92)")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SOTTOGRUPPI1 (ISOTTOGRUPPO1, SDESCRIZIONE, "
                                            "IPOSIZIONE) VALUES (91, 'Fya', 1)")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SOTTOGRUPPI1 (ISOTTOGRUPPO1, SDESCRIZIONE, "
                                            "IPOSIZIONE) VALUES (92, 'Jkb', 3)")));
        QVERIFY(m_db->esegui(QStringLiteral(
            "UPDATE TB_DONATORI SET IDSOTTOGR1_1 = 91, IDSOTTOGR1_3 = 92 WHERE ITESSERA = 5")));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDSOTTOGR1_2 = 92 WHERE ITESSERA = 6")));
        const QString uno = QStringLiteral("Fya");
        const QString due = QStringLiteral("Jkb");
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        bool offerto = false;
        // The cast reaches the base class's campi(), the list of filter fields, which the screen's
        // own campi map hides. The loop checks that "StaStGruppo1" is offered under its label.
        for (const CampoMaschera& campo : static_cast<const TfrSysDBForm&>(s).campi())
            offerto = offerto || (campo.nome == QLatin1String("StaStGruppo1") &&
                                  campo.etichetta == QLatin1String("SottoGruppo 1"));
        QVERIFY(offerto);
        valore.replace(QStringLiteral("UNO"), uno).replace(QStringLiteral("DUE"), due);
        // The filter dialog is set up before applicaFiltro is called. A failing count prints the
        // filter text the form applied.
        s.FiltroInitDialog();
        QVERIFY(s.applicaFiltro({{QStringLiteral("StaStGruppo1"), valore, {}, {}}}));
        QVERIFY2(s.tbSysForm->numeroRighe() == trovati, qPrintable(s.tbSysForm->filter()));
        QCOMPARE(risposte.testi(), QStringList{});
        if (trovati > 0)
            QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 5);
        // The sub-group references on the donors are cleared before the sub-groups they name are
        // deleted.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDSOTTOGR1_1 = NULL, IDSOTTOGR1_2 = NULL, "
                                        "IDSOTTOGR1_3 = NULL")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SOTTOGRUPPI1 WHERE ISOTTOGRUPPO1 IN (91, 92)")));
    }

    void ricercaIncrementale() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        donatore(6, QStringLiteral("Galli"), QStringLiteral("A"));
        donatore(7, QStringLiteral("Bruni"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.show();
        // Typing "Gal" moves to donor 6 and completes the box to "Galli", with the untyped "li"
        // selected.
        QTest::keyClicks(s.isCognome, QStringLiteral("Gal"));
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 6);
        // The box shows the surname found, the part not typed selected.
        QCOMPARE(s.isCognome->text(), QStringLiteral("Galli"));
        QCOMPARE(s.isCognome->selectedText(), QStringLiteral("li"));
        // The first Backspace removes only the selection, back to "Gal". The second removes a
        // typed letter.
        QTest::keyClick(s.isCognome, Qt::Key_Backspace);
        QCOMPARE(s.isCognome->text(), QStringLiteral("Gal"));
        QTest::keyClick(s.isCognome, Qt::Key_Backspace);
        QCOMPARE(s.isCognome->text(), QStringLiteral("Ga"));
        // "Gax" matches no surname, so the box keeps what was typed and the current donor stays 6.
        QTest::keyClicks(s.isCognome, QStringLiteral("x"));
        QCOMPARE(s.isCognome->text(), QStringLiteral("Gax"));
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 6);
        // A card typed into ISTessera does not move the form at once. The move comes later, which
        // QTRY waits for for up to 3000 ms.
        QTest::keyClicks(s.ISTessera, QStringLiteral("5"));
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 6);
        QTRY_COMPARE_WITH_TIMEOUT(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 5, 3000);
    }

    // A date typed into "Data Consegna" of an award not yet ticked means it
    // was handed over that day: the row is ticked and both are saved.
    void dataConsegnaScrittaSuUnaBenemerenzaNonSpuntata_data() {
        QTest::addColumn<int>("tasto");
        // Both Tab and Return must commit the typed date from the cell editor.
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Invio") << int(Qt::Key_Return);
    }
    void dataConsegnaScrittaSuUnaBenemerenzaNonSpuntata() {
        QFETCH(int, tasto);
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        benemerenzaDaConsegnare(5);
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        // Real clicks and keys need the window active and the focus set.
        mostraAttiva(s);
        premi(s, NavigatoreDB::Modifica);
        // Page 2 of pcPersonali is opened before clicking, so that the award grid's cell can be
        // clicked.
        s.pcPersonali->setCurrentIndex(2);
        QTest::qWait(5);
        GrigliaSpunte* griglia = grigliaBenemerenze(s);
        const QPoint cella = griglia->visualItemRect(griglia->item(0, 2)).center();
        // A click selects the cell; the double click opens its editor, which then has the focus
        // the typed date goes to.
        QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, cella);
        QTest::mouseDClick(griglia->viewport(), Qt::LeftButton, {}, cella);
        QTest::qWait(5);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10/05/2018"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tasto));
        QTest::qWait(5);
        QCOMPARE(griglia->item(0, 2)->text(), QStringLiteral("10/05/2018"));
        // Entering the date ticked the award row by itself, so the save stores 'S' with
        // 2018-05-10.
        QCOMPARE(griglia->item(0, 1)->checkState(), Qt::Checked);
        premi(s, NavigatoreDB::Salva);
        QVERIFY(!s.tbSysForm->inModifica());
        QCOMPARE(testo(QStringLiteral("SELECT BCONSEGNATA || '|' || DCONSEGNA FROM TB_BENEMERENZE")),
                 QStringLiteral("S|2018-05-10"));
        QCOMPARE(risposte.testi(), QStringList());
    }

    // "Modifica Note" opens the editor ready for typing: the keys go into
    // the note, Enter makes a new line, and the save keeps what was typed.
    void noteScritteAppenaAperto() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        s.pcPersonali->setCurrentIndex(1);
        bool apertaDopoInvio = false;
        const EsecutoreDialoghi precedente = ImpostaEsecutoreDialoghi([&](QDialog& d) {
            // The dialog is shown and activated for real, so typing goes wherever it sets the
            // focus. A dialog that never becomes active is answered Rejected.
            d.show();
            QApplication::setActiveWindow(&d);
            if (!QTest::qWaitForWindowActive(&d))
                return int(QDialog::Rejected);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Prova"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("fine"));
            // Checked after the Return, so a Return that had closed the editor would leave this
            // false.
            apertaDopoInvio = d.isVisible();
            d.hide();
            return int(QDialog::Accepted);
        });
        pulsanteModificaNote(s)->click();
        ImpostaEsecutoreDialoghi(precedente);
        QVERIFY(apertaDopoInvio);
        // Return became a line break in the note, and accepting put the row in edit with the typed
        // text.
        QCOMPARE(casellaNote(s)->toPlainText(), QStringLiteral("Prova\nfine"));
        QVERIFY(s.tbSysForm->inModifica());
        premi(s, NavigatoreDB::Salva);
        QVERIFY(!s.tbSysForm->inModifica());
        QTextDocument riletto;
        // The saved note is read back through QTextDocument, so its HTML form is compared as plain
        // text.
        riletto.setHtml(testo(QStringLiteral("SELECT MNOTE FROM TB_DONATORI")));
        QCOMPARE(riletto.toPlainText(), QStringLiteral("Prova\nfine"));
    }

    // Escape drops the edit or the insert wherever the cursor is, as
    // "Annulla" does: nothing typed is saved, no number is used up.
    void escapeDaUnCampo_data() {
        QTest::addColumn<bool>("nuovo");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("tasti");
        // Each row names a column and the keys typed there, during an edit or a new insert. They
        // cover line edits, the sex combo and the card field.
        QTest::newRow("modifica, cognome") << false << "SCOGNOME"
                                           << "Bianchi";
        QTest::newRow("modifica, data di nascita") << false << "DNATO_IL"
                                                   << "01/02/1980";
        QTest::newRow("modifica, sesso") << false << "SSESSO"
                                         << "F";
        QTest::newRow("nuovo, cognome") << true << "SCOGNOME"
                                        << "Bianchi";
        QTest::newRow("nuovo, tessera") << true << "ITESSERA"
                                        << "77";
    }
    void escapeDaUnCampo() {
        QFETCH(bool, nuovo);
        QFETCH(QString, colonna);
        QFETCH(QString, tasti);
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        // The generator is left at 5, so Nuovo proposes 6, and the check at the end shows that the
        // cancelled insert did not advance it.
        prossimaTesseraDalGeneratore(6);
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        premi(s, nuovo ? NavigatoreDB::Nuovo : NavigatoreDB::Modifica);
        QVERIFY(s.tbSysForm->inModifica());
        QWidget* campo = s.campi.value(colonna);
        campo->setFocus();
        QTest::qWait(5);
        // Selecting first makes the typing replace the field's content rather than add to it.
        if (auto* riga = qobject_cast<QLineEdit*>(campo))
            riga->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), tasti);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::qWait(5);
        QVERIFY(!s.tbSysForm->inModifica());
        // LIST joins every remaining row, so any extra donor or changed column would alter the
        // single expected string.
        QCOMPARE(testo(QStringLiteral("SELECT LIST(ITESSERA || SCOGNOME || SSESSO || DNATO_IL) FROM "
                                      "TB_DONATORI")),
                 QStringLiteral("5ContiM1970-01-01"));
        // The form shows the stored surname again, not what was typed.
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("SCOGNOME")).toString(), QStringLiteral("Conti"));
        QCOMPARE(conta(QStringLiteral("SELECT GEN_ID(GEN_TB_DONATORI_ID, 0) FROM RDB$DATABASE")), 5);
        QCOMPARE(risposte.testi(), QStringList());
    }

    // Nuovo shows an empty donor: no donations, rows or next-donation line
    // of the donor shown before, nor what a former holder of the proposed
    // number left behind.
    void nuovoDonatoreSchedaVuota() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        const int anno = QDate::currentDate().year();
        // Two donations, on 2 January of last year and of this year, give donor 5 a donation grid
        // of two rows and a next-donation line.
        for (const QString& data :
             {QStringLiteral("%1-01-02").arg(anno - 1), QStringLiteral("%1-01-02").arg(anno)})
            QVERIFY(m_db->esegui(
                QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (5, '%1', 'D')")
                    .arg(data)));
        benemerenzaDaConsegnare(5);
        QVERIFY(m_db->esegui(QStringLiteral("SET GENERATOR GEN_TB_DONATORI_ID TO 5")));
        // An enabling row for card 6, left with no donor, stands for what a former holder of that
        // number left. The Nuovo screen must not show it.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_ABILITAZIONI VALUES (6, 'D', 'S')")));
        sessione().RecuperoTessere = false;
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        QCOMPARE(s.tsDonazioni->grdDonazioni->rowCount(), 2);
        QVERIFY(!s.pnStato->lbProssima->text().isEmpty());
        QCOMPARE(grigliaBenemerenze(s)->rowCount(), 1);
        premi(s, NavigatoreDB::Nuovo);
        // With the generator at 5 and recovery off, Nuovo proposes 6.
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 6);
        QCOMPARE(s.tsDonazioni->grdDonazioni->rowCount(), 0);
        QCOMPARE(s.pnStato->lbProssima->text(), QString());
        QCOMPARE(s.grdAbilitazioni->rowCount(), 0);
        QCOMPARE(grigliaBenemerenze(s)->rowCount(), 0);
        // Cancelling restores donor 5's donations and next-donation line.
        premi(s, NavigatoreDB::Annulla);
        QCOMPARE(s.tsDonazioni->grdDonazioni->rowCount(), 2);
        QVERIFY(!s.pnStato->lbProssima->text().isEmpty());
    }

    // One Tab out of "Telefono" warns about the landline only: the box that
    // opens over "Cellulare" does not count as leaving it. Leaving
    // "Cellulare" with a landline number in it warns about it as usual.
    void unAvvisoPerCampoLasciato() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        // A real box takes the keyboard from the field that has it and gives
        // it back when it closes; a box over a box takes it from the first box.
        class RisponditoreCheCopre : public RisponditoreMessaggi {
        public:
            QStringList titoli;
            int aperti = 0;
            Risposta rispondi(const RichiestaMessaggio& richiesta) override {
                titoli << richiesta.titolo;
                // Only the first box moves the focus. With aperti at 0, it takes the focus widget
                // and aperti becomes 1, so a box opened inside it sees 1 and sends nothing.
                QWidget* coperto = aperti++ == 0 ? QApplication::focusWidget() : nullptr;
                if (coperto) {
                    QFocusEvent via(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                    QApplication::sendEvent(coperto, &via);
                    QFocusEvent torna(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
                    QApplication::sendEvent(coperto, &torna);
                }
                --aperti;
                // Every request is answered with its own default answer.
                return richiesta.rispostaPredefinita();
            }
        } risposte;
        // Installs this responder in place of the current one, which the call returns so it can be
        // restored.
        RisponditoreMessaggi* precedente = ImpostaRisponditoreMessaggi(&risposte);
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        premi(s, NavigatoreDB::Modifica);
        s.campi.value(QStringLiteral("STELEFONO"))->setFocus();
        QTest::qWait(5);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("333 1234567"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(5);
        // The titles are copied after the first Tab, to show that leaving "Telefono" with "333
        // 1234567" raised the "Telefono" box alone.
        const QStringList dopoTelefono = risposte.titoli;
        QCOMPARE(QApplication::focusWidget(), s.campi.value(QStringLiteral("STELEFONO2")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0461 123456"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(5);
        // The previous responder is restored before the comparisons. A failing QCOMPARE returns at
        // once and would otherwise leave the local responder installed.
        ImpostaRisponditoreMessaggi(precedente);
        QCOMPARE(dopoTelefono, QStringList{"Telefono"});
        QCOMPARE(risposte.titoli, (QStringList{"Telefono", "Cellulare"}));
    }

    // The card field takes digits only, nine at most; a field emptied by
    // mistake is told on leaving, and "Annulla" still gets the operator out.
    void tesseraSbagliataPoiAnnulla() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        prossimaTesseraDalGeneratore(6);
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        premi(s, NavigatoreDB::Nuovo);
        QLineEdit* tessera = casella(s, "ITESSERA");
        tessera->setFocus();
        tessera->selectAll();
        // Worked through: the 'a' is dropped, 1 to 9 make nine digits, and the final 0 is refused,
        // giving "123456789".
        QTest::keyClicks(tessera, QStringLiteral("12a34567890"));
        QCOMPARE(tessera->text(), QStringLiteral("123456789"));
        tessera->selectAll();
        // Emptying the field and leaving it with Tab raises the missing-card message.
        QTest::keyClick(tessera, Qt::Key_Backspace);
        QTest::keyClick(tessera, Qt::Key_Tab);
        QTest::qWait(5);
        QCOMPARE(risposte.testi(), QStringList{"Impossibile Proseguire senza aver inserito il n° Tessera"});
        // Annulla still ends the insert, with no second message, no donor added and the generator
        // still at 5.
        premi(s, NavigatoreDB::Annulla);
        QVERIFY(!s.tbSysForm->inModifica());
        QCOMPARE(risposte.testi().size(), 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI")), 1);
        QCOMPARE(conta(QStringLiteral("SELECT GEN_ID(GEN_TB_DONATORI_ID, 0) FROM RDB$DATABASE")), 5);
    }

    // However an insert ends without a donor, the next one is proposed the
    // same number.
    void propostaNonSaltata_data() {
        QTest::addColumn<int>("uscita");
        // The navigator button that ends each insert is passed through the data row as an int and
        // cast back.
        QTest::newRow("Salva senza scrivere") << int(NavigatoreDB::Salva);
        QTest::newRow("Annulla") << int(NavigatoreDB::Annulla);
    }
    void propostaNonSaltata() {
        QFETCH(int, uscita);
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        prossimaTesseraDalGeneratore(6);
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        // Two rounds: after either way of ending an insert without a donor, the next Nuovo
        // proposes 6 again.
        for (int volta = 0; volta < 2; ++volta) {
            premi(s, NavigatoreDB::Nuovo);
            QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 6);
            premi(s, NavigatoreDB::Pulsante(uscita));
            QVERIFY(!s.tbSysForm->inModifica());
        }
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI")), 1);
        QCOMPARE(risposte.testi(), QStringList());
    }

    // A card number another donor holds is refused as soon as it is typed.
    void tesseraDuplicata() {
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        donatore(6, QStringLiteral("Galli"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        // With donors 5 and 6, the screen opens on 6.
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), 6);
        premi(s, NavigatoreDB::Modifica);
        QLineEdit* tessera = casella(s, "ITESSERA");
        tessera->setFocus();
        tessera->selectAll();
        QTest::keyClicks(tessera, QStringLiteral("5"));
        QTest::keyClick(tessera, Qt::Key_Tab);
        QTest::qWait(5);
        // Card 5 is refused on leaving the field, with the "Tessera Duplicata" title, and the
        // field goes back to "6".
        QCOMPARE(risposte.testi(), QStringList{"N° Tessera duplicata: impossibile proseguire!"});
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Tessera Duplicata"));
        QCOMPARE(tessera->text(), QStringLiteral("6"));
        premi(s, NavigatoreDB::Salva);
        // LIST over an ordered subquery shows that after the save both donors keep their own
        // numbers and surnames.
        QCOMPARE(testo(QStringLiteral("SELECT LIST(ITESSERA || SCOGNOME) FROM (SELECT ITESSERA, SCOGNOME "
                                      "FROM TB_DONATORI ORDER BY ITESSERA)")),
                 QStringLiteral("5Conti,6Galli"));
    }

    // The first opening takes the main window's whole area, and in an area
    // the size of a 1280x800 display's nothing is squeezed: the buttons,
    // the section group's move among them, show their whole caption.
    void primaAperturaOccupaLArea_data() {
        QTest::addColumn<int>("gruppo");
        QTest::newRow("tutta la sezione") << 0;
        QTest::newRow("gruppo di sezione") << 1;
    }
    void primaAperturaOccupaLArea() {
        QFETCH(int, gruppo);
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDGRUPPOSEZIONE = %1").arg(gruppo)));
        sessione().IdGruppoSezione = gruppo;
        RisponditoreProva risposte;
        QMdiArea area;
        // The area is sized before the screen opens, and the first opening must fill its viewport.
        area.resize(1124, 720);
        area.show();
        // The QPointer turns null if the screen is deleted while the sub-window holds it.
        QPointer<TfrDonatori> s = new TfrDonatori(QStringLiteral("D"), nullptr, m_db->db());
        QMdiSubWindow* finestra = TfrSysDBForm::apri(s, &area);
        QTest::qWait(20);
        // The session group is reset right after the opening, before any check can end the slot,
        // so later slots start from group 0.
        sessione().IdGruppoSezione = 0;
        QCOMPARE(finestra->size(), area.viewport()->size());
        // Filling the area is done by sizing, not by maximising the sub-window.
        QVERIFY(!finestra->isMaximized());
        const QSize minima = s->minimumSizeHint();
        QVERIFY2(s->width() >= minima.width() && s->height() >= minima.height(),
                 qPrintable(QStringLiteral("%1x%2 < %3x%4")
                                .arg(s->width())
                                .arg(s->height())
                                .arg(minima.width())
                                .arg(minima.height())));
        // The section-group move button is shown only when the session has a group other than 0.
        QCOMPARE(s->butCambiaGruppoSezione->isVisible(), gruppo != 0);
        // Each visible button must be at least as wide as its size hint, so its caption is not
        // cut; the caption names the failing button.
        for (QPushButton* pulsante : s->findChildren<QPushButton*>()) {
            if (pulsante->isVisible())
                QVERIFY2(pulsante->width() >= pulsante->sizeHint().width(), qPrintable(pulsante->text()));
        }
        // The donor's IDGRUPPOSEZIONE matches the session's group, so the screen holds exactly
        // that one row.
        QCOMPARE(s->tbSysForm->numeroRighe(), 1);
    }

    // The filter dialog offers "Città" spelt right.
    void etichetteDelFiltro() {
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        QStringList etichette;
        // The qualified call reaches the base class's list of filter fields. All labels are joined
        // into the failure message.
        for (const CampoMaschera& campo : s.TfrSysDBForm::campi())
            etichette << campo.etichetta;
        QVERIFY2(etichette.contains(QStringLiteral("Città")), qPrintable(etichette.join(QLatin1Char('|'))));
    }

    // A value longer than its field shows its beginning: the blood group
    // before its sub-groups, the start of a long surname.
    void valoriLunghiDalPrincipio() {
        // The surname and the group with its sub-groups are longer than their boxes.
        donatore(5, QStringLiteral("Abbondanzieri Castelnuovo Sant"), QStringLiteral("A"));
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDSGRUPPO = 'AB', SRH = '+', "
                                            "SSOTTOGR2 = 'CCDDEEKKCWCW', SSOTTOGR3 = 'AGGL. > 1/200'")));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        QVERIFY(s.edStaGruppo->text().startsWith(QStringLiteral("AB Rh +")));
        // A cursor at 0 keeps the beginning of the text in view. The surname is checked again
        // after an edit is opened and cancelled.
        QCOMPARE(s.edStaGruppo->cursorPosition(), 0);
        QCOMPARE(casella(s, "SCOGNOME")->cursorPosition(), 0);
        premi(s, NavigatoreDB::Modifica);
        premi(s, NavigatoreDB::Annulla);
        QCOMPARE(casella(s, "SCOGNOME")->cursorPosition(), 0);
    }

    // The fields the operator can type in have the colour of editable
    // fields; the read-only ones the read-only colour. The state bar's text
    // can be read on every colour.
    void coloriDeiCampi() {
        // State 'I' gives the header (0, 0, 255) with white text.
        donatore(5, QStringLiteral("Conti"), QStringLiteral("I"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        // The application palette's Base colour is what an editable field is expected to show.
        const QColor bianco = QApplication::palette().color(QPalette::Base);
        const auto sfondo = [](QWidget* campo) { return campo->palette().color(QPalette::Base); };
        QCOMPARE(sfondo(s.edStaGruppo), kColoreSolaLettura);
        QCOMPARE(sfondo(s.edTotale), kColoreSolaLettura);
        QCOMPARE(sfondo(casella(s, "IDONAZIONI_INI")), kColoreSolaLettura);
        premi(s, NavigatoreDB::Modifica);
        // Entering edit gives the two count fields the editable colour; the group box stays
        // read-only.
        QCOMPARE(sfondo(casella(s, "IDONAZIONI_INI")), bianco);
        QCOMPARE(sfondo(casella(s, "IINDDONAZIONI")), bianco);
        QCOMPARE(sfondo(s.edStaGruppo), kColoreSolaLettura);
        const QPalette stato = s.pnStato->palette();
        QCOMPARE(stato.color(QPalette::Window), QColor(0, 0, 255));
        QCOMPARE(stato.color(QPalette::WindowText), QColor(Qt::white));
        // On the light green of "Attivo", the header's text turns black.
        s.pnStato->dbrgStato->button(0)->click(); // "Attivo", light green
        QCOMPARE(s.pnStato->palette().color(QPalette::WindowText), QColor(Qt::black));
        // The edit opened only to check colours is cancelled, so the state click is not saved.
        premi(s, NavigatoreDB::Annulla);
    }

    // A birth date typed as eight digits is read as a date and shown as
    // such; a text that is no date is taken away with a message, so the
    // screen never shows what the save would not keep.
    void dataScrittaDiSeguito_data() {
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<QString>("mostrata");
        QTest::addColumn<QStringList>("messaggi");
        // Worked through: "15031980" is read as day 15, month 03, year 1980; "1.2.1985" becomes
        // 01/02/1985; "31021980" is 31 February, which is refused, so the field goes back to the
        // stored 01/01/1970.
        QTest::newRow("otto cifre") << "15031980"
                                    << "15/03/1980" << QStringList{};
        QTest::newRow("con i punti") << "1.2.1985"
                                     << "01/02/1985" << QStringList{};
        QTest::newRow("non è una data")
            << "31021980"
            << "01/01/1970" << QStringList{"Data non valida: scrivere la data come gg/mm/aaaa."};
    }
    void dataScrittaDiSeguito() {
        QFETCH(QString, tasti);
        QFETCH(QString, mostrata);
        QFETCH(QStringList, messaggi);
        donatore(5, QStringLiteral("Conti"), QStringLiteral("A"));
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        mostraAttiva(s);
        premi(s, NavigatoreDB::Modifica);
        QLineEdit* nato = casella(s, "DNATO_IL");
        nato->setFocus();
        nato->selectAll();
        QTest::keyClicks(nato, tasti);
        QTest::keyClick(nato, Qt::Key_Tab);
        QTest::qWait(5);
        QCOMPARE(nato->text(), mostrata);
        QCOMPARE(risposte.testi(), messaggi);
        // The shown text is parsed back as dd/MM/yyyy. It must match both the form's value and
        // what the save stores.
        const QDate giorno = QDate::fromString(mostrata, QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(s.tbSysForm->valore(QStringLiteral("DNATO_IL")).toDate(), giorno);
        premi(s, NavigatoreDB::Salva);
        QVERIFY(!s.tbSysForm->inModifica());
        QCOMPARE(m_db->valore(QStringLiteral("SELECT DNATO_IL FROM TB_DONATORI")).toDate(), giorno);
    }
};

// QTEST_MAIN builds the application and runs every private slot in turn, each _data function
// feeding its slot's rows. The moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TstMascheraDonatori)
#include "tst_maschera_donatori.moc"

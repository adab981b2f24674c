// Login, the operators access dialog and the operators screen.
#include "DatabaseDiProva.h"
#include "Fotografia.h"
#include "Accesso.h"
#include "HashPassword.h"
#include "Installazione.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TABPasswordDlg.h"
#include "TCodiceServizioDlg.h"
#include "TPasswordDlg.h"
#include "TfrPassWord.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
// 14 characters, past the 8-character minimum; tests use it lowered or upper-cased to show that
// codes compare without regard to case.
const QString kCodiceSezione = QStringLiteral("Sant'Elia-2026");
}

// The slots run in order on one shared database, so each test that changes operators, codes or the
// company row puts them back. The fixture holds Anna at level 0 and bruno at level 1, and later
// counts of 2 operators rely on that.
class TstAccesso : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Writes straight into TB_PASSWORD, skipping the screen's save checks: the password is stored
    // as HashPassword::calcola's hash and SPASSWORDHIDE gets eight asterisks. Bound values let
    // quotes in codes and passwords reach the engine unchanged.
    bool operatore(const QString& codice, const QString& password, int livello) {
        QSqlQuery q(m_db->db());
        q.prepare(
            QStringLiteral("INSERT INTO TB_PASSWORD (SCODOPERATORE, SPASSWORD, SPASSWORDHIDE, ILIVELLOUTE) "
                           "VALUES (?, ?, '********', ?)"));
        q.addBindValue(codice);
        q.addBindValue(HashPassword::calcola(password));
        q.addBindValue(livello);
        return q.exec();
    }

private slots:
    void initTestCase() {
        // Any settings the code writes then go to Qt's test locations, not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Made current for code that looks up the data module instead of being handed one; cleared
        // in cleanupTestCase before the database goes.
        TDataMod::impostaCorrente(&m_db->dataMod());
        // Back to defaults, so installazione().codiceServizio is the built-in code that
        // dialogoDiAccesso_data reads.
        installazione() = Installazione{};
        // Section 1 with two groups, 0 and 5, linked to the company: the login dialog then lists
        // both, which is why cbGruppo counts 2 and index 1 means group 5.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_SEZIONI (SSEZIONE, SCITTA) VALUES ('Sant''Elia', 'X')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) "
                                            "VALUES ('LUMA Sant''Elia', 1)")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) "
                                            "VALUES (1, 0, 'Tutti')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) "
                                            "VALUES (1, 5, 'Frazione d''Alto')")));
        QVERIFY(operatore(QStringLiteral("Anna"), QStringLiteral("anna-pass'1"), 0));
        QVERIFY(operatore(QStringLiteral("bruno"), QStringLiteral("bruno-pass2"), 1));
        QString errore;
        // Gives section 1 its own service code, so that CodiceServizioValido has a code to accept
        // in the tests below.
        QVERIFY2(Accesso::ScegliCodiceServizio(m_db->db(), kCodiceSezione, &errore), qPrintable(errore));
        // The operators screen is edited by level-0 operators only.
        sessione().LivelloOperatore = 0;
    }
    void cleanupTestCase() {
        TDataMod::impostaCorrente(nullptr);
        m_db.reset();
    }

    void login_data() {
        QTest::addColumn<QString>("utente");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("livello"); // -1: refused
        // Spaces around the code are trimmed, but its case is not folded: "ANNA" is refused while
        // " Anna " logs in.
        QTest::newRow("giusto") << " Anna "
                                << "anna-pass'1" << 0;
        QTest::newRow("livello 1") << "bruno"
                                   << "bruno-pass2" << 1;
        QTest::newRow("password sbagliata") << "Anna"
                                            << "anna-pass'2" << -1;
        QTest::newRow("codice in maiuscolo") << "ANNA"
                                             << "anna-pass'1" << -1;
        // The quotes must reach the engine as data: a condition that always holds still logs
        // nobody in.
        QTest::newRow("codice con apice") << "An'na"
                                          << "x' OR '1'='1" << -1;
        QTest::newRow("vuoto") << ""
                               << "" << -1;
    }
    void login() {
        QFETCH(QString, utente);
        QFETCH(QString, password);
        QFETCH(int, livello);
        // Records every message the dialog would show and answers it, so no box blocks the test.
        RisponditoreProva risposte;
        TPasswordDlg dialogo(m_db->db());
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Accesso al Programma"));
        QCOMPARE(dialogo.lblSezione->text(), QStringLiteral("LUMA Sant'Elia"));
        QCOMPARE(dialogo.cbGruppo->count(), 2);
        dialogo.cbGruppo->setCurrentIndex(1);
        dialogo.edUtente->setText(utente);
        dialogo.edPassword->setText(password);
        dialogo.btEntra->click();
        // A refusal leaves the dialog unaccepted, shows exactly one message, clears both fields
        // and sets no operator in the session.
        if (livello < 0) {
            QCOMPARE(dialogo.result(), 0);
            QCOMPARE(risposte.testi(),
                     QStringList{QStringLiteral("Impossibile proseguire. Password non corretta!")});
            QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Abilitazione programma"));
            QVERIFY(dialogo.edUtente->text().isEmpty());
            QVERIFY(dialogo.edPassword->text().isEmpty());
            QVERIFY(sessione().OperatoreCorrente.isEmpty());
            return;
        }
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QVERIFY(risposte.richieste().isEmpty());
        // The session keeps the trimmed code, for example "Anna" for " Anna ".
        QCOMPARE(sessione().OperatoreCorrente, utente.trimmed());
        QCOMPARE(sessione().LivelloOperatore, livello);
        QCOMPARE(sessione().IdSezione, 1);
        QCOMPARE(sessione().IdGruppoSezione, 5);
        QCOMPARE(dialogo.titoloPrincipale(),
                 QStringLiteral("LUMA - LUMA Sant'Elia - Gruppo : Frazione d'Alto"));
        // Cleared so the next refused row can check that OperatoreCorrente is empty.
        sessione().OperatoreCorrente.clear();
    }

    void loginSenzaGruppi() {
        // With the company in no section, the group combo is hidden, the title loses its group
        // part and both session ids become 0.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_AZIENDA SET IDSEZIONE = 0")));
        TPasswordDlg dialogo(m_db->db());
        QVERIFY(dialogo.cbGruppo->isHidden());
        dialogo.edUtente->setText(QStringLiteral("Anna"));
        dialogo.edPassword->setText(QStringLiteral("anna-pass'1"));
        dialogo.entra();
        QCOMPARE(dialogo.titoloPrincipale(), QStringLiteral("LUMA - LUMA Sant'Elia"));
        QCOMPARE(sessione().IdGruppoSezione, 0);
        QCOMPARE(sessione().IdSezione, 0);
        // Section 1 comes back for the tests below; the second dialog is built only for its
        // picture.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_AZIENDA SET IDSEZIONE = 1")));
        TPasswordDlg conGruppi(m_db->db());
        conGruppi.show();
        fotografa(&conGruppi, QStringLiteral("login"));
    }

    // The dialog accepts a level-0 operator's password or the section's code, in any case; the
    // installation's default and a level-1 password are refused.
    void dialogoDiAccesso_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("messaggio"); // empty: accepted
        QTest::newRow("vuoto") << ""
                               << "Inserire Password di accesso!";
        QTest::newRow("livello 0") << "anna-pass'1"
                                   << "";
        QTest::newRow("livello 1") << "bruno-pass2"
                                   << "Utente non abilitato";
        // Anyone can read the installation's default: once operators exist it opens nothing.
        QTest::newRow("codice dell'installazione") << installazione().codiceServizio.toLower()
                                                   << "Utente non abilitato";
        QTest::newRow("codice della sezione") << kCodiceSezione.toLower() << "";
        QTest::newRow("sbagliato") << "nessuno"
                                   << "Utente non abilitato";
    }
    void dialogoDiAccesso() {
        QFETCH(QString, codice);
        QFETCH(QString, messaggio);
        RisponditoreProva risposte;
        TABPasswordDlg dialogo(m_db->db());
        bool aperta = false;
        // Both the signal and the dialog's result are checked, and they must agree with each
        // other.
        connect(&dialogo, &TABPasswordDlg::accessoConsentito, this, [&aperta] { aperta = true; });
        dialogo.edCodice->setText(codice);
        dialogo.btOK->click();
        QCOMPARE(aperta, messaggio.isEmpty());
        QCOMPARE(dialogo.result() == QDialog::Accepted, messaggio.isEmpty());
        QCOMPARE(risposte.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        if (!messaggio.isEmpty()) {
            // The title tells the two refusals apart: "Gestione Utenti" for an empty field, with a
            // trailing "!" for a wrong code.
            QCOMPARE(risposte.richieste().first().titolo, codice.isEmpty()
                                                              ? QStringLiteral("Gestione Utenti")
                                                              : QStringLiteral("Gestione Utenti!"));
            QVERIFY(dialogo.edCodice->text().isEmpty());
        }
    }

    // The section's own service code: long enough, not the installation's,
    // kept as a hash; compared without regard to case.
    void codiceServizioDellaSezione_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("errore");
        QTest::newRow("corto") << "Breve12" << "Il codice di servizio deve essere lungo almeno 8 caratteri.";
        // Refused even though it is typed lowered, while the installation code is "ASSISTENZA":
        // the comparison ignores case.
        QTest::newRow("quello dell'installazione")
            << "assistenza" << "Scegliere un codice diverso da quello dell'installazione.";
        QTest::newRow("buono") << kCodiceSezione << "";
    }
    void codiceServizioDellaSezione() {
        QFETCH(QString, codice);
        QFETCH(QString, errore);
        // The installation code is swapped for a known one and put back before the first QCOMPARE,
        // since a failing compare returns at once and would otherwise leave "ASSISTENZA" behind.
        const QString codiceInstallazione = std::exchange(installazione().codiceServizio, QStringLiteral("ASSISTENZA"));
        QString motivo;
        QCOMPARE(Accesso::ScegliCodiceServizio(m_db->db(), codice, &motivo), errore.isEmpty());
        installazione().codiceServizio = codiceInstallazione;
        QCOMPARE(motivo, errore);
        // After every row, whether refused or not, exactly one row is stored and it is a hash, not
        // the code's text.
        const QString hash = m_db->valore(QStringLiteral("SELECT SHASH FROM TB_CODICESERVIZIO")).toString();
        QVERIFY(HashPassword::eUnHash(hash));
        QVERIFY(!hash.contains(QLatin1String("ELIA")));
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_CODICESERVIZIO")).toInt(), 1);
        // Refused rows keep the section code set earlier and "buono" sets it again, so the
        // upper-cased code is accepted in every row.
        QVERIFY(Accesso::CodiceServizioValido(m_db->db(), kCodiceSezione.toUpper()));
        QVERIFY(!Accesso::CodiceServizioValido(m_db->db(), installazione().codiceServizio));
    }

    // The dialog of the first start: the code typed twice.
    void dialogoCodiceServizio() {
        RisponditoreProva risposte;
        TCodiceServizioDlg dialogo(m_db->db());
        // The two fields differ only in their last character, and that is already enough for a
        // refusal.
        dialogo.edCodice->setText(QStringLiteral("Nuovo-codice-1"));
        dialogo.edConferma->setText(QStringLiteral("Nuovo-codice-2"));
        dialogo.btOK->click();
        QCOMPARE(risposte.testi(), QStringList{QStringLiteral("I due codici non coincidono.")});
        QVERIFY(dialogo.result() != QDialog::Accepted);
        // A refusal leaves the previous code in force.
        QVERIFY(Accesso::CodiceServizioValido(m_db->db(), kCodiceSezione));
        fotografa(&dialogo, QStringLiteral("codice-servizio"));
        dialogo.edConferma->setText(QStringLiteral("Nuovo-codice-1"));
        dialogo.btOK->click();
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        // The new code is accepted lowered and the old one no longer opens.
        QVERIFY(Accesso::CodiceServizioValido(m_db->db(), QStringLiteral("nuovo-codice-1")));
        QVERIFY(!Accesso::CodiceServizioValido(m_db->db(), kCodiceSezione));
        QString errore;
        // Puts the section code back for the tests below.
        QVERIFY(Accesso::ScegliCodiceServizio(m_db->db(), kCodiceSezione, &errore));
    }

    // Whatever code opened it, only a level-0 operator edits the operators.
    void gestioneUtentiSoloLivelloZero_data() {
        QTest::addColumn<int>("livello");
        QTest::newRow("livello 0") << 0;
        QTest::newRow("livello 9") << 9;
    }
    void gestioneUtentiSoloLivelloZero() {
        QFETCH(int, livello);
        RisponditoreProva risposte;
        // The level is read while the screen is built and shown, then set back to 0 at once, so
        // that a failing compare cannot leave level 9 for later tests.
        sessione().LivelloOperatore = livello;
        TfrPassWord schermata(nullptr, m_db->db());
        schermata.show();
        QCoreApplication::processEvents();
        sessione().LivelloOperatore = 0;
        QCOMPARE(schermata.solaConsultazione(), livello != 0);
        QCOMPARE(schermata.btCodiceServizio->isEnabled(), livello == 0);
        QCOMPARE(schermata.DBNav->pulsante(NavigatoreDB::Nuovo)->isVisible(), livello == 0);
        // A level above 0 gets one notice and a read-only screen: no service-code button and no
        // visible Nuovo action.
        QCOMPARE(risposte.testi(), livello == 0 ? QStringList()
                                                : QStringList{QStringLiteral("Utente Abilitato alla sola CONSULTAZIONE")});
    }

    // The save checks in their order: the first that fails gives its message and
    // sends the operator to its column; the row stays in edit.
    void controlliDelSalvataggio_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("password"); // "-": none typed
        QTest::addColumn<QVariant>("livello");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("colonna");
        const QVariant tre(3);
        QTest::newRow("codice mancante")
            << "  "
            << "lunga-abbastanza" << tre << "Impossibile proseguire. Codice Operatore mancante!"
            << "SCODOPERATORE";
        QTest::newRow("asterisco") << "a*b"
                                   << "lunga-abbastanza" << tre
                                   << "Impossibile utilizzare il carattere '*' nel codice utente!"
                                   << "SCODOPERATORE";
        QTest::newRow("password mancante") << "carla"
                                           << "-" << tre << "Impossibile proseguire. PassWord mancante!"
                                           << "SPASSWORDHIDE";
        // Eight characters counting the trailing blank, yet refused as short, so the blank does
        // not count toward the minimum.
        QTest::newRow("password corta")
            << "carla"
            << "1234567 " << tre
            << "Impossibile proseguire. La password deve essere lunga almeno 8 caratteri!"
            << "SPASSWORDHIDE";
        // 34 characters is refused, while the 33 of the last row is saved, so 33 is the longest
        // password accepted.
        QTest::newRow("password lunga") << "carla" << QString(34, QLatin1Char('x')) << tre
                                        << "Impossibile proseguire. PAssword troppo lunga!"
                                        << "SPASSWORDHIDE";
        QTest::newRow("livello mancante")
            << "carla"
            << "lunga-abbastanza" << QVariant() << "Impossibile proseguire. Livello Utente Non Inserito!"
            << "ILIVELLOUTE";
        // bruno already exists from initTestCase, so this new row duplicates it.
        QTest::newRow("doppio") << "bruno"
                                << "lunga-abbastanza" << tre
                                << "Impossibile proseguire. Operatore già esistente!"
                                << "SCODOPERATORE";
        // Only this row saves, and it proves that asterisks are a valid password and that 33
        // characters fit.
        QTest::newRow("33 caratteri") << "carla" << QString(33, QLatin1Char('*')) << tre << ""
                                      << "";
    }
    void controlliDelSalvataggio() {
        QFETCH(QString, codice);
        QFETCH(QString, password);
        QFETCH(QVariant, livello);
        QFETCH(QString, messaggio);
        QFETCH(QString, colonna);
        RisponditoreProva risposte;
        TfrPassWord schermata(nullptr, m_db->db());
        schermata.show();
        // Opens a new row in edit; each data row fills in its own code, password and level.
        QVERIFY(schermata.tbSysForm->Insert());
        schermata.tbSysForm->impostaValore(QStringLiteral("SCODOPERATORE"), codice);
        // "-" means the password is never typed, which is different from typing an empty string.
        if (password != QLatin1String("-"))
            schermata.digitaPassword(password);
        schermata.tbSysForm->impostaValore(QStringLiteral("ILIVELLOUTE"), livello);
        const bool salvato = schermata.tbSysForm->Post();
        QCOMPARE(salvato, messaggio.isEmpty());
        if (!salvato) {
            QCOMPARE(risposte.testi(), QStringList{messaggio});
            QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Gestione Utenti"));
            // After a refusal the row stays in edit with the typed code, and the grid's cursor
            // sits on the failing column; Cancel drops the row so the next data row starts clean.
            QVERIFY(schermata.tbSysForm->inModifica());
            QCOMPARE(schermata.tbSysForm->valore(QStringLiteral("SCODOPERATORE")).toString(), codice);
            QCOMPARE(schermata.Griglia->currentIndex().column(), schermata.tbSysForm->fieldIndex(colonna));
            schermata.tbSysForm->Cancel();
            return;
        }
        // A password of asterisks is a password like any other; the hash is stored.
        const QString hash = m_db->valore(QStringLiteral("SELECT SPASSWORD FROM TB_PASSWORD WHERE "
                                                         "SCODOPERATORE = 'carla'"))
                                 .toString();
        // Only the hash is stored; it must verify against the 33 asterisks typed.
        QVERIFY(HashPassword::verifica(password, hash));
        QCOMPARE(m_db->valore(QStringLiteral(
                                  "SELECT SPASSWORDHIDE FROM TB_PASSWORD WHERE SCODOPERATORE = 'carla'"))
                     .toString(),
                 QString(15, QLatin1Char('*')));
        // Removes carla so that the later counts of two operators hold.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_PASSWORD WHERE SCODOPERATORE = 'carla'")));
    }

    void modificaSenzaNuovaPasswordLaConserva() {
        RisponditoreProva risposte;
        TfrPassWord schermata(nullptr, m_db->db());
        schermata.show();
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("SCODOPERATORE"), QStringLiteral("bruno")));
        // The stored hash is kept, to show that a save without a new password leaves it untouched.
        const QString prima = schermata.tbSysForm->valore(QStringLiteral("SPASSWORD")).toString();
        QVERIFY(schermata.tbSysForm->impostaValore(QStringLiteral("ILIVELLOUTE"), 2));
        // On failure the messages shown are printed, to say which check refused the save.
        QVERIFY2(schermata.tbSysForm->Post(), qPrintable(risposte.testi().join(QLatin1Char('\n'))));
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT SPASSWORD FROM TB_PASSWORD WHERE SCODOPERATORE = 'bruno'"))
                .toString(),
            prima);
        QCOMPARE(
            m_db->valore(QStringLiteral("SELECT ILIVELLOUTE FROM TB_PASSWORD WHERE SCODOPERATORE = 'bruno'"))
                .toInt(),
            2);
        // Saving the same row with its own unchanged code is not a duplicate.
        QVERIFY(schermata.tbSysForm->impostaValore(QStringLiteral("ILIVELLOUTE"), 1));
        QVERIFY(schermata.tbSysForm->Post());
        fotografa(&schermata, QStringLiteral("operatori"));
    }

    // A new operator typed into the grid and cancelled, by each way: no
    // operator is created and no save check runs.
    void nuovoOperatoreAnnullato_data() {
        QTest::addColumn<QString>("modo");
        QTest::newRow("pulsante Annulla") << "pulsante";
        QTest::newRow("tasto Esc") << "esc";
        QTest::newRow("chiusura, No") << "chiusura";
    }
    void nuovoOperatoreAnnullato() {
        QFETCH(QString, modo);
        RisponditoreProva risposte;
        QMdiArea area;
        area.show();
        // QPointer, because closing the sub-window deletes the screen, and the test must see that
        // happen.
        QPointer<TfrPassWord> schermata = new TfrPassWord(nullptr, m_db->db());
        QMdiSubWindow* finestra = TfrSysDBForm::apri(schermata, &area);
        // Focus is only checked once the area is the active window.
        QVERIFY(QTest::qWaitForWindowActive(&area));
        QCOMPARE(QApplication::focusWidget(), schermata->Griglia);

        schermata->DBNav->pulsante(NavigatoreDB::Nuovo)->trigger();
        QVERIFY(schermata->Griglia->viewport()->isAncestorOf(QApplication::focusWidget()));
        // The code is typed into the grid's cell editor, just as an operator would type it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dario"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // Return closes the cell's editor once events run
        // The level is filled in through the model, so the only thing in question is how the row
        // is dropped.
        QVERIFY(schermata->tbSysForm->impostaValore(QStringLiteral("ILIVELLOUTE"), 0));

        if (modo == QLatin1String("pulsante")) {
            schermata->DBNav->pulsante(NavigatoreDB::Annulla)->trigger();
        } else if (modo == QLatin1String("esc")) {
            QTest::keyClick(schermata->Griglia, Qt::Key_Escape);
        } else {
            // No answers the save prompt that closing a screen with an unsaved row raises.
            risposte.accoda(Risposta::No);
            QVERIFY(finestra->close());
        }
        QCoreApplication::processEvents();
        QCOMPARE(risposte.testi(), modo == QLatin1String("chiusura")
                                       ? QStringList{QStringLiteral("Conferma salvataggio dati.")}
                                       : QStringList{});
        // None of the three ways stores dario: the two operators remain.
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_PASSWORD")).toInt(), 2);
        // Runs the deferred delete that closing queued, so a closed screen is gone before the
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(schermata.isNull(), modo == QLatin1String("chiusura"));
        if (schermata) {
            // The screens still open are back in browse mode, and the cancelled row has left the
            // grid.
            QCOMPARE(schermata->tbSysForm->stato(), TabellaDati::Stato::Consultazione);
            QCOMPARE(schermata->tbSysForm->numeroRighe(), 2);
        }
    }

    // "Sovrapponi" gives the screen the size it asked for: the code column stays in sight.
    void sovrapposta() {
        QMdiArea area;
        area.resize(1280, 700);
        area.show();
        auto* schermata = new TfrPassWord(nullptr, m_db->db());
        TfrSysDBForm::apri(schermata, &area);
        QVERIFY(schermata->tbSysForm->Locate(QStringLiteral("SCODOPERATORE"), QStringLiteral("bruno")));
        // The current cell is moved to the level column; after cascading, the code column must
        // still begin at the viewport's left edge, not scrolled out of sight.
        schermata->Griglia->setCurrentIndex(schermata->tbSysForm->index(
            schermata->tbSysForm->riga(), schermata->tbSysForm->fieldIndex(QStringLiteral("ILIVELLOUTE"))));
        area.cascadeSubWindows();
        QCoreApplication::processEvents();
        QVERIFY(schermata->width() >= 600);
        QCOMPARE(schermata->Griglia->columnViewportPosition(
                     schermata->tbSysForm->fieldIndex(QStringLiteral("SCODOPERATORE"))),
                 0);
    }

    void ultimoLivelloZeroNonSiElimina() {
        RisponditoreProva risposte;
        // Yes confirms the delete prompt, so the refusal that follows comes from the level-0 rule.
        risposte.accoda(Risposta::Yes);
        TfrPassWord schermata(nullptr, m_db->db());
        schermata.show();
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("SCODOPERATORE"), QStringLiteral("Anna")));
        schermata.tbSysForm->Delete();
        // contains, because the confirmation question is recorded as well.
        QVERIFY(risposte.testi().contains(
            QStringLiteral("Impossibile proseguire. Deve rimanere almeno un'utente con livello 0!")));
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_PASSWORD")).toInt(), 2);
        // Neither can a level-1 operator go while no other level-0 one exists... but
        // with Anna there, bruno may.
        risposte.azzera();
        risposte.accoda(Risposta::Yes);
        QVERIFY(schermata.tbSysForm->Locate(QStringLiteral("SCODOPERATORE"), QStringLiteral("bruno")));
        // Anna remains at level 0, so deleting bruno is allowed and one operator is left.
        QVERIFY(schermata.tbSysForm->Delete());
        QCOMPARE(m_db->valore(QStringLiteral("SELECT COUNT(*) FROM TB_PASSWORD")).toInt(), 1);
        // bruno is put back as in initTestCase.
        QVERIFY(operatore(QStringLiteral("bruno"), QStringLiteral("bruno-pass2"), 1));
    }
};

// Builds a QApplication, since the tests show widgets, and runs the private slots in the order
// they are declared, which these tests rely on.
QTEST_MAIN(TstAccesso)
#include "tst_accesso.moc"

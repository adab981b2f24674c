// The minimum-level dialog: who may change a screen's limit, and how the
// TB_FORMS row is replaced.
#include "Accesso.h"
#include "DatabaseDiProva.h"
#include "HashPassword.h"
#include "Installazione.h"
#include "RisponditoreProva.h"
#include "TABLevelDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

// Drives TABLevelDlg against a test database. Three operators are seeded once for the whole run,
// and TB_FORMS is rebuilt before every test. Each case checks both what the dialog does and which
// TB_FORMS rows it leaves behind.
class TstLivelliMaschere : public QObject {
    Q_OBJECT
private:
    // Created once in initTestCase and shared by every test. Rows written by one test persist into
    // the next, so init has to reset TB_FORMS.
    std::unique_ptr<DatabaseDiProva> m_db;

    // Reads every ILIVELLOMIN stored for a screen name, sorted ascending, so that a QList
    // comparison does not depend on insertion order. A failed query returns an empty list, the
    // same as a screen with no rows.
    QList<int> livelliSalvati(const QString& nome) {
        QSqlQuery q(m_db->db());
        q.prepare(
            QStringLiteral("SELECT ILIVELLOMIN FROM TB_FORMS WHERE SNOMEFORM = ? ORDER BY ILIVELLOMIN"));
        q.addBindValue(nome);
        QList<int> livelli;
        if (q.exec()) {
            while (q.next())
                livelli << q.value(0).toInt();
        }
        return livelli;
    }

private slots:
    // Seeds two level-0 operators and one level-1 operator, storing each password as the output of
    // HashPassword::calcola. It then selects the section code; conferma expects that code, typed
    // in lowercase, to open the dialog just as a level-0 password does.
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        const struct {
            const char* codice;
            const char* password;
            int livello;
        } operatori[] = {
            {"capo", "Primo'Livello0", 0}, {"vice", "Secondo-capo0", 0}, {"aiuto", "Livello*Uno1", 1}};
        for (const auto& o : operatori) {
            QSqlQuery q(m_db->db());
            q.prepare(QStringLiteral(
                "INSERT INTO TB_PASSWORD (SCODOPERATORE, SPASSWORD, SPASSWORDHIDE, ILIVELLOUTE) "
                "VALUES (?, ?, '********', ?)"));
            q.addBindValue(QString::fromUtf8(o.codice));
            q.addBindValue(HashPassword::calcola(QString::fromUtf8(o.password)));
            q.addBindValue(o.livello);
            QVERIFY(q.exec());
        }
        QString errore;
        QVERIFY2(Accesso::ScegliCodiceServizio(m_db->db(), QStringLiteral("Codice-Sezione-1"), &errore),
                 qPrintable(errore));
    }

    // Each test starts with 'frGruppi' at levels 5 and 6 and 'frAltra' at level 4. The untouched
    // 'frAltra' row shows that the dialog deletes only rows of the screen it was opened for.
    void init() {
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_FORMS")));
        // Two rows for the screen: the dialog leaves exactly one.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_FORMS (SNOMEFORM, ILIVELLOMIN) VALUES ('frGruppi', 5)")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_FORMS (SNOMEFORM, ILIVELLOMIN) VALUES ('frGruppi', 6)")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_FORMS (SNOMEFORM, ILIVELLOMIN) VALUES ('frAltra', 4)")));
    }

    // An empty message means the password is accepted. Otherwise the message and title are what
    // the single error box must show. An empty password has its own text and a title without the
    // final '!'.
    void conferma_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("operatore di livello 0") << "Primo'Livello0"
                                                << ""
                                                << "";
        QTest::newRow("secondo operatore di livello 0") << "Secondo-capo0"
                                                        << ""
                                                        << "";
        // Once operators exist the installation's code opens nothing; the section's own does.
        QTest::newRow("codice dell'installazione") << installazione().codiceServizio.toLower()
                                                   << "Utente non abilitato"
                                                   << "Gestione Utenti!";
        QTest::newRow("codice della sezione in minuscolo") << "codice-sezione-1" << ""
                                                           << "";
        QTest::newRow("operatore di livello 1") << "Livello*Uno1"
                                                << "Utente non abilitato"
                                                << "Gestione Utenti!";
        QTest::newRow("maiuscole diverse") << "primo'livello0"
                                           << "Utente non abilitato"
                                           << "Gestione Utenti!";
        QTest::newRow("vuota") << ""
                               << "Inserire Password di accesso!"
                               << "Gestione Utenti";
    }
    // The dialog opens at level 5 and the level is changed to 2 before Return is pressed.
    // Accepted: frGruppi's rows 5 and 6 become the single row 2 and the dialog closes. Rejected:
    // both rows stay, one error is recorded, the password field is emptied and the dialog stays
    // visible for another try.
    void conferma() {
        QFETCH(QString, password);
        QFETCH(QString, messaggio);
        QFETCH(QString, titolo);
        RisponditoreProva risposte;
        // The name is passed with spaces around it, yet the rows named 'frGruppi' are the ones
        // replaced, so the dialog trims the name before using it.
        TABLevelDlg dialogo(m_db->db(), QStringLiteral(" frGruppi "), 5);
        dialogo.show();
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Impostazione limitazioni accesso"));
        QCOMPARE(dialogo.seLivello->value(), 5);
        QCOMPARE(dialogo.seLivello->maximum(), 10);
        QCOMPARE(dialogo.edPassword->echoMode(), QLineEdit::Password);
        dialogo.seLivello->setValue(2);
        dialogo.edPassword->setText(password);
        // Return in the password field confirms the dialog, so no button is clicked here.
        QTest::keyClick(dialogo.edPassword, Qt::Key_Return);

        // For example, "Livello*Uno1" carries "Utente non abilitato", so accettata is false: the
        // result is Rejected and the list read back stays {5, 6}.
        const bool accettata = messaggio.isEmpty();
        QCOMPARE(dialogo.result(), accettata ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialogo.isVisible(), !accettata);
        QCOMPARE(livelliSalvati(QStringLiteral("frGruppi")), (accettata ? QList<int>{2} : QList<int>{5, 6}));
        QCOMPARE(livelliSalvati(QStringLiteral("frAltra")), QList<int>{4});
        if (accettata) {
            // RisponditoreProva records each message request instead of showing a box; an accepted
            // password must produce none.
            QVERIFY(risposte.richieste().isEmpty());
        } else {
            QCOMPARE(risposte.testi(), QStringList{messaggio});
            QCOMPARE(risposte.richieste().at(0).titolo, titolo);
            QCOMPARE(risposte.richieste().at(0).icona, Icona::Errore);
            QVERIFY(dialogo.edPassword->text().isEmpty());
        }
    }

    // Cancel writes nothing even with a valid level-0 password and a new level already chosen:
    // frGruppi keeps both rows 5 and 6.
    void annullaNonCambiaNulla() {
        TABLevelDlg dialogo(m_db->db(), QStringLiteral("frGruppi"), 5);
        dialogo.show();
        dialogo.seLivello->setValue(0);
        dialogo.edPassword->setText(QStringLiteral("Primo'Livello0"));
        dialogo.btCancel->click();
        QCOMPARE(dialogo.result(), int(QDialog::Rejected));
        QCOMPARE(livelliSalvati(QStringLiteral("frGruppi")), (QList<int>{5, 6}));
    }
};

QTEST_MAIN(TstLivelliMaschere)
#include "tst_livelli_maschere.moc"

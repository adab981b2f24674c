// The options screen: a new section set up from scratch, the president row,
// the groups grid, the workstation values with printers and logos through
// their doors, the SMS test against a stand-in gateway, "OK" and "Annulla",
// the technician's pages and the sections editor; a picture of every page.
#include "Accesso.h"
#include "BackupAutomatico.h"
#include "CartellaProgramma.h"
#include "DatabaseDiProva.h"
#include "DepositoSegreti.h"
#include "EseguiDialogo.h"
#include "Fotografia.h"
#include "GrigliaGruppi.h"
#include "ImpostazioniPostazione.h"
#include "Installazione.h"
#include "PaginaConfigurazione.h"
#include "PaginaManutenzione.h"
#include "PaginaVarie.h"
#include "RisponditoreProva.h"
#include "SalvataggioAzienda.h"
#include "Sessione.h"
#include "TabellaDati.h"
#include "TfrOpzioni.h"
#include "TfrSezioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Secrets kept in memory, as a keychain would keep them.
class DepositoProva : public DepositoSegreti {
public:
    // The map is only pointed to, not owned; it is the fixture's m_segreti, so a test can read
    // back directly what the options screen stored, as valoriDellaPostazione does with the SMS
    // password.
    explicit DepositoProva(QMap<QString, QString>* segreti) : m_segreti(segreti) {}
    // A name never written gives nullopt, which is kept apart from a name stored with an empty
    // value.
    std::optional<QString> leggi(const QString& nome) override {
        return m_segreti->contains(nome) ? std::optional(m_segreti->value(nome)) : std::nullopt;
    }
    // Every write succeeds and leaves the error text untouched; writing a name again replaces its
    // earlier value.
    bool scrivi(const QString& nome, const QString& valore, QString*) override {
        m_segreti->insert(nome, valore);
        return true;
    }
    QString descrizione() const override {
        return QStringLiteral("Password conservata nel portachiavi di prova.");
    }

private:
    QMap<QString, QString>* m_segreti;
};

} // namespace

// All tests share the one database built in initTestCase, and QtTest runs the slots in the order
// declared, so rows left by one test are what the next one sees: primaImpostazione creates the
// section with id 1 that every later test relies on, and the tests restore what they change.
class TstOpzioni : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // Read by DepositoProva through a pointer; it starts empty for each run of the test program.
    QMap<QString, QString> m_segreti;
    // Holds logo.png, written in initTestCase; its path is also what the file chooser in apri
    // returns.
    QTemporaryDir m_cartella;

    // Opens an options window on the test database with both choosers replaced, so no system
    // dialog ever opens: any printer choice answers "Ufficio-Laser" and any file choice answers
    // the test logo. The window is shown because the tests read isVisible after "OK" and
    // "Annulla", and it is destroyed when the returned pointer goes out of scope.
    std::unique_ptr<TfrOpzioni> apri() {
        auto opzioni = std::make_unique<TfrOpzioni>(nullptr, m_db->db());
        // The name passed in is ignored; returning a value rather than nullopt means a printer was
        // picked.
        opzioni->sceltaStampante = [](const QString&) {
            return std::optional(QStringLiteral("Ufficio-Laser"));
        };
        opzioni->sceltaFile = [this](const QString&, const QString&) {
            return m_cartella.filePath("logo.png");
        };
        opzioni->show();
        return opzioni;
    }

    // Flattens each result row into its fields joined by '|', so a row (1, 'Sant''Elia') becomes
    // "1|Sant'Elia"; each field is trimmed, so trailing blanks in stored text never decide a
    // comparison.
    QStringList righe(const QString& sql) {
        QSqlQuery q(m_db->db());
        QStringList valori;
        // A failing query only logs the SQL and yields an empty list, so the comparison that
        // follows fails with both lists shown.
        if (!q.exec(sql))
            qWarning() << sql;
        while (q.next()) {
            QStringList campi;
            for (int i = 0; i < q.record().count(); ++i)
                campi << q.value(i).toString().trimmed();
            valori << campi.join(QLatin1Char('|'));
        }
        return valori;
    }

private slots:
    // Runs once before every test; the order matters, since the secret store and the current data
    // module must be in place before any options window is opened.
    void initTestCase() {
        // Test mode sends QStandardPaths to test locations, so nothing written here lands in the
        // user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        // Clears the stored settings of this organisation and application, so printers, logos or
        // "Auto" left by an earlier run cannot satisfy the checks.
        QSettings(QStringLiteral("Pralo"), QStringLiteral("Donatori")).clear();
        sessione().NomeProgramma = QStringLiteral("Donatori");
        // Level 0 is what the tests assume when the sections button must be visible; editorSezioni
        // raises it to 1 and puts it back.
        sessione().LivelloOperatore = 0;
        // The installation starts from its default values; provaSMS changes them and resets them
        // the same way.
        installazione() = Installazione{};
        ImpostaDepositoSegreti(std::make_unique<DepositoProva>(&m_segreti));
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // The data module of the test database becomes the current one; cleanupTestCase clears it
        // before the database goes away.
        TDataMod::impostaCorrente(&m_db->dataMod());
        // Two sections exist before any test; "Cassino", inserted second, is shown first in the
        // combo, so the list is ordered by name.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_SEZIONI (SSEZIONE, SCITTA) VALUES ('Sant''Elia', 'FR')")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_SEZIONI (SSEZIONE, SCITTA) VALUES ('Cassino', 'FR')")));
        // A real 120×60 image file, so the logo picker has something to load and imLogo gets a
        // non-null pixmap.
        QImage logo(120, 60, QImage::Format_RGB32);
        logo.fill(QColor(200, 30, 30));
        QVERIFY(logo.save(m_cartella.filePath("logo.png")));
    }
    void cleanupTestCase() {
        // Teardown undoes initTestCase: store and current data module are cleared before the
        // database they refer to is destroyed.
        ImpostaDepositoSegreti(nullptr);
        TDataMod::impostaCorrente(nullptr);
        m_db.reset();
    }

    // A new database: no section row; "OK" refuses until a section, the
    // president and the mobile number are there, then saves and closes.
    void primaImpostazione() {
        // Collects every message box shown while it lives, with text, title and icon, and gives
        // the answers queued with accoda; azzera empties what was collected.
        RisponditoreProva risposte;
        auto opzioni = apri();
        QCOMPARE(opzioni->windowTitle(), QStringLiteral("Opzioni"));
        // Maintenance and configuration stay hidden until a service code is given, as
        // paginaDelTecnico shows.
        QVERIFY(!opzioni->pcOpzioni->isTabVisible(opzioni->pcOpzioni->indexOf(opzioni->tsManutenzione)));
        QVERIFY(!opzioni->pcOpzioni->isTabVisible(opzioni->pcOpzioni->indexOf(opzioni->tsConfigurazione)));
        // With no section saved, the section page is current, the combo can be used and the groups
        // grid stays disabled until a section is picked.
        QCOMPARE(opzioni->pcOpzioni->currentWidget(), opzioni->tsSezione);
        QVERIFY(opzioni->cbSezione->isEnabled());
        QVERIFY(!opzioni->grGruppi->isEnabled());
        QVERIFY(opzioni->btSezioni->isVisibleTo(opzioni.get()));
        QCOMPARE(opzioni->cbSezione->itemText(0), QStringLiteral("Cassino"));
        fotografa(opzioni.get(), QStringLiteral("opzioni-nuova-sezione"));

        // First "OK" with nothing filled: refused with the missing-section text under the title
        // "Sezione Luma" with the error icon, and the window stays open.
        opzioni->btOK->click();
        QCOMPARE(risposte.testi(), QStringList{SalvataggioAzienda::kSezioneMancante});
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Sezione Luma"));
        QCOMPARE(risposte.richieste().first().icona, Icona::Errore);
        QVERIFY(opzioni->isVisible());

        // The combo handler is called directly with the index of "Sant'Elia"; it copies the name
        // into the company field and enables the groups grid.
        opzioni->cbSezioneChange(opzioni->cbSezione->findText(QStringLiteral("Sant'Elia")));
        QCOMPARE(opzioni->edRagSociale->text(), QStringLiteral("Sant'Elia"));
        QVERIFY(opzioni->grGruppi->isEnabled());
        QTest::keyClicks(opzioni->edPresidente, QStringLiteral("Gianni D'Amico"));
        // Moving to "Varie" first shows that a refusal for the missing mobile number brings the
        // section page back to the front.
        opzioni->pcOpzioni->setCurrentWidget(opzioni->tsVarie);
        risposte.azzera();
        opzioni->btOK->click();
        QCOMPARE(risposte.testi(), QStringList{SalvataggioAzienda::kCellulareMancante});
        QCOMPARE(opzioni->pcOpzioni->currentWidget(), opzioni->tsSezione);
        QVERIFY(opzioni->isVisible());

        QTest::keyClicks(opzioni->edCellulare, QStringLiteral("333 1234567"));
        risposte.azzera();
        // With section, president and mobile number set, "OK" shows nothing and closes, writing
        // one company row, the group 0 "Tutti" and a president export row of type P, and copying
        // id and name into the session.
        opzioni->btOK->click();
        QCOMPARE(risposte.testi(), QStringList());
        QVERIFY(!opzioni->isVisible());
        QCOMPARE(righe("SELECT IDSEZIONE, SRAGSOCIALE, SPRESIDENTE, SCELLULARE FROM TB_AZIENDA"),
                 QStringList{"1|Sant'Elia|Gianni D'Amico|333 1234567"});
        QCOMPARE(righe("SELECT IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE FROM TB_SEZ_GRUPPI"),
                 QStringList{"1|0|Tutti"});
        QCOMPARE(righe("SELECT STIPO, SPRESIDENTE, SCELLULARE FROM TB_ESPORTAZIONI"),
                 QStringList{"P|Gianni D'Amico|333 1234567"});
        QCOMPARE(sessione().IdSezione, 1);
        QCOMPARE(sessione().NomeSezione, QStringLiteral("Sant'Elia"));
    }

    // Saving only the e-mail writes no president row; a new mobile number replaces it.
    void rigaPresidente_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("cellulare");
        QTest::newRow("solo e-mail") << "edEmail"
                                     << "333 1234567";
        QTest::newRow("cellulare") << "edCellulare"
                                   << "333 12345679";
    }
    void rigaPresidente() {
        QFETCH(QString, campo);
        QFETCH(QString, cellulare);
        RisponditoreProva risposte;
        // The export progressive before the change, compared afterwards to tell a kept row from a
        // replaced one.
        const QString prima = righe("SELECT IPROGESPORTAZIONE FROM TB_ESPORTAZIONI").join(',');
        auto opzioni = apri();
        // Once a section is saved the combo is disabled, so the section cannot be changed again.
        QVERIFY(!opzioni->cbSezione->isEnabled());
        QCOMPARE(opzioni->grGruppi->tbGruppi->rowCount(), 1);
        // The data column holds the object name of the field to type into.
        QTest::keyClicks(opzioni->findChild<QLineEdit*>(campo), QStringLiteral("9"));
        opzioni->btOK->click();
        QCOMPARE(risposte.testi(), QStringList());
        const QStringList riga = righe("SELECT IPROGESPORTAZIONE, SCELLULARE FROM TB_ESPORTAZIONI");
        QCOMPARE(riga.size(), 1);
        // The part after the first '|' is the mobile number and the part before it the
        // progressive.
        QCOMPARE(riga.first().section('|', 1), cellulare);
        // There is always one export row; its progressive stays the same only when the e-mail
        // alone changed, so a new mobile number replaces the row rather than adding one.
        QCOMPARE(riga.first().section('|', 0, 0) == prima, campo == QLatin1String("edEmail"));
    }

    void gruppi() {
        RisponditoreProva risposte;
        // A donor with card 1 and no group yet; it is later pointed at a group to block that
        // group's deletion.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (1, 'Rossi')")));
        auto opzioni = apri();
        GrigliaGruppi* griglia = opzioni->grGruppi;
        TabellaDati* tabella = griglia->tbGruppi;
        const int nome = tabella->fieldIndex(QStringLiteral("SGRUPPOSEZIONE"));
        // A new group named "Tutti" clashes with group 0 and is refused; an empty name is refused
        // too, and both messages appear in that order under the title "Gruppi Sezione".
        opzioni->btNuovoGruppo->click();
        tabella->setData(tabella->index(tabella->riga(), nome), QStringLiteral("Tutti"));
        QVERIFY(!griglia->salva());
        tabella->setData(tabella->index(tabella->riga(), nome), QString());
        QVERIFY(!griglia->salva());
        QCOMPARE(risposte.testi(), (QStringList{"Impossibile proseguire. Descrizione Gruppo Duplicata!",
                                                "Impossibile proseguire. Descrizione Gruppo Mancante!"}));
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Gruppi Sezione"));
        // A name with blanks around it is accepted; righe trims, so the check below cannot tell
        // whether the blanks were stored.
        tabella->setData(tabella->index(tabella->riga(), nome), QStringLiteral(" Borgo "));
        QVERIFY(griglia->salva());
        // Ordered by IDGRUPPO, group 0 "Tutti" comes before "Borgo".
        QCOMPARE(righe("SELECT IDSEZIONE, SGRUPPOSEZIONE FROM TB_SEZ_GRUPPI ORDER BY IDGRUPPO"),
                 (QStringList{"1|Tutti", "1|Borgo"}));
        fotografa(opzioni.get(), QStringLiteral("opzioni-sezione"));

        // The donor is put in group 1, which the refusal below shows to be "Borgo".
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDGRUPPOSEZIONE = 1")));
        tabella->Locate(QStringLiteral("SGRUPPOSEZIONE"), QStringLiteral("Borgo"));
        risposte.azzera();
        // The Yes answers the confirmation asked by Ctrl+Delete; the deletion is then refused
        // because a donor uses the group.
        risposte.accoda(Risposta::Yes);
        QTest::keyClick(griglia, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(risposte.testi(),
                 (QStringList{"Cancellazione record selezionato?",
                              "Impossibile proseguire. Esistono dei donatori per il gruppo che "
                              "si vuole cancellare!"}));
        // Group 0 is removed directly and the table read again; after the Yes, elimina now
        // succeeds and the donor is left with no group.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SEZ_GRUPPI WHERE IDGRUPPO = 0")));
        tabella->Apri();
        risposte.azzera();
        risposte.accoda(Risposta::Yes);
        QVERIFY(griglia->elimina());
        QCOMPARE(righe("SELECT COUNT(*) FROM TB_DONATORI WHERE IDGRUPPOSEZIONE IS NULL"), QStringList{"1"});
        // Group 0 is restored for the tests that follow.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI VALUES (1, 0, 'Tutti')")));
        // A No is queued so any question asked on "Annulla" is declined; the test ends without
        // checking the messages.
        risposte.accoda(Risposta::No);
        opzioni->btAnnulla->click();
    }

    // A section made before the group 0 existed (or by hand) gets it from
    // "OK" alone, with nothing typed on the page.
    void okSenzaModificheCreaIlGruppoTutti() {
        RisponditoreProva risposte;
        // Group 0 is removed behind the screen's back so that only "OK" can create it again.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_SEZ_GRUPPI WHERE IDGRUPPO = 0")));
        auto opzioni = apri();
        // The short waits let pending events run before the edit state and the closing are
        // checked.
        QTest::qWait(5);
        // Not in edit mode, so nothing was typed; "OK" still writes the group 0 for section 1.
        QVERIFY(!opzioni->tbSysForm->inModifica());
        opzioni->btOK->click();
        QTest::qWait(5);
        QCOMPARE(risposte.testi(), QStringList());
        QVERIFY(!opzioni->isVisible());
        QCOMPARE(righe("SELECT IDSEZIONE, SGRUPPOSEZIONE FROM TB_SEZ_GRUPPI WHERE IDGRUPPO = 0"),
                 QStringList{"1|Tutti"});
    }

    // Printers by name, logos, SMS account: all written by "OK" and shown again.
    void valoriDellaPostazione() {
        RisponditoreProva risposte;
        auto opzioni = apri();
        PaginaVarie* varie = opzioni->tsVarie;
        // The SMS account fields stay disabled until SMS sending is switched on.
        QVERIFY(!varie->edUserSMS->isEnabled());
        // The chooser returns "Ufficio-Laser", which the label shows marked as not installed, and
        // picking a printer leaves its "default printer" box unchecked.
        varie->stEsami->btScegli->click();
        QCOMPARE(varie->stEsami->lblNome->text(), QStringLiteral("Ufficio-Laser (non installata)"));
        QVERIFY(!varie->stEsami->cbDefault->isChecked());
        varie->stEsami->seSinistro->setValue(7);
        // Picking a label printer also checks cbStampPerEtic.
        varie->stEtichette->btScegli->click();
        QVERIFY(varie->cbStampPerEtic->isChecked());
        varie->stPermesso->btScegli->click();
        // The permit printer is picked and then set back to the default printer, so DefStampPerm
        // is saved as true.
        varie->stPermesso->cbDefault->setChecked(true);
        varie->cbInvioSMS->setChecked(true);
        QVERIFY(varie->edUserSMS->isEnabled() && varie->btTestSMS->isEnabled());
        varie->edUserSMS->setText(QStringLiteral("sezione"));
        // Typing 13 characters keeps only the first 11, "LUMA SantEl", so the sender field is
        // limited to 11 characters.
        QTest::keyClicks(varie->edMittenteSMS, QStringLiteral("LUMA SantElia"));
        QCOMPARE(varie->edMittenteSMS->text(), QStringLiteral("LUMA SantEl"));
        // A password with a quote, which must reach the secret store unchanged.
        varie->edPwdSMS->setText(QStringLiteral("segreta'1"));
        // The logo button uses the file chooser set in apri, and the page then shows the image.
        opzioni->tsStampe->btLogo->click();
        QVERIFY(!opzioni->tsStampe->imLogo->pixmap().isNull());
        // Saved by "OK" as "Auto" in the options-display settings.
        opzioni->cbAuto->setChecked(true);
        // The pictures are taken before "OK", since the window closes on saving.
        opzioni->pcOpzioni->setCurrentWidget(varie);
        fotografa(opzioni.get(), QStringLiteral("opzioni-varie"));
        opzioni->pcOpzioni->setCurrentWidget(opzioni->tsStampe);
        fotografa(opzioni.get(), QStringLiteral("opzioni-stampe"));
        opzioni->btOK->click();
        QVERIFY(!opzioni->isVisible());

        const auto stampa = ImpostazioniPostazione::apri(ImpostazioniPostazione::kStampa);
        QCOMPARE(stampa->value("StampEsami").toString(), QStringLiteral("Ufficio-Laser"));
        // False because picking a printer left its default box unchecked.
        QCOMPARE(stampa->value("DefStampEsami").toBool(), false);
        QCOMPARE(stampa->value("MrgSxEsami").toInt(), 7);
        QCOMPARE(stampa->value("DefStampPerm").toBool(), true);
        QCOMPARE(stampa->value("StampPerEtic").toBool(), true);
        QCOMPARE(stampa->value("Logo").toString(), m_cartella.filePath("logo.png"));
        const auto varieReg = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
        QCOMPARE(varieReg->value("UserSMS").toString(), QStringLiteral("sezione"));
        // The SMS password is kept out of the workstation settings and only in the secret store.
        QVERIFY(!varieReg->contains(kSegretoPasswordSMS));
        QCOMPARE(m_segreti.value(kSegretoPasswordSMS), QStringLiteral("segreta'1"));
        QVERIFY(
            ImpostazioniPostazione::apri(ImpostazioniPostazione::kVisualizzaOpzioni)->value("Auto").toBool());
        // "OK" also copies the SMS switch, the sender and the logo path into the running session.
        QVERIFY(sessione().SMSAttivo);
        QCOMPARE(sessione().MittenteSMS, QStringLiteral("LUMA SantEl"));
        QCOMPARE(sessione().PercorsiStampa.value(Sessione::kIndiceLogo), m_cartella.filePath("logo.png"));

        // A second window reads the same values back; the password box stays empty and shows
        // placeholder text instead of the stored secret.
        auto ancora = apri();
        QCOMPARE(ancora->tsVarie->stEsami->lblNome->text(), QStringLiteral("Ufficio-Laser (non installata)"));
        QVERIFY(ancora->tsVarie->edPwdSMS->text().isEmpty());
        QVERIFY(!ancora->tsVarie->edPwdSMS->placeholderText().isEmpty());
        // Setting the label printer back to default unchecks cbStampPerEtic; "Annulla" then drops
        // this change.
        ancora->tsVarie->stEtichette->cbDefault->setChecked(true);
        QVERIFY(!ancora->tsVarie->cbStampPerEtic->isChecked());
        ancora->btAnnulla->click();
        QCOMPARE(risposte.testi(), QStringList());
    }

    // The page "Varie" tells the newest verified automatic copy and keeps
    // the interval of the automatic backup.
    void backupAutomatico() {
        // A program folder of the test's own, whose LUMA.ini names the backup folder.
        QTemporaryDir programma;
        // The backup folder; LUMA.ini in the program folder names it as PercorsoBackup.
        QTemporaryDir copie;
        QSettings(QDir(programma.path()).filePath(QStringLiteral("LUMA.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("Impostazioni/PercorsoBackup"), copie.path());
        // With the variable set, Scegli takes the test's folder instead of the application folder,
        // so the backup page reads this LUMA.ini.
        qputenv(CartellaProgramma::kVariabile, programma.path().toUtf8());
        QString errore;
        QVERIFY2(CartellaProgramma::Scegli(QCoreApplication::applicationDirPath(), &errore),
                 qPrintable(errore));
        // The guard unsets the variable and picks the application folder again on every exit,
        // failed checks included, so later tests see the normal program folder.
        const auto ripristina = qScopeGuard([] {
            qunsetenv(CartellaProgramma::kVariabile);
            QString nessuno;
            CartellaProgramma::Scegli(QCoreApplication::applicationDirPath(), &nessuno);
        });
        RisponditoreProva risposte;
        auto opzioni = apri();
        PaginaVarie* varie = opzioni->tsVarie;
        // With no verified copy: the label shows "Nessun backup verificato" with a colour style,
        // the file box is hidden and the interval is 1 day.
        QCOMPARE(varie->lblUltimoBackup->text(), QStringLiteral("Nessun backup verificato"));
        QVERIFY(varie->lblUltimoBackup->styleSheet().contains(QStringLiteral("color")));
        QVERIFY(varie->edFileBackup->isHidden());
        QCOMPARE(varie->seGiorniBackup->value(), 1);
        opzioni->btAnnulla->click();

        // A real automatic backup into the test folder; Esegui reports Fatto and writes the file
        // name into file.
        BackupAutomatico automatico(m_db->parametri(), copie.path());
        QString file;
        QCOMPARE(automatico.Esegui(1, &file, &errore), BackupAutomatico::Esito::Fatto);
        auto dopo = apri();
        varie = dopo->tsVarie;
        dopo->pcOpzioni->setCurrentWidget(varie);
        // The label is read after a short wait following the switch to the page.
        QTest::qWait(50);
        QCOMPARE(varie->lblUltimoBackup->text(),
                 QStringLiteral("Ultimo backup verificato: %1")
                     .arg(automatico.ultimo().toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
        QVERIFY(varie->lblUltimoBackup->styleSheet().isEmpty());
        QVERIFY(varie->edFileBackup->isVisible());
        QCOMPARE(varie->edFileBackup->text(), file);
        fotografa(dopo.get(), QStringLiteral("opzioni-varie-backup"));
        // The new interval of 3 days is saved by "OK" and shown again by a new window, which is
        // destroyed at the end of its statement.
        varie->seGiorniBackup->setValue(3);
        dopo->btOK->click();
        QVERIFY(!dopo->isVisible());
        QCOMPARE(BackupAutomatico::GiorniImpostati(), 3);
        QCOMPARE(apri()->tsVarie->seGiorniBackup->value(), 3);
        QCOMPARE(risposte.testi(), QStringList());
    }

    void provaSMS() {
        // A local TCP server on a port picked at listen time; it plays the SMS service for the
        // test button.
        QTcpServer gateway;
        QVERIFY(gateway.listen(QHostAddress::LocalHost));
        QByteArray richiesta;
        // Captures by reference are sound here: gateway and richiesta live until the end of the
        // test, past the last reply.
        connect(&gateway, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* client = gateway.nextPendingConnection();
            // Data is gathered until the blank line ending the HTTP headers arrives; only then the
            // reply is written and the connection closed.
            connect(client, &QTcpSocket::readyRead, client, [&richiesta, client] {
                richiesta += client->readAll();
                if (!richiesta.contains("\r\n\r\n"))
                    return;
                // A bare HTTP/1.0 reply whose XML body is what the page must show.
                client->write("HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<CREDITO>42</CREDITO>\r\n");
                client->disconnectFromHost();
            });
        });
        installazione().indirizzoSMS = QStringLiteral("http://127.0.0.1:%1/").arg(gateway.serverPort());
        installazione().utenteTestSMS = QStringLiteral("prova");
        // The password holds '&' and a space, which must reach the query string as %26 and %20.
        installazione().passwordTestSMS = QStringLiteral("p&w 1");
        auto opzioni = apri();
        opzioni->tsVarie->btTestSMS->click();
        // QTRY_COMPARE keeps polling, since the request and its reply arrive through the event
        // loop.
        QTRY_COMPARE(opzioni->tsVarie->mmRispostaSMS->toPlainText(), QStringLiteral("<CREDITO>42</CREDITO>"));
        QVERIFY(richiesta.startsWith("GET /smsMaster/getInfoUtente.do?username=prova&password=p%26w%201 "));

        // With no service address the test button writes an error text into the reply box instead
        // of sending.
        installazione().indirizzoSMS.clear();
        opzioni->tsVarie->btTestSMS->click();
        QTRY_VERIFY(opzioni->tsVarie->mmRispostaSMS->toPlainText().startsWith(
            "Indirizzo del servizio SMS non configurato"));
        // The installation is reset so later tests see the defaults; the responder is made before
        // "Annulla" so any message shown on closing is collected.
        installazione() = Installazione{};
        RisponditoreProva risposte;
        opzioni->btAnnulla->click();
    }

    // "Annulla" without a section ends the program; with one it only closes.
    void annulla_data() {
        // IDSEZIONE 0 stands for a company row with no section chosen.
        QTest::addColumn<int>("idSezione");
        QTest::newRow("senza sezione") << 0;
        QTest::newRow("con sezione") << 1;
    }
    void annulla() {
        QFETCH(int, idSezione);
        // The company name is changed in the database so the test can see that "Annulla" reloads
        // it into the session.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_AZIENDA SET IDSEZIONE = %1, SRAGSOCIALE = 'Nuovo nome'")
                             .arg(idSezione)));
        RisponditoreProva risposte;
        sessione().NomeSezione.clear();
        auto opzioni = apri();
        // Records each emission of the request to end the program.
        QSignalSpy fine(opzioni.get(), &TfrOpzioni::fineProgrammaRichiesta);
        opzioni->btAnnulla->click();
        // Only with no section does "Annulla" show the missing-section message and ask to end the
        // program; in both cases the window closes.
        QCOMPARE(fine.size(), idSezione == 0 ? 1 : 0);
        QCOMPARE(risposte.testi(),
                 idSezione == 0 ? QStringList{SalvataggioAzienda::kSezioneMancante} : QStringList());
        QVERIFY(!opzioni->isVisible());
        QCOMPARE(sessione().NomeSezione, QStringLiteral("Nuovo nome"));
        // The section and name saved by primaImpostazione are put back for later tests.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_AZIENDA SET IDSEZIONE = 1, SRAGSOCIALE = 'Sant''Elia'")));
    }

    // The service code opens the procedures and the menu switches.
    void paginaDelTecnico() {
        RisponditoreProva risposte;
        auto opzioni = apri();
        // Brings up the maintenance page and makes it current; its procedures stay hidden until a
        // code is verified.
        opzioni->mostraManutenzione();
        PaginaManutenzione* manutenzione = opzioni->tsManutenzione;
        QCOMPARE(opzioni->pcOpzioni->currentWidget(), manutenzione);
        QVERIFY(!manutenzione->btCheckVerifica->isVisibleTo(manutenzione));
        fotografa(opzioni.get(), QStringLiteral("opzioni-manutenzione-chiusa"));
        // The installation's code typed in lower case is accepted, so the comparison ignores case;
        // it also shows the configuration page.
        manutenzione->edPassword->setText(installazione().codiceServizio.toLower());
        manutenzione->verificaCodice();
        QVERIFY(manutenzione->btCheckVerifica->isVisibleTo(manutenzione));
        QVERIFY(opzioni->pcOpzioni->isTabVisible(opzioni->pcOpzioni->indexOf(opzioni->tsConfigurazione)));
        // The procedure writes a log of three lines; the field exists already, so only the notice
        // is logged.
        manutenzione->btCheckVerifica->click();
        QCOMPARE(manutenzione->mmLog->toPlainText().split('\n'),
                 (QStringList{"Aggiunta Check Verifica a Donatori",
                              "Il campo BVERIFICATO esiste già in TB_DONATORI.", "PROCEDURA TERMINATA"}));
        fotografa(opzioni.get(), QStringLiteral("opzioni-manutenzione"));
        // The No declines emptying the donors, so the one donor from gruppi is still there.
        risposte.accoda(Risposta::No);
        manutenzione->btSvuota->click();
        QCOMPARE(righe("SELECT COUNT(*) FROM TB_DONATORI"), QStringList{"1"});

        opzioni->pcOpzioni->setCurrentWidget(opzioni->tsConfigurazione);
        // Box 5 shows menu 5 as visible; unchecking it is saved by "OK" as BVISIBILE 'N'.
        QVERIFY(opzioni->tsConfigurazione->casella(5)->isChecked());
        opzioni->tsConfigurazione->casella(5)->setChecked(false);
        fotografa(opzioni.get(), QStringLiteral("opzioni-configurazione"));
        // A wrong code hides the procedures and the configuration page again, but the change to
        // box 5 is still saved.
        manutenzione->edPassword->setText(QStringLiteral("altro"));
        manutenzione->verificaCodice();
        QVERIFY(!manutenzione->btCheckVerifica->isVisibleTo(manutenzione));
        QVERIFY(!opzioni->pcOpzioni->isTabVisible(opzioni->pcOpzioni->indexOf(opzioni->tsConfigurazione)));
        opzioni->btOK->click();
        QCOMPARE(righe("SELECT BVISIBILE FROM TB_SYSMENU WHERE IDMENU = 5"), QStringList{"N"});
        // Menu 5 is made visible again for later tests.
        QVERIFY(m_db->esegui(QStringLiteral("UPDATE TB_SYSMENU SET BVISIBILE = 'S' WHERE IDMENU = 5")));
    }

    // Once the section has operators the installation's code opens nothing,
    // and the section's own code opens the procedures to level 0 only.
    void paginaDelTecnicoConOperatori_data() {
        QTest::addColumn<int>("livello");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("sbloccata");
        QTest::newRow("livello 0, codice della sezione") << 0 << "codice-sezione" << true;
        // The installation's code is read when the data rows are built.
        QTest::newRow("livello 0, codice dell'installazione") << 0 << installazione().codiceServizio << false;
        QTest::newRow("livello 9, codice della sezione") << 9 << "codice-sezione" << false;
    }
    void paginaDelTecnicoConOperatori() {
        QFETCH(int, livello);
        QFETCH(QString, codice);
        QFETCH(bool, sbloccata);
        RisponditoreProva risposte;
        // One operator row is enough for the section to count as having operators.
        QVERIFY(
            m_db->esegui(QStringLiteral("INSERT INTO TB_PASSWORD (SCODOPERATORE, SPASSWORD, SPASSWORDHIDE, "
                                        "ILIVELLOUTE) VALUES ('capo', 'x', '********', 0)")));
        QString errore;
        // The section's code is set as "Codice-Sezione", while the rows type it in lower case;
        // only level 0 with this code opens the procedures.
        QVERIFY2(Accesso::ScegliCodiceServizio(m_db->db(), QStringLiteral("Codice-Sezione"), &errore),
                 qPrintable(errore));
        // The level is put back to 0 before the check, so a failing comparison cannot leave level
        // 9 for later tests.
        sessione().LivelloOperatore = livello;
        auto opzioni = apri();
        opzioni->mostraManutenzione();
        opzioni->tsManutenzione->edPassword->setText(codice);
        opzioni->tsManutenzione->verificaCodice();
        sessione().LivelloOperatore = 0;
        QCOMPARE(opzioni->tsManutenzione->btSvuota->isVisibleTo(opzioni->tsManutenzione), sbloccata);
        opzioni->btAnnulla->click();
        // Operators and section code are removed so later tests see a section with neither.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_PASSWORD")));
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_CODICESERVIZIO")));
    }

    void editorSezioni() {
        RisponditoreProva risposte;
        auto opzioni = apri();
        // While set, every dialog is run by this function instead of being shown modally; it
        // returns the previous function, put back right after the click. Any other dialog is
        // rejected; the sections dialog gets "Cassino", which already exists, and "Pontecorvo".
        const EsecutoreDialoghi precedente = ImpostaEsecutoreDialoghi([](QDialog& dialogo) {
            auto* sezioni = qobject_cast<TfrSezioni*>(&dialogo);
            if (!sezioni)
                return int(QDialog::Rejected);
            sezioni->edNome->setText(QStringLiteral("Cassino"));
            sezioni->edCitta->setText(QStringLiteral("FR"));
            sezioni->btAggiungi->click();
            sezioni->edNome->setText(QStringLiteral("Pontecorvo"));
            sezioni->edCitta->setText(QStringLiteral("FR"));
            sezioni->btAggiungi->click();
            // Shown only so the picture has content.
            sezioni->show();
            fotografa(sezioni, QStringLiteral("opzioni-sezioni"));
            return int(QDialog::Accepted);
        });
        opzioni->btSezioni->click();
        // Put back before the checks, so a failing check cannot leave later dialogs run by this
        // function.
        ImpostaEsecutoreDialoghi(precedente);
        QCOMPARE(risposte.testi(), QStringList{"Impossibile proseguire. La sezione \"Cassino\" esiste già!"});
        // The accepted dialog refreshes the combo, which now lists the new section.
        QVERIFY(opzioni->cbSezione->findText(QStringLiteral("Pontecorvo")) >= 0);
        opzioni->btAnnulla->click();

        // At operator level 1 the sections button is hidden; the level goes back to 0 afterwards.
        sessione().LivelloOperatore = 1;
        auto operatore = apri();
        QVERIFY(!operatore->btSezioni->isVisibleTo(operatore.get()));
        operatore->btAnnulla->click();
        sessione().LivelloOperatore = 0;
    }
};

QTEST_MAIN(TstOpzioni)
#include "tst_opzioni.moc"

// The screen "Stampa Indirizzi/Disponibilità Donatori": what it shows for
// each choice, the checks of OK, the reminder date after a list, the SYLK
// export, and the SMS reminder against a stand-in gateway, with the offer
// to store the reminder date of the donors it reached.
#include "CatalogoDati.h"
#include "DatabaseDiProva.h"
#include "EseguiDialogo.h"
#include "Fotografia.h"
#include "GatewayDiProva.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TDataMod.h"
#include "TfrAnteprima.h"
#include "TfrStampaGiornalini.h"
#include "ValoriPostazione.h"
#include "VariabiliSessione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

// Exercises TfrStampaGiornalini, which selects donors by selection or by availability and outputs
// a list, labels, a sheet, a letter, a SYLK file or SMS. The test database is built once:
// initTestCase installs it as the current data module and the session variables, then adds ten
// donors enabled for type D, with odd cards on a mobile and even ones on a landline, and donations
// 200 days ago for cards 1 to 4 and 30 days ago for the rest. init clears every reminder date, so
// counts of today's reminders belong to one test. schermata opens a shown screen in the chosen
// mode and output, with type D chosen in availability mode, while message boxes go to a
// RisponditoreProva and dialogs to the executor.
class TstFinestraGiornalini : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    VariabiliSessione m_variabili;
    QTemporaryDir m_cartella;

    bool esegui(const QString& sql) { return m_db->esegui(sql); }
    QVariant valore(const QString& sql) { return m_db->valore(sql); }
    std::unique_ptr<TfrStampaGiornalini> schermata(bool disponibilita,
                                                   TfrStampaGiornalini::Supporto supporto) {
        auto s = std::make_unique<TfrStampaGiornalini>();
        s->show();
        (disponibilita ? s->rbDisponibilita : s->rbSelezione)->setChecked(true);
        s->rbSupporto[supporto]->setChecked(true);
        // findData looks the type up by its item data D, not by its position.
        if (disponibilita)
            s->cbTipoDonazione->setCurrentIndex(s->cbTipoDonazione->findData("D"));
        return s;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // The data module lives inside m_db, so cleanupTestCase clears this pointer before the
        // database is destroyed.
        TDataMod::impostaCorrente(&m_db->dataMod());
        FornitoreVariabili::imposta(&m_variabili);
        // Ten donors; the first four gave blood 200 days ago, the others 30 days ago.
        for (int t = 1; t <= 10; ++t) {
            // Odd cards get 347 mobiles, even cards 0776 landlines; the SMS tests count only the
            // mobiles.
            QVERIFY(
                esegui(QString("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME, SSESSO, IDSTATO, SCITTA, "
                               "STELEFONO2) VALUES (%1, 'Donatore %1', 'N', 'M', 'A', 'Cassino', '%2')")
                           .arg(t)
                           .arg(t % 2 ? QString("347 000000%1").arg(t) : QString("0776 00%1").arg(t))));
            QVERIFY(
                esegui(QString("INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) VALUES (%1, "
                               "'D', 'S')")
                           .arg(t)));
            // CURRENT_DATE minus days: 200 for cards 1 to 4, 30 for the others, so only cards 1 to
            // 4 come out available.
            QVERIFY(esegui(
                QString("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (%1, CURRENT_DATE - "
                        "%2, 'D')")
                    .arg(t)
                    .arg(t <= 4 ? 200 : 30)));
        }
    }
    void cleanupTestCase() {
        TDataMod::impostaCorrente(nullptr);
        m_db.reset();
    }
    void init() { QVERIFY(esegui("UPDATE TB_DONATORI SET DSOLLECITO = NULL")); }

    void visibilita() {
        TfrStampaGiornalini s;
        s.show();
        QCOMPARE(s.lblIstruzioni->text(), QString("Selezionare il tipo di stampa desiderata"));
        // Before any choice no panel shows and OK is disabled.
        QVERIFY(!s.pnlDisponibilita->isVisible() && !s.pnlStati->isVisible() && !s.btnOk->isEnabled());
        s.rbSelezione->setChecked(true);
        // The reminder letter is offered only in availability mode.
        QVERIFY(!s.rbSupporto[TfrStampaGiornalini::LetteraSollecito]->isVisible());
        QVERIFY(s.pnlSoloDonatore->isVisible() && s.chkFamiglie->isVisible());
        s.rbSupporto[TfrStampaGiornalini::Elenco]->setChecked(true);
        QCOMPARE(s.lblIstruzioni->text(), QString("Impostare i filtri desiderati"));
        QVERIFY(s.pnlElenco->isVisible() && s.btnOk->isEnabled());
        // Seven delivery choices in selection mode, four in availability mode.
        QCOMPARE(s.cbRecapito->count(), 7);
        s.cbTipoDonatori->setCurrentIndex(2); // pensioners: no states, no single donor
        QVERIFY(!s.pnlStati->isEnabled() && !s.pnlSoloDonatore->isVisible());
        s.rbDisponibilita->setChecked(true);
        // Availability mode hides the donor type and the last state check box.
        QVERIFY(s.pnlDisponibilita->isVisible() && !s.pnlTipoDonatori->isVisible());
        QVERIFY(!s.chkStati.last()->isVisible() &&
                s.rbSupporto[TfrStampaGiornalini::LetteraSollecito]->isVisible());
        QCOMPARE(s.cbRecapito->count(), 4);
        s.rbSupporto[TfrStampaGiornalini::SmsSollecito]->setChecked(true);
        // SMS turns OK into Prepara and shows the SMS panel.
        QCOMPARE(s.btnOk->text(), QString("Prepara"));
        QVERIFY(s.pnlSms->isVisible());
    }

    void controlliDiOk_data() {
        QTest::addColumn<bool>("disponibilita");
        QTest::addColumn<int>("supporto");
        QTest::addColumn<int>("tipoDonatori");
        QTest::addColumn<bool>("tipoDonazione");
        QTest::addColumn<QString>("messaggio");
        // Tutti with SMS, no donation type, and a letter with none chosen each stop OK with their
        // own message.
        QTest::newRow("SMS per tutti") << false << int(TfrStampaGiornalini::SmsSollecito) << 0 << false
                                       << SelezioneDonatori::kSmsSoloDonatori;
        QTest::newRow("nessun tipo di donazione")
            << true << int(TfrStampaGiornalini::Elenco) << 1 << false << "Scegliere il tipo di Donazione";
        QTest::newRow("nessuna lettera") << true << int(TfrStampaGiornalini::LetteraSollecito) << 1 << true
                                         << "Scegliere Modello Lettera!";
    }
    void controlliDiOk() {
        QFETCH(bool, disponibilita);
        QFETCH(int, supporto);
        QFETCH(int, tipoDonatori);
        QFETCH(bool, tipoDonazione);
        QFETCH(QString, messaggio);
        RisponditoreProva risposte;
        // LetteraScelta is reached through the class, so it is cleared here to be sure no letter
        // is chosen.
        TfrStampaGiornalini::LetteraScelta().clear();
        auto s = schermata(disponibilita, TfrStampaGiornalini::Supporto(supporto));
        if (!tipoDonazione)
            s->cbTipoDonazione->setCurrentIndex(-1);
        {
            // Blocks the combo's signals so the refusal of smsTornaADonatori does not undo Tutti
            // and OK's own check is the one seen.
            const QSignalBlocker senzaAvviso(s->cbTipoDonatori);
            s->cbTipoDonatori->setCurrentIndex(tipoDonatori);
        }
        s->conferma();
        QCOMPARE(risposte.testi(), QStringList{messaggio});
        // A refused OK leaves the instruction as it was.
        QCOMPARE(s->lblIstruzioni->text(), QString("Impostare i filtri desiderati"));
    }

    // Choosing "Tutti" while SMS is the output is refused and goes back to "Donatori".
    void smsTornaADonatori() {
        RisponditoreProva risposte;
        auto s = schermata(false, TfrStampaGiornalini::SmsSollecito);
        // Without a blocker the change handler refuses Tutti at once.
        s->cbTipoDonatori->setCurrentIndex(0);
        QCOMPARE(risposte.testi(), QStringList{SelezioneDonatori::kSmsSoloDonatori});
        QCOMPARE(s->cbTipoDonatori->currentIndex(), 1);
    }

    void elencoEDataSollecito_data() {
        QTest::addColumn<Risposta>("risposta");
        QTest::addColumn<int>("memorizzati");
        // Four available donors: Yes stores today's date for them, No for none.
        QTest::newRow("Sì") << Risposta::Yes << 4;
        QTest::newRow("No") << Risposta::No << 0;
    }
    void elencoEDataSollecito() {
        QFETCH(Risposta, risposta);
        QFETCH(int, memorizzati);
        RisponditoreProva risposte;
        risposte.accoda(risposta);
        auto s = schermata(true, TfrStampaGiornalini::Elenco);
        s->conferma();
        QCOMPARE(risposte.testi(),
                 QStringList{"Memorizzare la data effettuazione sollecito per i Donatori selezionati"});
        // The second button is the default of the question.
        QCOMPARE(risposte.richieste().first().secondoPredefinito, true);
        QCOMPARE(s->lblIstruzioni->text(), QString("Operazione Terminata. Sollecitati 4 donatori"));
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_DONATORI WHERE DSOLLECITO = CURRENT_DATE").toInt(),
                 memorizzati);
        // Previews are found by object name, since the test holds no pointer to them.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frAnteprima")
                w->close();
    }

    // The address block's position and font are kept on the workstation.
    void foglioRicordato() {
        RisponditoreProva risposte;
        {
            // The screen is destroyed at the end of the block, before the values are read back.
            auto s = schermata(false, TfrStampaGiornalini::SuFoglio);
            s->edMargineSx->setValue(22.5);
            s->edMargineSup->setValue(41);
            s->edDimensione->setValue(13);
            s->btnGrassetto->setChecked(true);
            s->conferma();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TfrAnteprima*>(w))
                    w->close();
        }
        // Read from the workstation values, not from the database.
        const ValoriPostazione v = ValoriPostazione::leggi();
        QCOMPARE(v.margineSxGiornalini, 22.5);
        QCOMPARE(v.margineSupGiornalini, 41.0);
        QCOMPARE(v.fontGiornaliniDimensione, 13);
        QVERIFY(v.fontGiornaliniGrassetto);
        TfrStampaGiornalini s;
        QCOMPARE(s.edMargineSup->value(), 41.0);
        // A new screen starts from the remembered values.
        QVERIFY(s.btnGrassetto->isChecked());
    }

    // While open, the screen offers its people to the designer's preview.
    void datiPerIlDesigner() {
        {
            auto s = schermata(false, TfrStampaGiornalini::Elenco);
            // Registered under this name only while a screen exists.
            const auto dati = CatalogoDati::trova("frStampaGiornalini.sqlSysForm");
            QVERIFY(dati);
            RigheDati righe;
            QString errore;
            QVERIFY2(dati->leggi({}, righe, errore), qPrintable(errore));
            // Selection mode with no filter lists all ten donors.
            QCOMPARE(righe.righe.size(), 10);
        }
        // Gone once the screen is destroyed.
        QVERIFY(!CatalogoDati::trova("frStampaGiornalini.sqlSysForm"));
    }

    void nessunoSelezionato() {
        RisponditoreProva risposte;
        auto s = schermata(false, TfrStampaGiornalini::Elenco);
        // A city no donor has: nothing is selected, so no reminder question is asked.
        s->rbSoloCitta->setChecked(true);
        s->edCitta->setText("Nessuna città");
        s->conferma();
        QVERIFY(risposte.testi().isEmpty());
        QCOMPARE(s->lblIstruzioni->text(), QString("Nessun Donatore Selezionato!"));
    }

    void esportaExcel() {
        RisponditoreProva risposte;
        // Labels with the SYLK export ticked.
        auto s = schermata(false, TfrStampaGiornalini::SuEtichette);
        s->chkExcel->setChecked(true);
        QString proposto;
        const QString file = m_cartella.filePath("etichette.xls");
        // A file already at the chosen path, to show the export replaces it.
        QFile vecchio(file);
        QVERIFY(vecchio.open(QIODevice::WriteOnly) && vecchio.write("vecchio") > 0);
        vecchio.close();
        // The hook replaces the save dialog: it records the proposed name and returns the path to
        // write.
        s->chiediFileExcel = [&](const QString& p) {
            proposto = p;
            return file;
        };
        s->conferma();
        QVERIFY(proposto.endsWith(QDate::currentDate().toString("yyyyMMdd") + "_Etichette.xls"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray sylk = f.readAll();
        // A SYLK file begins with an ID record.
        QVERIFY(sylk.startsWith("ID;"));
        // One text cell per donor name, all ten donors.
        QCOMPARE(sylk.count("K\"Donatore "), 10);
        QCOMPARE(s->lblIstruzioni->text(), QString("Operazione Terminata. Sollecitati 10 donatori"));
    }

    // Without a documents folder the export proposes the home folder, and
    // the name the dialog proposes is where the file goes.
    void esportaExcelSenzaDocumenti() {
        RisponditoreProva risposte;
        QTemporaryDir casa;
        const QByteArray vecchiaCasa = qgetenv("HOME");
        const QByteArray vecchiXdg = qgetenv("XDG_CONFIG_HOME");
        // HOME and XDG_CONFIG_HOME point at an empty folder, so no user folders are configured and
        // the documents folder is missing.
        qputenv("HOME", QFile::encodeName(casa.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(casa.filePath(".config")));
        // The guard restores the environment and the executor even when a check fails and returns
        // early.
        const auto ripristina = qScopeGuard([&] {
            qputenv("HOME", vecchiaCasa);
            qputenv("XDG_CONFIG_HOME", vecchiXdg);
            ImpostaEsecutoreDialoghi({});
        });
        QString cartella;
        QString proposto;
        // Records the folder and file the save dialog proposes and accepts them, so the export
        // writes to the proposed name.
        ImpostaEsecutoreDialoghi([&](QDialog& d) {
            auto* f = qobject_cast<QFileDialog*>(&d);
            if (!f)
                return int(QDialog::Rejected);
            cartella = f->directory().absolutePath();
            proposto = f->selectedFiles().value(0);
            return int(QDialog::Accepted);
        });
        auto s = schermata(false, TfrStampaGiornalini::SuEtichette);
        s->chkExcel->setChecked(true);
        s->conferma();
        const QString atteso =
            QDir(casa.path()).filePath(QDate::currentDate().toString("yyyyMMdd") + "_Etichette.xls");
        QCOMPARE(cartella, QFileInfo(casa.path()).absoluteFilePath());
        QCOMPARE(proposto, atteso);
        QVERIFY(QFile::exists(atteso));
        QCOMPARE(s->lblIstruzioni->text(), QString("Operazione Terminata. Sollecitati 10 donatori"));
    }

    // On a sheet: the prompt, the sheet dialog first when the address labels
    // have no sheet yet, then the labels of the available donors only.
    void etichetteSulFoglio() {
        // Without an INDIRIZZI sheet the sheet dialog opens after the prompt, and saving it
        // creates the row.
        QVERIFY(esegui("DELETE FROM TB_IMPOSTAETICHETTE WHERE STIPO = 'INDIRIZZI'"));
        RisponditoreProva risposte;
        // No to the reminder question at the end.
        risposte.accoda(Risposta::No);
        QStringList dialoghi;
        // Accepts every dialog and records its title; the previous executor is put back
        // afterwards.
        const EsecutoreDialoghi precedente = ImpostaEsecutoreDialoghi([&dialoghi](QDialog& d) {
            dialoghi << d.windowTitle();
            d.accept();
            return int(QDialog::Accepted);
        });
        auto s = schermata(true, TfrStampaGiornalini::SuEtichette);
        s->conferma();
        ImpostaEsecutoreDialoghi(precedente);
        QCOMPARE(dialoghi, (QStringList{"Inserire Modulo", "Imposta Foglio Etichette"}));
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_IMPOSTAETICHETTE WHERE STIPO = 'INDIRIZZI'").toInt(), 1);
        TfrAnteprima* anteprima = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<TfrAnteprima*>(w); a && a->isVisible())
                anteprima = a;
        QVERIFY(anteprima);
        QStringList nomi;
        // Blank labels have empty names, so only real labels are counted: the four available
        // donors.
        for (const PaginaReport& p : anteprima->documento().pagine)
            for (const ElementoPagina& e : p.elementi)
                if (e.oggetto.nome == "Nome" && !e.oggetto.testo.isEmpty())
                    nomi << e.oggetto.testo;
        QCOMPARE(nomi.size(), 4);
        QCOMPARE(anteprima->documento().titolo, QString("Stampa Etichette Giornalini"));
        anteprima->close();
        QCOMPARE(risposte.testi(),
                 QStringList{"Memorizzare la data effettuazione sollecito per i Donatori selezionati"});
    }

    // Prepara lists the available donors and counts their mobiles; the loop
    // sends to them only; the donors the gateway accepted get the reminder
    // date when the operator says yes.
    void smsSollecito() {
        // The option names card 3's mobile in international form; its message is the one refused
        // below.
        GatewayDiProva::Gateway gateway({"--codice", "393470000003=HTTP_18"});
        QVERIFY(gateway.pronto());
        RisponditoreProva risposte;
        risposte.accoda(Risposta::Yes);
        auto s = schermata(true, TfrStampaGiornalini::SmsSollecito);
        // The screen takes its gateway from this hook, here the local test gateway with test
        // credentials.
        s->gateway = [&gateway] { return GatewaySms(gateway.indirizzo(), "prova", "segreta"); };
        s->conferma();
        // Donors 1 to 4 are available; 1 and 3 have a mobile.
        QCOMPARE(s->grSelezione->model()->rowCount(), 4);
        QCOMPARE(s->lblInviabili->text(), QString("SMS inviabili con la selezione corrente = 2"));
        QCOMPARE(s->lblIstruzioni->text(), QString("Impostare il messaggio SMS e premere [INVIO SMS]"));
        QVERIFY(!s->btnInviaSms->isEnabled());
        QCOMPARE(s->lblCaratteri->text(), QString("160 disponili"));
        // The newline is removed, leaving 23 characters, so 160 − 23 = 137 remain and sending is
        // enabled.
        s->reSMSMessage->setPlainText("Ti aspettiamo\nin sezione");
        QCOMPARE(s->reSMSMessage->toPlainText(), QString("Ti aspettiamoin sezione"));
        QCOMPARE(s->lblCaratteri->text(), QString("137 disponibili."));
        QVERIFY(s->btnInviaSms->isEnabled());
        s->resize(1100, 820);
        QTest::qWait(20);
        fotografa(s.get(), "frStampaGiornalini-sms-preparato");
        s->inviaSms();
        const QString log = s->reLogInvio->toPlainText();
        QVERIFY2(log.contains("1 SMS inviato") && log.contains("1 SMS fallito"), qPrintable(log));
        // Only the accepted message counts as a reminder.
        QCOMPARE(s->lblIstruzioni->text(), QString("Operazione Terminata. Sollecitati 1 donatori"));
        // Nothing went to the donors not yet available (5, 7 and 9 have mobiles too).
        const QString inviati = gateway.registro();
        QVERIFY2(inviati.contains("3470000001") && inviati.contains("3470000003"), qPrintable(inviati));
        for (const char* altro : {"3470000005", "3470000007", "3470000009"})
            QVERIFY2(!inviati.contains(altro), qPrintable(inviati));
        // 3's message was refused: only 1 is stored.
        QCOMPARE(risposte.testi().last(),
                 QString("Memorizzare la data effettuazione sollecito per i Donatori selezionati"));
        QCOMPARE(valore("SELECT LIST(ITESSERA) FROM TB_DONATORI WHERE DSOLLECITO = CURRENT_DATE").toString(),
                 QString("1"));
        // The password stays out of the send log.
        QVERIFY(!gateway.registro().isEmpty() && !s->reLogInvio->toPlainText().contains("segreta"));
    }

    // With SMS enabled but no gateway address, choosing "SMS Sollecito" says
    // what is missing instead of blaming the Internet connection.
    void smsSenzaIndirizzo() {
        RisponditoreProva risposte;
        // Enabled here and reset by the guard; the screen turns it off itself when the gateway has
        // no address.
        sessione().SMSAttivo = true;
        const auto ripristina = qScopeGuard([] { sessione().SMSAttivo = false; });
        auto s = std::make_unique<TfrStampaGiornalini>();
        s->gateway = [] { return GatewaySms(QString(), "prova", "segreta"); };
        s->show();
        s->rbDisponibilita->setChecked(true);
        s->rbSupporto[TfrStampaGiornalini::SmsSollecito]->setChecked(true);
        QTest::qWait(10);
        // The message names the missing configuration.
        QCOMPARE(risposte.testi(), QStringList{GatewaySms::kNonConfigurato});
        QVERIFY(!sessione().SMSAttivo);
    }

    // Every filter of the selection, changed after "Prepara", withdraws the
    // prepared list: nothing can be sent until "Prepara" runs again.
    void smsDopoUnFiltroCambiato_data() {
        QTest::addColumn<QString>("filtro");
        // Each row names the object of one filter, found by name in the test.
        QTest::newRow("città") << "edCitta";
        QTest::newRow("solo città") << "rbSoloCitta";
        QTest::newRow("data") << "dtDisponibilita";
        QTest::newRow("gruppo") << "cbGruppo";
        QTest::newRow("stato") << "chkSospesi";
        QTest::newRow("giorni") << "edGiorni";
        QTest::newRow("modo") << "rbSelezione";
    }
    void smsDopoUnFiltroCambiato() {
        QFETCH(QString, filtro);
        GatewayDiProva::Gateway gateway;
        QVERIFY(gateway.pronto());
        RisponditoreProva risposte;
        auto s = schermata(true, TfrStampaGiornalini::SmsSollecito);
        s->gateway = [&gateway] { return GatewaySms(gateway.indirizzo(), "prova", "segreta"); };
        s->reSMSMessage->setPlainText("Ti aspettiamo");
        s->conferma();
        QTest::qWait(10);
        QVERIFY(s->btnInviaSms->isEnabled());
        QWidget* w = s->findChild<QWidget*>(filtro);
        QVERIFY(w);
        // Line edits get typed text with the city filter on, buttons toggle, dates move back 100
        // days and combos go to their last item.
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            s->rbSoloCitta->setChecked(true);
            QTest::keyClicks(e, "9");
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->setChecked(!b->isChecked());
        } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
            d->setDate(d->date().addDays(-100));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(c->count() - 1);
        }
        QTest::qWait(10);
        QVERIFY(!s->btnInviaSms->isEnabled());
        QCOMPARE(s->grSelezione->model()->rowCount(), 0);
        QVERIFY(s->lblIstruzioni->text().contains("[Prepara]"));
        if (filtro == "edCitta") {
            s->resize(1100, 820);
            QTest::qWait(20);
            fotografa(s.get(), "frStampaGiornalini-sms-filtro-cambiato");
        }
        // Neither the disabled button nor a direct call sends anything.
        s->btnInviaSms->click();
        s->inviaSms();
        QVERIFY2(!gateway.registro().contains("347"), qPrintable(gateway.registro()));
        // Prepared again, the list and the button follow the new filters.
        if (filtro != "rbSelezione") {
            s->conferma();
            QTest::qWait(10);
            const QString inviabili = s->lblInviabili->text();
            // The button is enabled only when the new list has at least one sendable number.
            QCOMPARE(s->btnInviaSms->isEnabled(),
                     inviabili.startsWith("SMS inviabili") && !inviabili.endsWith(" = 0"));
        }
    }
};

QTEST_MAIN(TstFinestraGiornalini)
#include "tst_finestra_giornalini.moc"

// Draws every screen and dialog of the program, offscreen, on a demo
// database, one PNG each, so the look can be reviewed without clicking
// through. Usage: luma-schermate FOLDER [WIDTHxHEIGHT] (the main window's
// size, 1280x800 by default).
#include "CreazioneDatabase.h"
#include "EseguiDialogo.h"
#include "HashPassword.h"
#include "ImpostazioniPostazione.h"
#include "Messaggio.h"
#include "RisponditoreFinestre.h"
#include "SchedaDonazioni.h"
#include "SchermateProgramma.h"
#include "Sessione.h"
#include "TABLevelDlg.h"
#include "TABPasswordDlg.h"
#include "TCodiceServizioDlg.h"
#include "TDataMod.h"
#include "TMainForm.h"
#include "TPasswordDlg.h"
#include "TfrAggiornamentoDB.h"
#include "TfrCaricaDonazioni.h"
#include "TfrDonatori.h"
#include "TfrFoglioEtichette.h"
#include "TfrInserireModulo.h"
#include "TfrStampaEtichette.h"
#include "TfrStampaGiornalini.h"
#include "TfrStampaPermesso.h"
#include "TfrSysDBForm.h"
#include "TfrTipoStampaDonatori.h"
#include "TraduzioniQt.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

// Boxes are answered with their default button; the program must not stop.
class RisponditoreSilenzioso final : public RisponditoreMessaggi {
public:
    // Yes/No/Cancel questions get No rather than their default button. Every other request gets
    // rispostaPredefinita().
    Risposta rispondi(const RichiestaMessaggio& richiesta) override {
        return richiesta.pulsanti == Pulsanti::YesNoCancel ? Risposta::No : richiesta.rispostaPredefinita();
    }
};

// Values are bound positionally in list order. The exec() result is returned, and datiDimostrativi
// ignores it, so a failed insert goes unnoticed.
bool esegui(QSqlDatabase db, const QString& sql, const QVariantList& valori = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& valore : valori)
        q.addBindValue(valore);
    return q.exec();
}

// Needs an open connection to a freshly created database. The section gets id 1 and groups 0
// ("Tutti") and 1 ("Centro"), which the IDGRUPPOSEZIONE values and sessione().IdGruppoSezione
// below refer to.
void datiDimostrativi(QSqlDatabase db) {
    esegui(db, QStringLiteral(
                   "INSERT INTO TB_SEZIONI (SSEZIONE, SCITTA) VALUES ('LUMA Sezione di Prova', 'Prova')"));
    esegui(db, QStringLiteral(
                   "INSERT INTO TB_AZIENDA (SRAGSOCIALE, SINDIRIZZO, SCAP, SCITTA, SPROV, STELEFONO1, "
                   "SPRESIDENTE, SCELLULARE, IDSEZIONE) VALUES ('LUMA Sezione di Prova', 'Via Roma 1', "
                   "'20100', 'Prova', 'MI', '02 123456', 'Maria Rossi', '333 1234567', 1)"));
    esegui(db, QStringLiteral(
                   "INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) VALUES (1, 0, 'Tutti')"));
    esegui(db,
           QStringLiteral(
               "INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) VALUES (1, 1, 'Centro')"));
    // Operator "demo" has level 0 and "Luca" level 3, both with the hash of "demo-password". The
    // login dialog handler below fills in "demo" with that password.
    for (const auto& [codice, livello] :
         {std::pair{QStringLiteral("demo"), 0}, std::pair{QStringLiteral("Luca"), 3}})
        esegui(
            db,
            QStringLiteral("INSERT INTO TB_PASSWORD (SCODOPERATORE, SPASSWORD, SPASSWORDHIDE, ILIVELLOUTE) "
                           "VALUES (?, ?, '********', ?)"),
            {codice, HashPassword::calcola(QStringLiteral("demo-password")), livello});
    const QStringList cognomi = {"Bianchi", "D'Amico", "Esposito", "Ferrari", "Romano", "Colombo"};
    // Donors 1 to 6 get the same card and code number, all female, group A Rh+, state 'A' and
    // group 0.
    for (int i = 0; i < cognomi.size(); ++i)
        esegui(
            db,
            QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, IDSGRUPPO, "
                           "SRH, IDSTATO, IDGRUPPOSEZIONE) VALUES (?, ?, ?, 'Anna', 'F', 'A', '+', 'A', 0)"),
            {i + 1, i + 1, cognomi.at(i)});
    // A pensioner and a donor still to verify, for the two archives and the grey header.
    esegui(db, QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, IDSTATO, "
                              "IDGRUPPOSEZIONE) VALUES (20, 20, 'Galli', 'Pietro', 'M', 'P', 0)"));
    esegui(db, QStringLiteral(
                   "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, IDSTATO, "
                   "BVERIFICATO, IDGRUPPOSEZIONE) VALUES (21, 21, 'Conti', 'Marco', 'M', 'A', 'N', 0)"));
    // The SELECT covers every donor inserted so far, including cards 20 and 21. Everyone is
    // enabled for type 'D' and not for 'P'.
    esegui(db,
           QStringLiteral("INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) SELECT ITESSERA, "
                          "'D', 'S' FROM TB_DONATORI"));
    esegui(db,
           QStringLiteral("INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) SELECT ITESSERA, "
                          "'P', 'N' FROM TB_DONATORI"));
    // Donations and mobiles, for the availability and the SMS reminder.
    esegui(db, QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) SELECT ITESSERA, "
                              "CURRENT_DATE - 40 - 10 * ITESSERA, 'D' FROM TB_DONATORI WHERE ITESSERA < 20"));
    // Cards divisible by 3 get the "0776" number and the others the "347" one: card 3 gives '0776
    // 31243' and card 1 gives '347 123451'. Every donor gets the same town, CAP and province.
    esegui(db, QStringLiteral(
                   "UPDATE TB_DONATORI SET STELEFONO2 = IIF(MOD(ITESSERA, 3) = 0, '0776 3124' || "
                   "ITESSERA, '347 12345' || ITESSERA), SCITTA = 'Cassino', SINDIRIZZO = 'Via Roma ' || "
                   "ITESSERA, SCAP = '03043', SPROVINCIA = 'FR'"));
    // Two donors of the group "Centro", for its operator's pictures, one
    // with a long group and surname.
    esegui(db, QStringLiteral("UPDATE TB_DONATORI SET IDGRUPPOSEZIONE = 1 WHERE ITESSERA IN (1, 2)"));
    // Card 1 gets a long surname, long sub-group fields and a long e-mail, to show how the screens
    // handle wide values.
    esegui(db, QStringLiteral("UPDATE TB_DONATORI SET SCOGNOME = 'Abbondanzieri Castelnuovo Sant', "
                              "SSOTTOGR2 = 'CCDDEEKKCWCW', SSOTTOGR3 = 'AGGL. > 1/200', "
                              "SEMAIL = 'anna.abbondanzieri.castelnuovo@posta.example' WHERE ITESSERA = 1"));
    // A history for the donations tab, and a collection day for batch entry.
    for (const auto& [tessera, giorni, tipo] :
         {std::tuple{1, 400, "D"}, {1, 250, "D"}, {1, 120, "E"}, {1, 100, "D"}, {2, 0, "D"}, {3, 0, "D"}})
        esegui(db,
               QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (?, "
                              "DATEADD(-%1 DAY TO CURRENT_DATE), ?)")
                   .arg(giorni),
               {tessera, QString::fromLatin1(tipo)});
}

} // namespace

int main(int argc, char* argv[]) {
    QTextStream err(stderr);
    // Exit code 2 means bad arguments, and 1 means a runtime failure further down.
    if (argc < 2) {
        err << "Uso: luma-schermate CARTELLA [LARGHEZZAxALTEZZA]" << Qt::endl;
        return 2;
    }
    QSize dimensione(1280, 800);
    if (argc > 2) {
        const QStringList lati = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
        // The size is split on a lowercase 'x': "1024x768" gives 1024 by 768. "1024", "1024X768"
        // or non-numbers give a zero side, which isEmpty() rejects.
        dimensione = lati.size() == 2 ? QSize(lati.at(0).toInt(), lati.at(1).toInt()) : QSize();
        if (dimensione.isEmpty()) {
            err << "Dimensione non valida: " << argv[2] << Qt::endl;
            return 2;
        }
    }
    // Settings of a demo of its own: nothing saved before changes the pictures.
    QTemporaryDir lavoro;
    // This must be set before QApplication and any QSettings, so settings are read from and
    // written to the temporary folder.
    qputenv("XDG_CONFIG_HOME", lavoro.filePath(QStringLiteral("config")).toUtf8());
    // Offscreen, on a display of the size given (QT_SCALE_FACTOR divides it
    // as on a HiDPI laptop), so the screens meet the limits they would meet.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile schermo(lavoro.filePath(QStringLiteral("schermo.json")));
        // write() returns -1 only on an error, so a short write is not caught here.
        if (!schermo.open(QIODevice::WriteOnly) ||
            schermo.write(QStringLiteral("{\"screens\": [{\"name\": \"schermo\", \"x\": 0, \"y\": 0, "
                                         "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                         "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                              .arg(dimensione.width())
                              .arg(dimensione.height())
                              .toUtf8()) < 0) {
            err << "Impossibile scrivere " << schermo.fileName() << Qt::endl;
            return 1;
        }
        schermo.close();
        // If QT_QPA_PLATFORM was already set, no screen file is written, and the size argument
        // then has no effect on the pictures.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + schermo.fileName().toUtf8());
    }
    // The platform plugin reads QT_QPA_PLATFORM here, so every variable above must be set first.
    QApplication app(argc, argv);
    CaricaTraduzioniQt();
    const QDir cartella(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(cartella.path());
    // A lock folder already given in the environment is kept, and it is created in either case.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", lavoro.filePath(QStringLiteral("lock")).toUtf8());
    QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));

    ParametriConnessione parametri;
    parametri.percorsoDB = lavoro.filePath(QStringLiteral("demo.fdb"));
    QString errore;
    // The demo database is created in the temporary folder first, then opened, and either failure
    // ends with code 1.
    if (!CreazioneDatabase::crea(parametri, &errore)) {
        err << errore << Qt::endl;
        return 1;
    }
    TDataMod dataMod;
    if (!dataMod.Connetti(parametri)) {
        err << dataMod.errore() << Qt::endl;
        return 1;
    }
    // This makes the connection current for the screens until it is cleared at the end, before
    // dataMod is destroyed.
    TDataMod::impostaCorrente(&dataMod);
    datiDimostrativi(dataMod.DB());
    // This name is also the application name of the QSettings cleared in the donor loop below.
    sessione().NomeProgramma = QStringLiteral("Donatori");
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ImpostazioniPostazione::apri(ImpostazioniPostazione::kVisualizzaOpzioni)
        ->setValue(QStringLiteral("Auto"), true);
    RisponditoreSilenzioso risponditore;
    // Installed before any screen opens and removed at the end, before risponditore goes out of
    // scope.
    ImpostaRisponditoreMessaggi(&risponditore);

    // grab() renders the widget into a pixmap without a real display. The save result is not
    // checked.
    const auto fotografa = [&cartella](QWidget* finestra, const QString& nome) {
        finestra->grab().save(cartella.filePath(nome + QStringLiteral(".png")));
    };
    // Dialogs are drawn as they open; the login lets the demo operator in.
    ImpostaEsecutoreDialoghi([&](QDialog& dialogo) {
        dialogo.adjustSize();
        fotografa(&dialogo, QStringLiteral("dialogo-") + dialogo.objectName());
        if (auto* login = qobject_cast<TPasswordDlg*>(&dialogo)) {
            login->edUtente->setText(QStringLiteral("demo"));
            login->edPassword->setText(QStringLiteral("demo-password"));
            login->entra();
        }
        return dialogo.result();
    });

    TMainForm mainForm;
    // Screens are registered before any is opened by name.
    RegistraSchermate(mainForm);
    // The available geometry comes from the screen described in the JSON file, so the window takes
    // the requested size.
    mainForm.resize(mainForm.screen()->availableGeometry().size());
    mainForm.show();
    mainForm.FormShow();
    // Pending layout and paint events are processed before each grab so the picture matches the
    // new state; the same holds for every processEvents below.
    QApplication::processEvents();
    fotografa(&mainForm, QStringLiteral("finestra-principale"));

    // The donor screen as it first opens and maximised, browsing and in
    // edit, for the whole section and for a section group's operator.
    for (const auto& [gruppo, operatore] : {std::pair{0, "tutti"}, {1, "gruppo"}}) {
        sessione().IdGruppoSezione = gruppo;
        QSettings salvate(QStringLiteral("Pralo"), sessione().NomeProgramma);
        // Saved keys containing frDonatori are removed so each pass opens the screen with its
        // default geometry, not the one left by the previous pass.
        for (const QString& chiave : salvate.allKeys()) {
            if (chiave.contains(QLatin1String("frDonatori")))
                salvate.remove(chiave);
        }
        salvate.sync();
        mainForm.apriDonatori(QStringLiteral("D"));
        QApplication::processEvents();
        auto* donatori = qobject_cast<TfrDonatori*>(mainForm.schermataAperta(QStringLiteral("frDonatori")));
        // If the donor screen fails to open, the remaining group passes are skipped too.
        if (!donatori)
            break;
        // The maximised state set on the second turn stays for that turn only, because the
        // subwindows are closed after both turns. Names look like
        // "frDonatori-gruppo-massimizzata-modifica".
        for (const char* finestra : {"prima-apertura", "massimizzata"}) {
            if (QLatin1String(finestra) == QLatin1String("massimizzata"))
                static_cast<QMdiSubWindow*>(donatori->parentWidget())->showMaximized();
            donatori->tbSysForm->First();
            QApplication::processEvents();
            const QString nome =
                QStringLiteral("frDonatori-%1-%2").arg(QLatin1String(operatore), QLatin1String(finestra));
            fotografa(&mainForm, nome);
            donatori->tbSysForm->Edit();
            QApplication::processEvents();
            fotografa(&mainForm, nome + QStringLiteral("-modifica"));
            // Leaving edit mode first lets the next First() browse again.
            donatori->Annulla();
        }
        mainForm.areaFinestre()->closeAllSubWindows();
        QApplication::processEvents();
    }
    // Later screens are drawn for the whole section again.
    sessione().IdGruppoSezione = 0;

    for (const QString& nome : mainForm.schermateRegistrate()) {
        QWidget* schermata = mainForm.apriSchermata(nome);
        if (!schermata)
            continue;
        QApplication::processEvents();
        fotografa(&mainForm, nome);
        mainForm.areaFinestre()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // The donor register in both archives, browsing and editing.
    for (const auto& [modo, nome] : {std::pair{"P", "frDonatori-pensionati"}, {"D", "frDonatori-modifica"}}) {
        mainForm.apriDonatori(QLatin1String(modo));
        QApplication::processEvents();
        if (auto* donatori =
                qobject_cast<TfrSysDBForm*>(mainForm.schermataAperta(QStringLiteral("frDonatori")))) {
            if (QLatin1String(modo) == QLatin1String("D")) {
                donatori->tbSysForm->First();
                donatori->tbSysForm->Edit();
            }
            QApplication::processEvents();
            fotografa(&mainForm, QLatin1String(nome));
            donatori->Annulla();
        }
        mainForm.areaFinestre()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // The newsletter screen in each way of choosing and each output.
    for (const auto& [disponibilita, supporto, nome] :
         {std::tuple{false, TfrStampaGiornalini::SuFoglio, "selezione-foglio"},
          {false, TfrStampaGiornalini::SuEtichette, "selezione-etichette"},
          {false, TfrStampaGiornalini::Elenco, "selezione-elenco"},
          {true, TfrStampaGiornalini::LetteraSollecito, "disponibilita-lettera"},
          {true, TfrStampaGiornalini::SmsSollecito, "disponibilita-sms"}}) {
        auto* giornalini =
            qobject_cast<TfrStampaGiornalini*>(mainForm.apriSchermata(QStringLiteral("frStampaGiornalini")));
        if (!giornalini)
            break;
        (disponibilita ? giornalini->rbDisponibilita : giornalini->rbSelezione)->setChecked(true);
        giornalini->rbSupporto[supporto]->setChecked(true);
        if (disponibilita) {
            giornalini->cbTipoDonazione->setCurrentIndex(
                giornalini->cbTipoDonazione->findData(QStringLiteral("D")));
            giornalini->dtDisponibilita->setDate(QDate::currentDate().addDays(30));
        }
        // conferma() comes before the message text is set, so the text typed here is what the SMS
        // picture shows.
        if (supporto == TfrStampaGiornalini::SmsSollecito) {
            giornalini->conferma();
            giornalini->reSMSMessage->setPlainText(
                QStringLiteral("La sezione ti aspetta per una donazione: prenota allo 0776 312456"));
        }
        QApplication::processEvents();
        fotografa(&mainForm, QStringLiteral("frStampaGiornalini-") + QLatin1String(nome));
        // Done after the picture, so it is not shown. chiediNuovaLettera is replaced so the new
        // letter goes to a fixed path in the temporary folder instead of asking for one.
        if (supporto == TfrStampaGiornalini::LetteraSollecito) {
            giornalini->btnCopiaTag->click();
            const QString lettera = lavoro.filePath(QStringLiteral("lettera.rtf"));
            giornalini->chiediNuovaLettera = [lettera] { return lettera; };
            giornalini->btnNuovaLettera->click();
        }
        mainForm.areaFinestre()->closeAllSubWindows();
        QApplication::processEvents();
    }
    // A donation being entered on the donor screen, and batch entry with a donor chosen.
    mainForm.apriDonatori(QStringLiteral("D"));
    QApplication::processEvents();
    if (auto* donatori = qobject_cast<TfrDonatori*>(mainForm.schermataAperta(QStringLiteral("frDonatori")))) {
        donatori->tbSysForm->First();
        donatori->pcDettagli->setCurrentWidget(donatori->tsDonazioni);
        donatori->tsDonazioni->Nuova();
        QApplication::processEvents();
        fotografa(&mainForm, QStringLiteral("frDonatori-donazione"));
        donatori->tsDonazioni->Annulla();
        // The notes editor as "Modifica Note" opens it, then cancelled.
        const EsecutoreDialoghi dialoghi = ImpostaEsecutoreDialoghi([&](QDialog& dialogo) {
            fotografa(&dialogo, QStringLiteral("frDonatori-note"));
            return int(QDialog::Rejected);
        });
        donatori->findChild<QPushButton*>(QStringLiteral("btModificaNote"))->click();
        // The history of a donor changed once, as "Storico" shows it.
        donatori->tbSysForm->Edit();
        donatori->tbSysForm->impostaValore(QStringLiteral("STELEFONO"), QStringLiteral("0776 123456"));
        donatori->Salva();
        ImpostaEsecutoreDialoghi([&](QDialog& dialogo) {
            fotografa(&dialogo, QStringLiteral("frDonatori-storico"));
            return int(QDialog::Rejected);
        });
        donatori->btStorico->click();
        ImpostaEsecutoreDialoghi(dialoghi);
    }
    mainForm.areaFinestre()->closeAllSubWindows();
    QApplication::processEvents();
    if (auto* carica =
            qobject_cast<TfrCaricaDonazioni*>(mainForm.apriSchermata(QStringLiteral("frCaricaDonazioni")))) {
        // Donation type "D" is selected, then card 4 is chosen.
        carica->dblcTipoDonaz->setCurrentIndex(carica->dblcTipoDonaz->findData(QStringLiteral("D")));
        carica->ScegliTessera(4);
        QApplication::processEvents();
        fotografa(&mainForm, QStringLiteral("frCaricaDonazioni-donatore"));
    }
    mainForm.areaFinestre()->closeAllSubWindows();
    QApplication::processEvents();

    // A question as the program asks it, with Qt's own buttons and details.
    RichiestaMessaggio domanda;
    domanda.testo = QStringLiteral("Conferma salvataggio dati.");
    domanda.titolo = QStringLiteral("Gestione Utenti");
    domanda.pulsanti = Pulsanti::YesNoCancel;
    domanda.icona = Icona::Domanda;
    domanda.dettagli = QStringLiteral("Dettagli della domanda");
    const std::unique_ptr<QMessageBox> box = RisponditoreFinestre::crea(domanda, nullptr);
    box->adjustSize();
    fotografa(box.get(), QStringLiteral("dialogo-Domanda"));

    // These dialogs are built directly and photographed without being run, under fixed file names.
    TABPasswordDlg accesso(dataMod.DB());
    accesso.adjustSize();
    fotografa(&accesso, QStringLiteral("dialogo-ABPasswordDlg"));
    TCodiceServizioDlg codice(dataMod.DB());
    codice.adjustSize();
    fotografa(&codice, QStringLiteral("dialogo-CodiceServizioDlg"));
    TABLevelDlg livello(dataMod.DB(), QStringLiteral("frDonatori"), 10);
    livello.adjustSize();
    fotografa(&livello, QStringLiteral("dialogo-LevelDlg"));
    TfrAggiornamentoDB aggiornamento(dataMod.DB(), StatoSchema{}, dataMod.parametri(), lavoro.path());
    // The timer is stopped so the dialog stays as it was constructed.
    aggiornamento.timer->stop();
    aggiornamento.adjustSize();
    fotografa(&aggiornamento, QStringLiteral("dialogo-AggiornamentoDB"));

    // The donor's printouts and labels.
    TfrTipoStampaDonatori tipoStampa;
    TfrInserireModulo modulo(QStringLiteral("Foglio Donazione"), QStringLiteral("Stampante di prova"), true);
    PermessoDonatore::Documenti documenti;
    documenti.documenti[0] = {QStringLiteral("AX1234567"), QStringLiteral("Comune di Cassino"),
                              QDate(2020, 5, 4)};
    // A fixed date and time keep the printed moment out of step with the clock.
    TfrStampaPermesso permesso(dataMod.DB(), 1, documenti, QDateTime(QDate(2026, 3, 7), QTime(21, 30)));
    TfrFoglioEtichette foglio(dataMod.DB(), ImpostazioniEtichette::kProvetta);
    TfrStampaEtichette etichette(dataMod.DB(), 0, false, {});
    // Each dialog is sized to its contents and saved as "dialogo-" plus its objectName.
    for (QDialog* dialogo :
         std::initializer_list<QDialog*>{&tipoStampa, &modulo, &permesso, &foglio, &etichette}) {
        dialogo->adjustSize();
        fotografa(dialogo, QStringLiteral("dialogo-") + dialogo->objectName());
    }

    // The hooks and the current connection are cleared before the locals they point to are
    // destroyed.
    ImpostaEsecutoreDialoghi({});
    ImpostaRisponditoreMessaggi(nullptr);
    TDataMod::impostaCorrente(nullptr);
    QTextStream(stdout) << "Schermate in " << cartella.absolutePath() << Qt::endl;
    return 0;
}

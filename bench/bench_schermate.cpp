// The program on a large database, offscreen: start to the login and to the
// main window against a bare Qt window opening the same connection, and
// every table screen against a bare QSqlTableModel and grid on its table.
// Usage: bench_schermate DATABASE [giri]; the demo operator logs in.
#include "Banco.h"
#include "EseguiDialogo.h"
#include "Messaggio.h"
#include "Risultato.h"
#include "SchermateProgramma.h"
#include "Sessione.h"
#include "TDataMod.h"
#include "TMainForm.h"
#include "TPasswordDlg.h"
#include "TfrSysDBForm.h"
#include "TraduzioniQt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QSqlTableModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Answers every message without waiting for a person: a Yes/No/Cancel question gets No, any other
// message its own default, so no modal box stalls a timed run.
class RisponditoreSilenzioso final : public RisponditoreMessaggi {
public:
    Risposta rispondi(const RichiestaMessaggio& richiesta) override {
        return richiesta.pulsanti == Pulsanti::YesNoCancel ? Risposta::No : richiesta.rispostaPredefinita();
    }
};

// Sorts its own copy; an even count picks the upper middle value, so {5, 9, 7, 3} sorts to {3, 5,
// 7, 9} and gives index 2, that is 7; an empty list gives 0.
qint64 mediana(QList<qint64> valori) {
    std::sort(valori.begin(), valori.end());
    return valori.isEmpty() ? 0 : valori.at(valori.size() / 2);
}

} // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built, because the platform plugin is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings written under XDG_CONFIG_HOME land in this empty directory, which is removed when
    // main returns, so each run starts with no saved settings.
    QTemporaryDir casa;
    qputenv("XDG_CONFIG_HOME", casa.path().toUtf8());
    QApplication app(argc, argv);
    CaricaTraduzioniQt();
    QTextStream out(stdout);
    if (argc < 2) {
        out << "Uso: bench_schermate DATABASE [giri]" << Qt::endl;
        return 2;
    }
    ParametriConnessione parametri;
    parametri.percorsoDB = QString::fromLocal8Bit(argv[1]);
    const int giri = Banco::Numero(argc, argv, 2, 3);
    sessione().NomeProgramma = QStringLiteral("Donatori");
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    RisponditoreSilenzioso risponditore;
    ImpostaRisponditoreMessaggi(&risponditore);

    QElapsedTimer tempo;
    qint64 alLogin = 0;
    // Stands in for running any dialog. The login dialog gets the time elapsed so far, the demo
    // operator's code and password, and entra(); every dialog then reports its own result. If a
    // round shows no login, alLogin keeps its previous value.
    ImpostaEsecutoreDialoghi([&](QDialog& dialogo) {
        if (auto* login = qobject_cast<TPasswordDlg*>(&dialogo)) {
            alLogin = tempo.elapsed();
            login->edUtente->setText(QStringLiteral("demo"));
            login->edPassword->setText(QStringLiteral("demo-luma"));
            login->entra();
        }
        return dialogo.result();
    });

    QList<qint64> login, principale, nudo;
    for (int giro = 0; giro < giri; ++giro) {
        tempo.start();
        {
            TDataMod dataMod(QStringLiteral("avvio"));
            if (!dataMod.Connetti(parametri)) {
                out << dataMod.errore() << Qt::endl;
                return 1;
            }
            TDataMod::impostaCorrente(&dataMod);
            TMainForm mainForm;
            RegistraSchermate(mainForm);
            mainForm.show();
            mainForm.FormShow();
            // Lets pending show and paint events run, so the time includes drawing the window.
            QApplication::processEvents();
            principale << tempo.elapsed();
            login << alLogin;
            mainForm.areaFinestre()->closeAllSubWindows();
            TDataMod::impostaCorrente(nullptr);
        }
        tempo.start();
        {
            // A named connection leaves the default one untouched; removeDatabase comes only after
            // the block, once db is destroyed and the connection is no longer in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("nudo"));
            db.setDatabaseName(parametri.percorsoDB);
            db.setUserName(QStringLiteral("SYSDBA"));
            db.open();
            QMainWindow finestra;
            finestra.show();
            QApplication::processEvents();
            nudo << tempo.elapsed();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("nudo"));
    }
    StampaRisultato(out, QStringLiteral("avvio fino al login"), mediana(login), mediana(nudo),
                    QStringLiteral("<= 1.5"));
    StampaRisultato(out, QStringLiteral("avvio fino alla finestra principale"), mediana(principale),
                    mediana(nudo), QStringLiteral("<= 1.5"));

    // Every table screen, opened and drawn, against its table in a bare grid
    // holding as many rows as the screen holds.
    TDataMod dataMod;
    if (!dataMod.Connetti(parametri))
        return 1;
    TDataMod::impostaCorrente(&dataMod);
    TMainForm mainForm;
    RegistraSchermate(mainForm);
    mainForm.show();
    mainForm.FormShow();
    QApplication::processEvents();
    qint64 totaleNostro = 0;
    qint64 totaleBase = 0;
    // Each round opens and draws the screen, then times a bare model and grid on the same table; a
    // screen that is not a TfrSysDBForm leaves tabella empty and gets neither a baseline nor an
    // output line.
    for (const QString& nome : mainForm.schermateRegistrate()) {
        QList<qint64> nostri, base;
        QString tabella;
        for (int giro = 0; giro < giri; ++giro) {
            tempo.start();
            auto* schermata = qobject_cast<TfrSysDBForm*>(mainForm.apriSchermata(nome));
            QApplication::processEvents();
            nostri << tempo.elapsed();
            // A screen that opens on its last record holds every row: so does its baseline.
            bool tutteLeRighe = false;
            if (schermata) {
                tabella = schermata->tbSysForm->tableName();
                // Nothing left to fetch means the screen already holds its whole table.
                tutteLeRighe = !schermata->tbSysForm->canFetchMore();
            }
            mainForm.areaFinestre()->closeAllSubWindows();
            QApplication::processEvents();
            // tabella keeps its value across rounds, so only a screen that never gave a table
            // stops here.
            if (tabella.isEmpty())
                break;
            tempo.start();
            {
                QSqlTableModel modello(nullptr, dataMod.DB());
                modello.setTable(tabella);
                modello.select();
                while (tutteLeRighe && modello.canFetchMore())
                    modello.fetchMore();
                QTableView griglia;
                griglia.setModel(&modello);
                griglia.show();
                QApplication::processEvents();
                // Covers select, any fetching, and showing and painting the grid.
                base << tempo.elapsed();
            }
        }
        if (tabella.isEmpty())
            continue;
        out << nome << " (" << tabella << "): " << mediana(nostri) << " ms, base " << mediana(base) << " ms"
            << Qt::endl;
        // The final result compares the sums of the per-screen medians.
        totaleNostro += mediana(nostri);
        totaleBase += mediana(base);
    }
    StampaRisultato(out, QStringLiteral("apertura delle schermate tabella"), totaleNostro, totaleBase,
                    QStringLiteral("<= 1.5"));
    mainForm.areaFinestre()->closeAllSubWindows();
    // Cleared before main returns, so no hook is left pointing at the responder or at locals the
    // lambda captured.
    ImpostaEsecutoreDialoghi({});
    ImpostaRisponditoreMessaggi(nullptr);
    TDataMod::impostaCorrente(nullptr);
    return 0;
}

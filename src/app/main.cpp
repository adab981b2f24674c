#include "ArrestoSegnalato.h"
#include "AvvioDatabase.h"
#include "BackupAllaChiusura.h"
#include "BarraLaterale.h"
#include "CartellaProgramma.h"
#include "ErroreSql.h"
#include "EseguiDialogo.h"
#include "Installazione.h"
#include "LumaIni.h"
#include "Messaggio.h"
#include "PassiAggiornamento.h"
#include "RisponditoreFinestre.h"
#include "SchermateProgramma.h"
#include "Sessione.h"
#include "TDataMod.h"
#include "TMainForm.h"
#include "TfrAggiornamentoDB.h"
#include "TraduzioniQt.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Sessione& s = sessione();
    s.LivelloDBAtteso = PassiAggiornamento::kUltimo;
    s.VersioneDB = {3, 3, 0};
    s.NomeProgramma = NomeProgrammaDa(QCoreApplication::applicationFilePath());
    QApplication::setApplicationName(QStringLiteral("Donatori"));
    // No display name: Qt would append it to every window and box title.
    QApplication::setOrganizationName(QStringLiteral("Pralo"));
    // Dates and numbers as the section's staff write them.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    CaricaTraduzioniQt();

    RisponditoreFinestre risponditore;
    ImpostaRisponditoreMessaggi(&risponditore);
    Installazione::applicaMascheraProgramma();
    QString erroreCartella;
    if (!CartellaProgramma::Scegli(QCoreApplication::applicationDirPath(), &erroreCartella)) {
        Messaggio(erroreCartella, QStringLiteral("Donatori"), Pulsanti::Ok, Icona::Errore);
        return 1;
    }
    const QString cartellaProgramma = CartellaProgramma::Percorso();
    const QString rifiuto = Installazione::verificaRiservatezza(cartellaProgramma);
    if (!rifiuto.isEmpty()) {
        Messaggio(rifiuto, QStringLiteral("Donatori"), Pulsanti::Ok, Icona::Errore);
        return 1;
    }
    installazione() = Installazione::carica(cartellaProgramma);

    TMainForm mainForm;
    RegistraSchermate(mainForm);
    TDataMod dataMod;
    TDataMod::impostaCorrente(&dataMod);
    const bool connesso =
        AvviaDatabase(dataMod, cartellaProgramma, [&dataMod, &mainForm, &cartellaProgramma](const StatoSchema& stato) {
            TfrAggiornamentoDB finestra(dataMod.DB(), stato, dataMod.parametri(),
                                        LumaIni(cartellaProgramma).cartellaBackup(dataMod.parametri().percorsoDB),
                                        &mainForm);
            EseguiDialogo(finestra);
        });
    // Without its database the program has nothing to show: the operator has
    // been told why, and it ends here.
    if (!connesso)
        return 1;

    // Log-out, shutdown or `systemctl stop`: the event loops end (a dialog's
    // too), then the screens close dropping their edits, and the database
    // closes with dataMod.
    ArrestoSegnalato::InstallaPerProgramma([](int segnale) {
        RegistraNelLog(QStringLiteral("Chiusura chiesta dal sistema (%1): le modifiche in corso sono annullate.")
                           .arg(QLatin1String(ArrestoSegnalato::Nome(segnale))));
        QCoreApplication::exit(0);
    });
    BackupAutomatico backup = BackupAllaChiusura::PerIlProgramma(dataMod.parametri(), cartellaProgramma);
    BackupAllaChiusura::MostraUltimo(mainForm, backup);
    mainForm.mostraComeUltimaVolta();
    const int esito = QApplication::exec();
    // Asked to end by the system there are two seconds, not a backup's time.
    if (ArrestoSegnalato::Richiesto())
        mainForm.chiudiSenzaDomande();
    else if (mainForm.OBMain->isEnabled()) // somebody got in: the database was in use
        BackupAllaChiusura::Esegui(backup);
    ImpostaRisponditoreMessaggi(nullptr);
    ArrestoSegnalato::Concluso();
    return esito;
}

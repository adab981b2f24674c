#include "AvvioDatabase.h"

#include "CartellaProgramma.h"
#include "CreazioneDatabase.h"
#include "Installazione.h"
#include "LumaIni.h"
#include "Messaggio.h"
#include "Sessione.h"
#include "TDataMod.h"

#include <QFileInfo>

bool AvviaDatabase(TDataMod& dataMod, const QString& cartellaProgramma,
                   const std::function<void(const StatoSchema&)>& aggiorna) {
    const LumaIni ini(cartellaProgramma);
    ParametriConnessione parametri;
    parametri.percorsoDB = ini.percorsoDB();
    parametri.nomeServer = ini.nomeServer();
    parametri.password = installazione().passwordDB;
    // An installed program's first start: the user's own new database where
    // `luma db create` would make it, instead of a message about a file
    // nobody was told to make.
    if (CartellaProgramma::Propria() && cartellaProgramma == CartellaProgramma::Percorso() &&
        parametri.incorporato() &&
        parametri.percorsoDB == LumaIni::percorsoDBPredefinito(cartellaProgramma) &&
        !QFileInfo::exists(parametri.percorsoDB)) {
        QString errore;
        if (!CreazioneDatabase::crea(parametri, &errore, {})) {
            MessaggioConDettagli(QStringLiteral("ATTENZIONE!\r\nImpossibile creare il Database!"),
                                 QStringLiteral("Donatori"), errore);
            return false;
        }
    }
    if (!dataMod.Connetti(parametri)) {
        MessaggioConDettagli(QStringLiteral("ATTENZIONE!\r\nImpossibile trovare Database!"),
                             QStringLiteral("Donatori"), dataMod.errore());
        return false;
    }

    const StatoSchema stato = LeggiStatoSchema(dataMod.DB());
    Sessione& s = sessione();
    s.LivelloDB = stato.livello;
    // The version read now stays for the whole run, even after an upgrade.
    s.VersioneDB = stato.versione;
    if (stato.richiedeAggiornamento(s.LivelloDBAtteso) && aggiorna)
        aggiorna(stato);

    const QString avviso = AvvisoPassiFalliti(PassiFalliti(dataMod.DB()));
    if (!avviso.isEmpty())
        Messaggio(avviso, QStringLiteral("Contattare Assistenza!"), Pulsanti::Ok, Icona::Errore);
    return true;
}

/*
 * Sends the journal to the provincial seat by FTP and stores the FTP account for it. configuraFtp
 * takes host, user and folder from options and the password from standard input without echo,
 * checks the length of each value, and writes the account with ContoFtp::Scrivi. invia runs
 * InvioDati over an FTP session with the program's Exports folder and prints each progress line it
 * reports.
 */
#include "ComandiInvio.h"

#include "CartellaProgramma.h"
#include "ContoFtp.h"
#include "InvioDati.h"
#include "LetturaRiservata.h"
#include "ParametriDaRiga.h"
#include "SessioneFtp.h"
#include "TDataMod.h"

#include <QDir>

namespace {

// TB_SYS_F keeps each value scrambled into three digits a character.
constexpr int kLunghezzaMassima = 33;

int configuraFtp(Contesto& c) {
    ContoFtp conto;
    // DividiHost splits HOST[:PORTA] into host and port; a value it cannot split is a usage error,
    // like a missing option.
    if (!c.ha(QStringLiteral("host")) || !c.ha(QStringLiteral("utente")) ||
        !ContoFtp::DividiHost(c.valore(QStringLiteral("host")), &conto.host, &conto.porta)) {
        c.err << "Indicare --host HOST[:PORTA] e --utente UTENTE (e --cartella CARTELLA)." << Qt::endl;
        return kUsoErrato;
    }
    conto.utente = c.valore(QStringLiteral("utente")).trimmed();
    conto.cartella = c.valore(QStringLiteral("cartella")).trimmed();
    c.out << "Password dell'account FTP della sede provinciale: " << Qt::flush;
    conto.password = LeggiSenzaEco();
    c.out << Qt::endl;
    // With an empty password nothing is saved.
    if (conto.password.isEmpty()) {
        c.err << "Nessuna password letta: nulla è cambiato." << Qt::endl;
        return kFallito;
    }
    // Port 21 is stored as the bare host and any other port as host:port, so the length check
    // below counts the port too. For example, a 10-character host with port 2121 becomes a
    // 15-character value.
    const QString host =
        conto.porta == 21 ? conto.host : QStringLiteral("%1:%2").arg(conto.host).arg(conto.porta);
    // All four values are checked before connecting, so one value that is too long means none is
    // saved.
    for (const auto& [nome, valore] :
         {std::pair{QStringLiteral("host"), host}, std::pair{QStringLiteral("utente"), conto.utente},
          std::pair{QStringLiteral("password"), conto.password},
          std::pair{QStringLiteral("cartella"), conto.cartella}}) {
        if (valore.size() > kLunghezzaMassima) {
            c.err << "Il valore di " << nome << " supera i " << kLunghezzaMassima
                  << " caratteri che il database conserva: nulla è cambiato." << Qt::endl;
            return kFallito;
        }
    }
    TDataMod dataMod(QStringLiteral("cli"));
    QString errore;
    // Connects through ParametriDaRiga directly rather than ConnettiDaRiga, so the message is
    // printed here: the save error if one is set, otherwise the connection's.
    if (!dataMod.Connetti(ParametriDaRiga(c)) || !conto.Scrivi(dataMod.DB(), &errore)) {
        c.err << (errore.isEmpty() ? dataMod.errore() : errore) << Qt::endl;
        return kFallito;
    }
    c.out << "Account FTP della sede provinciale salvato (cifrato nel database)." << Qt::endl;
    return kRiuscito;
}

int invia(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    SessioneFtp sessione;
    InvioDati invio(dataMod.DB(), ContestoGiornaleDaRiga(dataMod.DB()).idSezione,
                    QDir(CartellaProgramma::Percorso()).filePath(QStringLiteral("Exports")),
                    sessione);
    // Each progress line is indented by five spaces per rientro level, and its carriage returns
    // become spaces so the line does not overwrite itself on a terminal.
    invio.suRiga = [&c](const InvioDati::Riga& riga) {
        c.out << QString(riga.rientro * 5, QLatin1Char(' '))
              << QString(riga.testo).replace(QLatin1Char('\r'), QLatin1Char(' ')) << Qt::endl;
    };
    // Any result other than Inviato gives the failure status.
    return invio.esegui() == InvioDati::Esito::Inviato ? kRiuscito : kFallito;
}

} // namespace

QList<Comando> ComandiInvio() {
    return {
        {{QStringLiteral("invio")},
         QStringLiteral("invia alla sede provinciale le righe del giornale non ancora inviate (FTP)"),
         {},
         invia},
        {{QStringLiteral("config"), QStringLiteral("ftp")},
         QStringLiteral("salva l'account FTP della sede provinciale; la password si legge da standard input"),
         {{QStringLiteral("host"), true, QStringLiteral("server, con :PORTA se non è la 21")},
          {QStringLiteral("utente"), true, QStringLiteral("utente FTP")},
          {QStringLiteral("cartella"), true, QStringLiteral("cartella sul server")}},
         configuraFtp},
    };
}

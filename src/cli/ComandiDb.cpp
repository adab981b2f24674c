#include "ComandiDb.h"

#include "CreazioneDatabase.h"
#include "EsecutoreAggiornamento.h"
#include "Installazione.h"
#include "ParametriDaRiga.h"
#include "StatoSchema.h"
#include "TDataMod.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <termios.h>
#include <unistd.h>

namespace {

QString rigaPasso(const PassoEseguito& passo) {
    return QStringLiteral("Agg. n° %1 %2: %3")
        .arg(passo.numero)
        .arg(passo.descrizione,
             passo.riuscito ? QStringLiteral("OK") : QStringLiteral("ERRORE - ") + passo.errore);
}

int creaDatabase(Contesto& c) {
    const ParametriConnessione parametri = ParametriDaRiga(c);
    QString errore;
    const bool riuscito = CreazioneDatabase::crea(parametri, &errore, [&c](const PassoEseguito& passo) {
        if (!passo.riuscito)
            c.err << rigaPasso(passo) << Qt::endl;
    });
    if (!riuscito) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    c.out << "Database creato: " << parametri.descrizione() << Qt::endl;
    return kRiuscito;
}

int aggiornaDatabase(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    if (!dataMod.Connetti(ParametriDaRiga(c))) {
        c.err << dataMod.errore() << Qt::endl;
        return kFallito;
    }
    const StatoSchema stato = LeggiStatoSchema(dataMod.DB());
    EsecutoreAggiornamento esecutore(dataMod.DB(), stato.livello, stato.pendenti);
    int percentuale = 0;
    esecutore.suAvanzamento = [&percentuale](int valore) { percentuale = valore; };
    esecutore.suPasso = [&c, &percentuale](const PassoEseguito& passo) {
        c.out << QStringLiteral("[%1%] ").arg(percentuale, 3) << rigaPasso(passo) << Qt::endl;
    };
    const EsitoAggiornamento esito = esecutore.esegui();
    if (esito.nessunoDaEseguire) {
        c.out << "Nessun Aggiornamento DB da eseguire!" << Qt::endl;
        return kRiuscito;
    }
    if (esito.successo) {
        c.out << "Aggiornamento DB eseguito con successo!" << Qt::endl;
        return kRiuscito;
    }
    c.err << "Aggiornamento DB eseguito con problemi!" << Qt::endl;
    const QString avviso = AvvisoPassiFalliti(PassiFalliti(dataMod.DB()));
    c.err << QString(avviso).replace(QLatin1Char('\r'), QLatin1Char('\n')) << Qt::endl;
    return kFallito;
}

int infoDatabase(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    if (!dataMod.Connetti(ParametriDaRiga(c))) {
        c.err << dataMod.errore() << Qt::endl;
        return kFallito;
    }
    const StatoSchema stato = LeggiStatoSchema(dataMod.DB());
    const QList<int> falliti = PassiFalliti(dataMod.DB());
    const auto elenco = [](const QList<int>& numeri) {
        QStringList testi;
        for (int n : numeri)
            testi << QString::number(n);
        return testi.isEmpty() ? QStringLiteral("nessuno") : testi.join(QLatin1Char(','));
    };
    c.out << "Database: " << dataMod.parametri().descrizione() << Qt::endl
          << "Versione: " << stato.versione.testo() << Qt::endl
          << "Livello: " << stato.livello << " (atteso " << PassiAggiornamento::kUltimo << ")" << Qt::endl
          << "Passi in sospeso: " << elenco(stato.pendenti) << Qt::endl
          << "Passi falliti: " << elenco(falliti) << Qt::endl;
    const char* const tabelle[] = {"TB_DONATORI",    "TB_DONAZIONI",    "TB_SIMPATIZZANTI", "TB_TRAGUARDI",
                                   "TB_BENEMERENZE", "TB_ESPORTAZIONI", "TB_PASSWORD"};
    for (const char* tabella : tabelle) {
        if (!dataMod.tabellaEsiste(QLatin1String(tabella)))
            continue;
        QSqlQuery q(dataMod.DB());
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella))) && q.next())
            c.out << "Righe " << tabella << ": " << q.value(0).toLongLong() << Qt::endl;
    }
    return kRiuscito;
}

// Reads one line from standard input without echoing it on a terminal.
QString leggiSenzaEco() {
    termios prima{};
    const bool terminale = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &prima) == 0;
    if (terminale) {
        termios senzaEco = prima;
        senzaEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &senzaEco);
    }
    QTextStream in(stdin);
    const QString riga = in.readLine();
    if (terminale)
        tcsetattr(STDIN_FILENO, TCSANOW, &prima);
    return riga;
}

int impostaPasswordDb(Contesto& c) {
    c.out << "Password dell'amministratore del database (SYSDBA): " << Qt::flush;
    const QString password = leggiSenzaEco();
    if (password.isEmpty()) {
        c.err << "Nessuna password letta: nulla è cambiato." << Qt::endl;
        return kFallito;
    }
    QString errore;
    if (!Installazione::salvaPasswordDB(QCoreApplication::applicationDirPath(), password, &errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    c.out << Qt::endl
          << "Password salvata in " << Installazione::nomeFile() << " (leggibile solo dal proprietario)."
          << Qt::endl;
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiDb() {
    return {
        {{QStringLiteral("db"), QStringLiteral("create")},
         QStringLiteral(
             "crea un nuovo database aggiornato all'ultima versione (non sovrascrive un file esistente)"),
         {},
         creaDatabase},
        {{QStringLiteral("db"), QStringLiteral("upgrade")},
         QStringLiteral("esegue i passi di aggiornamento in sospeso; esce con errore se qualcuno fallisce"),
         {},
         aggiornaDatabase},
        {{QStringLiteral("db"), QStringLiteral("info")},
         QStringLiteral("versione, livello, passi in sospeso e falliti, righe delle tabelle principali"),
         {},
         infoDatabase},
        {{QStringLiteral("config"), QStringLiteral("password-db")},
         QStringLiteral("legge da standard input la password SYSDBA e la salva in LUMA-riservato.ini"),
         {},
         impostaPasswordDb},
    };
}

/*
 * Implements the "demo" command, which creates a new database and fills it with generated donors
 * and donations. creaDemo first checks --database and the numeric options, and any usage error
 * returns before anything is created. It then creates the database with CreazioneDatabase::crea,
 * connects to it through TDataMod and hands that connection to GeneratoreDemo. Each of these steps
 * stops the command with kFallito if it fails. On success it prints a summary and the demo login.
 */
#include "ComandiDemo.h"

#include "CreazioneDatabase.h"
#include "GeneratoreDemo.h"
#include "ParametriDaRiga.h"
#include "TDataMod.h"

#include <QElapsedTimer>

namespace {

// An absent option succeeds and leaves *valore untouched, so the caller's defaults survive. A
// present option must parse as an int within [minimo, massimo]. For example, --anni 60 is refused
// because the maximum is 50. On refusal *valore may already hold the parsed value, but the caller
// returns a usage error anyway.
bool intero(const Contesto& c, const QString& nome, int minimo, int massimo, int* valore) {
    if (!c.ha(nome))
        return true;
    bool ok = false;
    *valore = c.valore(nome).toInt(&ok);
    if (ok && *valore >= minimo && *valore <= massimo)
        return true;
    c.err << "--" << nome << " vuole un numero intero da " << minimo << " a " << massimo << "." << Qt::endl;
    return false;
}

int creaDemo(Contesto& c) {
    if (c.valore(QStringLiteral("database")).trimmed().isEmpty()) {
        c.err << "Indicare con --database il file del nuovo database dimostrativo." << Qt::endl;
        return kUsoErrato;
    }
    GeneratoreDemo::Opzioni opzioni;
    int seme = 1;
    // --donatori is checked for presence here because intero accepts a missing option as success.
    if (!c.ha(QStringLiteral("donatori"))) {
        c.err << "Indicare con --donatori quanti donatori creare." << Qt::endl;
        return kUsoErrato;
    }
    // Limiting --seme to 0..2147483647 keeps it non-negative, so the quint32 conversion below
    // keeps the same number.
    if (!intero(c, QStringLiteral("donatori"), 1, 1000000, &opzioni.donatori) ||
        !intero(c, QStringLiteral("anni"), 1, 50, &opzioni.anni) ||
        !intero(c, QStringLiteral("seme"), 0, 2147483647, &seme))
        return kUsoErrato;
    opzioni.seme = quint32(seme);

    const ParametriConnessione parametri = ParametriDaRiga(c);
    // The timer starts before the database is created, so the reported time covers creation and
    // generation. The integer division truncates, so 2500 ms prints as 2 s.
    QElapsedTimer tempo;
    tempo.start();
    QString errore;
    if (!CreazioneDatabase::crea(parametri, &errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    TDataMod dataMod(QStringLiteral("cli"));
    if (!dataMod.Connetti(parametri)) {
        c.err << dataMod.errore() << Qt::endl;
        return kFallito;
    }
    GeneratoreDemo generatore(dataMod.DB(), opzioni);
    // Progress lines from the generator go straight to standard output as they are produced.
    generatore.suAvanzamento = [&c](const QString& riga) { c.out << riga << Qt::endl; };
    if (!generatore.genera(&errore)) {
        c.err << "Database dimostrativo non completato: " << errore << Qt::endl;
        return kFallito;
    }
    c.out << "Database dimostrativo creato: " << parametri.descrizione() << Qt::endl
          << opzioni.donatori << " donatori, " << generatore.donazioniScritte() << " donazioni in "
          << tempo.elapsed() / 1000 << " s" << Qt::endl
          << "Accesso: operatore \"" << GeneratoreDemo::kOperatore << "\", password \""
          << GeneratoreDemo::kPassword << "\" (livello 0)" << Qt::endl;
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiDemo() {
    return {
        {{QStringLiteral("demo")},
         QStringLiteral("crea un nuovo database con una sezione dimostrativa (rifiuta un file esistente)"),
         {{QStringLiteral("donatori"), true, QStringLiteral("quanti donatori")},
          {QStringLiteral("anni"), true, QStringLiteral("anni di donazioni (predefinito 10)")},
          {QStringLiteral("seme"), true,
           QStringLiteral("seme del generatore: lo stesso seme dà lo stesso database")}},
         creaDemo},
    };
}

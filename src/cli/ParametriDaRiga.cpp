/*
 * Provides helpers shared by the commands. They report usage mistakes with exit code kUsoErrato,
 * read positive integer and date options, and build connection parameters from the command line,
 * falling back to LUMA.ini beside the executable.
 */
#include "ParametriDaRiga.h"

#include "Accesso.h"
#include "CartellaProgramma.h"
#include "Installazione.h"
#include "LumaIni.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

int UsoErrato(Contesto& c, const QString& testo) {
    c.err << testo << Qt::endl << "Vedere: luma --help" << Qt::endl;
    return kUsoErrato;
}

// *valore is written even on failure. "0" or "-3" gives the "greater than 0" message; an absent
// option asks for it.
bool NumeroPositivo(Contesto& c, const QString& nome, int* valore) {
    bool ok = false;
    *valore = c.valore(nome).trimmed().toInt(&ok);
    if (ok && *valore > 0)
        return true;
    if (c.ha(nome))
        UsoErrato(c, QStringLiteral("--%1 vuole un numero intero maggiore di 0.").arg(nome));
    else
        UsoErrato(c, QStringLiteral("Indicare --%1 N.").arg(nome));
    return false;
}

QDate DataDaRiga(const QString& testo) {
    const QDate iso = QDate::fromString(testo.trimmed(), Qt::ISODate);
    // ISO is tried first, then day-first dd/MM/yyyy; both work on the trimmed text.
    return iso.isValid() ? iso : QDate::fromString(testo.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

ParametriConnessione ParametriDaRiga(const Contesto& contesto) {
    const LumaIni ini(CartellaProgramma::Percorso());
    ParametriConnessione parametri;
    // Presence is tested, not emptiness, so "--server=" (empty is allowed) selects a local
    // database over LUMA.ini; only an absent option falls back to the file.
    parametri.nomeServer = contesto.valori.contains(QStringLiteral("server"))
                               ? contesto.valore(QStringLiteral("server")).trimmed()
                               : ini.nomeServer();
    const QString database = contesto.valore(QStringLiteral("database")).trimmed();
    parametri.percorsoDB = database.isEmpty() ? ini.percorsoDB() : database;
    // A local path is taken from the current folder; a server's path is its own.
    if (parametri.incorporato())
        parametri.percorsoDB = QFileInfo(parametri.percorsoDB).absoluteFilePath();
    parametri.password = installazione().passwordDB;
    return parametri;
}

bool ConnettiDaRiga(Contesto& contesto, TDataMod& dataMod) {
    if (dataMod.Connetti(ParametriDaRiga(contesto)))
        return true;
    contesto.err << dataMod.errore() << Qt::endl;
    return false;
}

ContestoGiornale ContestoGiornaleDaRiga(QSqlDatabase db) {
    // The group and the remaining field are left at 0 and empty.
    return {Accesso::IdSezione(db), 0, {}};
}

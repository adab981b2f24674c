#include "ParametriDaRiga.h"

#include "Installazione.h"
#include "LumaIni.h"

#include <QCoreApplication>
#include <QFileInfo>

ParametriConnessione ParametriDaRiga(const Contesto& contesto) {
    const LumaIni ini(QCoreApplication::applicationDirPath());
    ParametriConnessione parametri;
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

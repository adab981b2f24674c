#include "ParametriDaRiga.h"

#include "Installazione.h"
#include "LumaIni.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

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

ContestoGiornale ContestoGiornaleDaRiga(QSqlDatabase db) {
    QSqlQuery q(db);
    const int sezione = q.exec(QStringLiteral("SELECT FIRST 1 IDSEZIONE FROM TB_AZIENDA")) && q.next()
                            ? q.value(0).toInt()
                            : 0;
    return {sezione, 0, {}};
}

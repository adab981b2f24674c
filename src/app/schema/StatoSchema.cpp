/*
 * Reads the schema's version, update level and step status from TB_SYSDB and TB_SYSSQL, and builds
 * the start-up warning that lists failed steps. A query that fails to run counts as empty, so a
 * missing table gives the defaults rather than an error.
 */
#include "StatoSchema.h"

#include <QSqlQuery>
#include <QVariant>

StatoSchema LeggiStatoSchema(QSqlDatabase db) {
    StatoSchema stato;
    QSqlQuery sysdb(db);
    // Only the first row of TB_SYSDB is read; with no row, the zero defaults stay.
    if (sysdb.exec(QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB")) &&
        sysdb.next()) {
        stato.versione = {sysdb.value(0).toInt(), sysdb.value(1).toInt(), sysdb.value(2).toInt()};
        stato.livello = sysdb.value(3).toInt();
    }
    QSqlQuery pendenti(db);
    if (pendenti.exec(
            QStringLiteral("SELECT IDSQL FROM TB_SYSSQL WHERE (BESEGUITO <> 'S') ORDER BY IDSQL"))) {
        while (pendenti.next())
            stato.pendenti << pendenti.value(0).toInt();
    }
    return stato;
}

QList<int> PassiFalliti(QSqlDatabase db) {
    QList<int> falliti;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT IDSQL FROM TB_SYSSQL WHERE (BESEGUITO = 'E') ORDER BY IDSQL"))) {
        while (q.next())
            falliti << q.value(0).toInt();
    }
    return falliti;
}

QString AvvisoPassiFalliti(const QList<int>& falliti) {
    if (falliti.isEmpty())
        return {};
    // A carriage return separates the warning from the list, and each number ends with ';'. For
    // example, steps 14 and 50 give "Agg. n° 14;50;".
    QString testo =
        QStringLiteral("ATTENZIONE! problemi sull'aggiornamento del Database potrebbero causare la "
                       "perdita di dati\rAgg. n° ");
    for (int numero : falliti)
        testo += QString::number(numero) + QLatin1Char(';');
    return testo;
}

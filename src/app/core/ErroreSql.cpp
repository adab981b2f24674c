#include "ErroreSql.h"

QString TestoErrore(const QSqlError& errore) {
    QString testo = errore.databaseText().trimmed();
    if (testo.isEmpty())
        testo = errore.text().trimmed();
    return testo;
}

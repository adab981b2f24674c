/*
 * Reads and stores a donor's identity documents in TB_DONATORI, and proposes a permit's times from
 * the current moment. In that table each of three document kinds has its own numbered columns, and
 * ITIPODOC keeps the kind in use.
 */
#include "PermessoDonatore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

PermessoDonatore::Orari PermessoDonatore::proposti(const QDateTime& adesso) {
    Orari o;
    o.data = adesso.date();
    const QTime ora = adesso.time();
    // Seconds are dropped. 10:40:59 proposes 10:40 to 14:40 on the same day, while 21:15 proposes
    // 01:15 on the next day.
    o.dalle = QTime(ora.hour(), ora.minute());
    if (ora.hour() + 4 >= 24) {
        o.alle = QTime(ora.hour() - 20, ora.minute());
        o.data = o.data.addDays(1);
    } else {
        o.alle = QTime(ora.hour() + 4, ora.minute());
    }
    return o;
}

bool PermessoDonatore::leggi(QSqlDatabase db, int tessera, Documenti* documenti, QString* errore) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT ITIPODOC, SNUMDOC0, SDOCRILASCDA0, DDOCDEL0, SNUMDOC1, SDOCRILASCDA1, "
                       "DDOCDEL1, SNUMDOC2, SDOCRILASCDA2, DDOCDEL2 FROM TB_DONATORI WHERE ITESSERA = ?"));
    q.addBindValue(tessera);
    if (!q.exec() || !q.next()) {
        *errore = q.lastError().isValid()
                      ? q.lastError().text()
                      : QStringLiteral("Donatore con tessera n° %1 non trovato.").arg(tessera);
        return false;
    }
    // A stored kind outside 0 to 2 is clamped, so it always indexes documenti.
    documenti->tipo = qBound(0, q.value(0).toInt(), 2);
    for (int n = 0; n < 3; ++n) {
        Documento& d = documenti->documenti[static_cast<size_t>(n)];
        // Columns come in threes after ITIPODOC. Document 1 reads columns 4, 5 and 6, which are
        // SNUMDOC1, SDOCRILASCDA1 and DDOCDEL1.
        d.numero = q.value(1 + 3 * n).toString().trimmed();
        d.rilasciatoDa = q.value(2 + 3 * n).toString().trimmed();
        d.rilasciatoIl = q.value(3 + 3 * n).toDate();
    }
    return true;
}

bool PermessoDonatore::memorizza(QSqlDatabase db, int tessera, int tipo, const Documento& documento,
                                 QString* errore) {
    // Returns before touching the database, so a blank number never overwrites the stored kind.
    if (documento.numero.trimmed().isEmpty())
        return true;
    const int n = qBound(0, tipo, 2);
    // The column names come from the kind's number, never from the input.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE TB_DONATORI SET ITIPODOC = ?, SNUMDOC%1 = ?, SDOCRILASCDA%1 = ?, "
                             "DDOCDEL%1 = ? WHERE ITESSERA = ?")
                  .arg(n));
    q.addBindValue(n);
    q.addBindValue(documento.numero.trimmed());
    q.addBindValue(documento.rilasciatoDa.trimmed());
    // An invalid date is bound as a typed null date, so the column is stored as NULL.
    q.addBindValue(documento.rilasciatoIl.isValid() ? QVariant(documento.rilasciatoIl)
                                                    : QVariant(QMetaType(QMetaType::QDate)));
    q.addBindValue(tessera);
    if (!q.exec()) {
        *errore = q.lastError().text();
        return false;
    }
    return true;
}

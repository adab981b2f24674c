/*
 * Reads and ticks a donor's delivery rows. Elenco lists TB_CONSEGNATI joined to the delivery
 * descriptions, and Segna changes one row's delivered flag through EseguiEConferma.
 */
#include "ConsegneDonatore.h"

#include "EseguiSql.h"

#include <QSqlQuery>
#include <QVariant>

namespace ConsegneDonatore {

QList<ConsegnaDonatore> Elenco(QSqlDatabase db, int tessera) {
    QSqlQuery q(db);
    // The LEFT JOIN keeps a row whose delivery has no TB_CONSEGNE entry, giving it an empty
    // description.
    q.prepare(QStringLiteral("SELECT X.ICONSEGNA, C.SDESCRIZIONE, X.DDATA, X.BCONSEGNATO, X.SOPERATORE "
                             "FROM TB_CONSEGNATI X LEFT JOIN TB_CONSEGNE C ON C.ICONSEGNA = X.ICONSEGNA "
                             "WHERE X.ITESSERA = ? ORDER BY X.ICONSEGNA"));
    q.addBindValue(tessera);
    QList<ConsegnaDonatore> elenco;
    // A failed query returns an empty list, which looks the same as a donor with no rows.
    if (q.exec()) {
        while (q.next())
            elenco.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toDate(),
                           q.value(3).toString().trimmed() == QLatin1String("S"),
                           q.value(4).toString().trimmed()});
    }
    return elenco;
}

bool Segna(QSqlDatabase db, int tessera, int consegna, bool consegnato, const QString& operatore,
           const QDate& oggi, QString* errore) {
    // Clearing only sets 'N', so the date and operator of the earlier tick stay on the row.
    if (!consegnato)
        return EseguiEConferma(
            db,
            QStringLiteral("UPDATE TB_CONSEGNATI SET BCONSEGNATO = 'N' WHERE ITESSERA = ? AND ICONSEGNA = ?"),
            {tessera, consegna}, errore);
    return EseguiEConferma(
        db,
        QStringLiteral("UPDATE TB_CONSEGNATI SET BCONSEGNATO = 'S', DDATA = ?, SOPERATORE = ? "
                       "WHERE ITESSERA = ? AND ICONSEGNA = ?"),
        {oggi, operatore, tessera, consegna}, errore);
}

} // namespace ConsegneDonatore

/*
 * Reads every donation type for the drop-downs, trimming both code and description and sorting by
 * description; a query that fails gives an empty list.
 */
#include "TipiDonazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace TipiDonazione {

QList<TipoDonazione> Elenco(QSqlDatabase db) {
    QList<TipoDonazione> tipi;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT IDTIPODONAZ, SDESCRIZIONE FROM TB_TIPODONAZIONI ORDER BY SDESCRIZIONE"))) {
        while (q.next())
            tipi.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    }
    return tipi;
}

} // namespace TipiDonazione

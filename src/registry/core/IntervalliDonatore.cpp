/*
 * Reads and changes the minimum intervals of TB_INTERVALLI, where rows under card 0 are the
 * general set and rows under a card number belong to that donor. Elenco lists the donor's own rows
 * or falls back to the general ones. Personalizza copies the general rows under his card, Modifica
 * changes one of them and RipristinaDefault deletes them all, each through EseguiEConferma. Each
 * writing function returns false for a card of 0 or below, before touching the table.
 */
#include "IntervalliDonatore.h"

#include "EseguiSql.h"

#include <QSqlQuery>
#include <QVariant>

namespace IntervalliDonatore {

namespace {

// The LEFT JOINs keep a row whose type has no description, with empty description text; a failed
// query returns an empty list, which Elenco reads as no rows of the donor's own.
QList<IntervalloDonatore> righe(QSqlDatabase db, int tessera) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT I.IDTIPODONAZOLD, I.IDTIPODONAZNEW, V.SDESCRIZIONE, N.SDESCRIZIONE, "
                             "I.IGIORNI, I.NDIFFDONNE FROM TB_INTERVALLI I "
                             "LEFT JOIN TB_TIPODONAZIONI V ON V.IDTIPODONAZ = I.IDTIPODONAZOLD "
                             "LEFT JOIN TB_TIPODONAZIONI N ON N.IDTIPODONAZ = I.IDTIPODONAZNEW "
                             "WHERE I.ITESSERA = ? ORDER BY I.IDTIPODONAZOLD, I.IDTIPODONAZNEW"));
    q.addBindValue(tessera);
    QList<IntervalloDonatore> elenco;
    if (q.exec()) {
        while (q.next())
            elenco.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                           q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                           q.value(4).toInt(), q.value(5).toInt(), tessera != 0});
    }
    return elenco;
}

} // namespace

QList<IntervalloDonatore> Elenco(QSqlDatabase db, int tessera) {
    // Card 12 without rows of its own reads card 0 instead; a card of 0 or below reads the general
    // set directly.
    const QList<IntervalloDonatore> propri = tessera > 0 ? righe(db, tessera) : QList<IntervalloDonatore>{};
    return propri.isEmpty() ? righe(db, 0) : propri;
}

bool Personalizza(QSqlDatabase db, int tessera, QString* errore) {
    if (tessera <= 0)
        return false;
    return EseguiEConferma(
        db,
        QStringLiteral("INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                       "NDIFFDONNE, ITESSERA) SELECT IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                       "NDIFFDONNE, CAST(? AS INTEGER) FROM TB_INTERVALLI WHERE ITESSERA = 0"),
        {tessera}, errore);
}

bool RipristinaDefault(QSqlDatabase db, int tessera, QString* errore) {
    // The general rows carry 0: never theirs.
    if (tessera <= 0)
        return false;
    return EseguiEConferma(db, QStringLiteral("DELETE FROM TB_INTERVALLI WHERE ITESSERA = ?"), {tessera},
                           errore);
}

bool Modifica(QSqlDatabase db, int tessera, const IntervalloDonatore& intervallo, QString* errore) {
    if (tessera <= 0)
        return false;
    return EseguiEConferma(
        db,
        QStringLiteral("UPDATE TB_INTERVALLI SET IGIORNI = ?, NDIFFDONNE = ? WHERE ITESSERA = ? "
                       "AND IDTIPODONAZOLD = ? AND IDTIPODONAZNEW = ?"),
        {intervallo.giorni, intervallo.diffDonne, tessera, intervallo.precedente, intervallo.successiva},
        errore);
}

} // namespace IntervalliDonatore

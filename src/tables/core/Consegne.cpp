/*
 * Statements for deliveries: giving each donor a not-delivered row, checking whether any row is
 * marked delivered, and deleting a delivery with its rows. Deletion passes both DELETEs to
 * EseguiTutteONessuna as one list, rows before the delivery.
 */
#include "Consegne.h"

#include "EseguiSql.h"

#include <QSqlQuery>
#include <QVariant>

namespace Consegne {

bool CreaConsegnati(QSqlDatabase db, int consegna, const QDate& oggi, const QString& operatore,
                    QString* errore) {
    // consegna is bound twice, first as ICONSEGNA and last in NOT EXISTS, so a second call for the
    // same delivery adds nothing for donors already covered; the casts give the select-list
    // parameters a type.
    return EseguiConValori(
        db,
        QStringLiteral("INSERT INTO TB_CONSEGNATI (ITESSERA, ICONSEGNA, BCONSEGNATO, DDATA, SOPERATORE) "
                       "SELECT D.ITESSERA, CAST(? AS INTEGER), 'N', CAST(? AS DATE), CAST(? AS VARCHAR(100)) "
                       "FROM TB_DONATORI D WHERE NOT EXISTS (SELECT 1 FROM TB_CONSEGNATI C "
                       "WHERE C.ITESSERA = D.ITESSERA AND C.ICONSEGNA = ?)"),
        {consegna, oggi, operatore, consegna}, errore);
}

bool GiaConsegnata(QSqlDatabase db, int consegna) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT FIRST 1 1 FROM TB_CONSEGNATI WHERE BCONSEGNATO = 'S' AND ICONSEGNA = ?"));
    q.addBindValue(consegna);
    // A failed query counts as not delivered.
    return q.exec() && q.next();
}

bool Elimina(QSqlDatabase db, int consegna, QString* errore) {
    return EseguiTutteONessuna(db,
                               {{QStringLiteral("DELETE FROM TB_CONSEGNATI WHERE ICONSEGNA = ?"), {consegna}},
                                {QStringLiteral("DELETE FROM TB_CONSEGNE WHERE ICONSEGNA = ?"), {consegna}}},
                               errore);
}

} // namespace Consegne

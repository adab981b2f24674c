#include "Benemerenze.h"

#include "ErroreSql.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace Benemerenze {

namespace {

bool esegui(QSqlQuery& q, QString* errore) {
    if (q.exec())
        return true;
    if (errore)
        *errore = TestoErrore(q.lastError());
    return false;
}

} // namespace

bool CreaBenemerenze(QSqlDatabase db, int tessera, int traguardo, QString* errore) {
    Transazione transazione(db);
    QSqlQuery elimina(db);
    elimina.prepare(traguardo == 0
                        ? QStringLiteral("DELETE FROM TB_BENEMERENZE WHERE ITESSERA = ?")
                        : QStringLiteral("DELETE FROM TB_BENEMERENZE WHERE ITESSERA = ? AND IDTRAGUARDO = ?"));
    elimina.addBindValue(tessera);
    if (traguardo != 0)
        elimina.addBindValue(traguardo);
    if (!esegui(elimina, errore))
        return false;

    QSqlQuery inserisci(db);
    inserisci.prepare(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, DCONSEGNA, "
                                     "SBENEMERENZA) SELECT CAST(? AS INTEGER), ID_TRAGUARDO, 'N', NULL, "
                                     "SDESCTRAGUARDO FROM TB_TRAGUARDI") +
                      (traguardo == 0 ? QString() : QStringLiteral(" WHERE ID_TRAGUARDO = ?")));
    inserisci.addBindValue(tessera);
    if (traguardo != 0)
        inserisci.addBindValue(traguardo);
    if (!esegui(inserisci, errore))
        return false;
    if (!transazione.conferma()) {
        if (errore)
            *errore = TestoErrore(transazione.errore());
        return false;
    }
    return true;
}

bool CreaBenemerenzePerTutti(QSqlDatabase db, int traguardo, QString* errore) {
    Transazione transazione(db);
    const QString soloTraguardo = QStringLiteral(" AND T.ID_TRAGUARDO = ?");
    QSqlQuery elimina(db);
    elimina.prepare(QStringLiteral("DELETE FROM TB_BENEMERENZE B WHERE EXISTS "
                                   "(SELECT 1 FROM TB_DONATORI D WHERE D.ITESSERA = B.ITESSERA)") +
                    (traguardo == 0 ? QString() : QStringLiteral(" AND B.IDTRAGUARDO = ?")));
    if (traguardo != 0)
        elimina.addBindValue(traguardo);
    if (!esegui(elimina, errore))
        return false;

    QSqlQuery inserisci(db);
    inserisci.prepare(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, DCONSEGNA, "
                                     "SBENEMERENZA) SELECT D.ITESSERA, T.ID_TRAGUARDO, 'N', NULL, T.SDESCTRAGUARDO "
                                     "FROM TB_DONATORI D CROSS JOIN TB_TRAGUARDI T WHERE 1 = 1") +
                      (traguardo == 0 ? QString() : soloTraguardo));
    if (traguardo != 0)
        inserisci.addBindValue(traguardo);
    if (!esegui(inserisci, errore))
        return false;
    if (!transazione.conferma()) {
        if (errore)
            *errore = TestoErrore(transazione.errore());
        return false;
    }
    return true;
}

} // namespace Benemerenze

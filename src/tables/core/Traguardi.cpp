#include "Traguardi.h"

#include "Benemerenze.h"
#include "ErroreSql.h"
#include "EseguiSql.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace Traguardi {

bool DopoInserimento(QSqlDatabase db, int traguardo, QString* errore) {
    return Benemerenze::CreaBenemerenzePerTutti(db, traguardo, errore);
}

bool DopoModifica(QSqlDatabase db, int traguardo, QString* errore) {
    return EseguiConValori(
        db,
        QStringLiteral("UPDATE TB_BENEMERENZE B SET SBENEMERENZA = (SELECT T.SDESCTRAGUARDO FROM "
                       "TB_TRAGUARDI T WHERE T.ID_TRAGUARDO = B.IDTRAGUARDO) WHERE B.IDTRAGUARDO = ?"),
        {traguardo}, errore);
}

bool Elimina(QSqlDatabase db, int traguardo, QString* errore) {
    Transazione transazione(db);
    if (!EseguiConValori(db, QStringLiteral("DELETE FROM TB_BENEMERENZE WHERE IDTRAGUARDO = ?"), {traguardo},
                         errore) ||
        !EseguiConValori(db, QStringLiteral("DELETE FROM TB_TRAGUARDI WHERE ID_TRAGUARDO = ?"), {traguardo},
                         errore))
        return false;
    if (transazione.conferma())
        return true;
    if (errore)
        *errore = TestoErrore(transazione.errore());
    return false;
}

} // namespace Traguardi

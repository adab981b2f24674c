/*
 * Keeps the award rows of TB_BENEMERENZE in step with a milestone that the screen inserts, edits
 * or deletes. Each function reports failure through its return value and errore.
 */
#include "Traguardi.h"

#include "Benemerenze.h"
#include "EseguiSql.h"


namespace Traguardi {

bool DopoInserimento(QSqlDatabase db, int traguardo, QString* errore) {
    return Benemerenze::CreaBenemerenzePerTutti(db, traguardo, errore);
}

bool DopoModifica(QSqlDatabase db, int traguardo, QString* errore) {
    // One correlated update copies the milestone's description into its award rows only, leaving
    // their other columns as they are.
    return EseguiConValori(
        db,
        QStringLiteral("UPDATE TB_BENEMERENZE B SET SBENEMERENZA = (SELECT T.SDESCTRAGUARDO FROM "
                       "TB_TRAGUARDI T WHERE T.ID_TRAGUARDO = B.IDTRAGUARDO) WHERE B.IDTRAGUARDO = ?"),
        {traguardo}, errore);
}

bool Elimina(QSqlDatabase db, int traguardo, QString* errore) {
    // The award rows are listed before the milestone they refer to.
    return EseguiTutteONessuna(
        db,
        {{QStringLiteral("DELETE FROM TB_BENEMERENZE WHERE IDTRAGUARDO = ?"), {traguardo}},
         {QStringLiteral("DELETE FROM TB_TRAGUARDI WHERE ID_TRAGUARDO = ?"), {traguardo}}},
        errore);
}

} // namespace Traguardi

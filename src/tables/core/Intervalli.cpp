/*
 * Keeps donors' personalised copies of the general interval pairs in step. kCopiaAiDonatori
 * inserts a pair for each distinct card other than 0 already in TB_INTERVALLI that lacks it, and
 * valoriCopia supplies its six parameters in order. An edit first deletes donors' copies of the
 * pair and then inserts them again.
 */
#include "Intervalli.h"

#include "EseguiSql.h"


namespace Intervalli {

namespace {

// A donor counts as personalised when any row carries his card; card 0, the general rows, is left
// out of the copy.
const QString kCopiaAiDonatori = QStringLiteral(
    "INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, ITESSERA, IGIORNI, NDIFFDONNE) "
    "SELECT DISTINCT CAST(? AS VARCHAR(1)), CAST(? AS VARCHAR(1)), I.ITESSERA, CAST(? AS INTEGER), "
    "CAST(? AS INTEGER) FROM TB_INTERVALLI I WHERE I.ITESSERA <> 0 AND NOT EXISTS "
    "(SELECT 1 FROM TB_INTERVALLI P WHERE P.ITESSERA = I.ITESSERA AND P.IDTIPODONAZOLD = ? "
    "AND P.IDTIPODONAZNEW = ?)");

// Order follows the placeholders: four inserted values, then the pair again for NOT EXISTS; A, B,
// 56, 30 gives A, B, 56, 30, A, B.
QVariantList valoriCopia(const Coppia& coppia) {
    return {coppia.precedente, coppia.successiva, coppia.giorni,
            coppia.diffDonne,  coppia.precedente, coppia.successiva};
}

} // namespace

// Only NULL values change; rows already holding a number are untouched.
bool AzzeraDiffDonneMancanti(QSqlDatabase db, QString* errore) {
    return EseguiConValori(
        db, QStringLiteral("UPDATE TB_INTERVALLI SET NDIFFDONNE = 0 WHERE NDIFFDONNE IS NULL"), {}, errore);
}

bool PropagaInserimento(QSqlDatabase db, const Coppia& coppia, QString* errore) {
    return EseguiTutteONessuna(db, {{kCopiaAiDonatori, valoriCopia(coppia)}}, errore);
}

// The delete must come first: otherwise NOT EXISTS would find each donor's old row and skip him,
// leaving the old days. ITESSERA <> 0 spares the general row.
bool PropagaModifica(QSqlDatabase db, const Coppia& coppia, QString* errore) {
    return EseguiTutteONessuna(db,
                               {{QStringLiteral("DELETE FROM TB_INTERVALLI WHERE IDTIPODONAZOLD = ? AND "
                                                "IDTIPODONAZNEW = ? AND ITESSERA <> 0"),
                                 {coppia.precedente, coppia.successiva}},
                                {kCopiaAiDonatori, valoriCopia(coppia)}},
                               errore);
}

// No card filter, so the general row and every donor's copy go together.
bool EliminaCoppia(QSqlDatabase db, const QString& precedente, const QString& successiva, QString* errore) {
    return EseguiTutteONessuna(
        db,
        {{QStringLiteral("DELETE FROM TB_INTERVALLI WHERE IDTIPODONAZOLD = ? AND IDTIPODONAZNEW = ?"),
          {precedente, successiva}}},
        errore);
}

} // namespace Intervalli

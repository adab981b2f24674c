#include "Intervalli.h"

#include "ErroreSql.h"
#include "EseguiSql.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace Intervalli {

namespace {

bool conferma(Transazione& transazione, QString* errore) {
    if (transazione.conferma())
        return true;
    if (errore)
        *errore = TestoErrore(transazione.errore());
    return false;
}

const QString kCopiaAiDonatori = QStringLiteral(
    "INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, ITESSERA, IGIORNI, NDIFFDONNE) "
    "SELECT DISTINCT CAST(? AS VARCHAR(1)), CAST(? AS VARCHAR(1)), I.ITESSERA, CAST(? AS INTEGER), "
    "CAST(? AS INTEGER) FROM TB_INTERVALLI I WHERE I.ITESSERA <> 0 AND NOT EXISTS "
    "(SELECT 1 FROM TB_INTERVALLI P WHERE P.ITESSERA = I.ITESSERA AND P.IDTIPODONAZOLD = ? "
    "AND P.IDTIPODONAZNEW = ?)");

QVariantList valoriCopia(const Coppia& coppia) {
    return {coppia.precedente, coppia.successiva, coppia.giorni,
            coppia.diffDonne,  coppia.precedente, coppia.successiva};
}

} // namespace

bool AzzeraDiffDonneMancanti(QSqlDatabase db, QString* errore) {
    return EseguiConValori(
        db, QStringLiteral("UPDATE TB_INTERVALLI SET NDIFFDONNE = 0 WHERE NDIFFDONNE IS NULL"), {}, errore);
}

bool PropagaInserimento(QSqlDatabase db, const Coppia& coppia, QString* errore) {
    Transazione transazione(db);
    return EseguiConValori(db, kCopiaAiDonatori, valoriCopia(coppia), errore) &&
           conferma(transazione, errore);
}

bool PropagaModifica(QSqlDatabase db, const Coppia& coppia, QString* errore) {
    Transazione transazione(db);
    return EseguiConValori(
               db,
               QStringLiteral("DELETE FROM TB_INTERVALLI WHERE IDTIPODONAZOLD = ? AND IDTIPODONAZNEW = ? "
                              "AND ITESSERA <> 0"),
               {coppia.precedente, coppia.successiva}, errore) &&
           EseguiConValori(db, kCopiaAiDonatori, valoriCopia(coppia), errore) &&
           conferma(transazione, errore);
}

bool EliminaCoppia(QSqlDatabase db, const QString& precedente, const QString& successiva, QString* errore) {
    Transazione transazione(db);
    return EseguiConValori(
               db,
               QStringLiteral("DELETE FROM TB_INTERVALLI WHERE IDTIPODONAZOLD = ? AND IDTIPODONAZNEW = ?"),
               {precedente, successiva}, errore) &&
           conferma(transazione, errore);
}

} // namespace Intervalli

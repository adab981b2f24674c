#include "Benemerenze.h"

#include "ErroreSql.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace Benemerenze {

namespace {

struct Istruzione {
    QString sql;
    QVariantList valori;
};

// Deletes and inserts the award rows as one unit of work.
bool ricostruisci(QSqlDatabase db, const Istruzione& elimina, const Istruzione& inserisci, QString* errore) {
    Transazione transazione(db);
    for (const Istruzione* istruzione : {&elimina, &inserisci}) {
        QSqlQuery q(db);
        q.prepare(istruzione->sql);
        for (const QVariant& valore : istruzione->valori)
            q.addBindValue(valore);
        if (!q.exec()) {
            if (errore)
                *errore = TestoErrore(q.lastError());
            return false;
        }
    }
    if (transazione.conferma())
        return true;
    if (errore)
        *errore = TestoErrore(transazione.errore());
    return false;
}

const QString kInserisci =
    QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, DCONSEGNA, "
                   "SBENEMERENZA) ");

} // namespace

bool CreaBenemerenze(QSqlDatabase db, int tessera, int traguardo, QString* errore) {
    const bool uno = traguardo != 0;
    const QVariantList valori = uno ? QVariantList{tessera, traguardo} : QVariantList{tessera};
    return ricostruisci(
        db,
        {QStringLiteral("DELETE FROM TB_BENEMERENZE WHERE ITESSERA = ?") +
             (uno ? QStringLiteral(" AND IDTRAGUARDO = ?") : QString()),
         valori},
        {kInserisci +
             QStringLiteral("SELECT CAST(? AS INTEGER), ID_TRAGUARDO, 'N', NULL, SDESCTRAGUARDO "
                            "FROM TB_TRAGUARDI") +
             (uno ? QStringLiteral(" WHERE ID_TRAGUARDO = ?") : QString()),
         valori},
        errore);
}

bool CreaBenemerenzePerTutti(QSqlDatabase db, int traguardo, QString* errore) {
    const bool uno = traguardo != 0;
    const QVariantList valori = uno ? QVariantList{traguardo} : QVariantList{};
    return ricostruisci(db,
                        {QStringLiteral("DELETE FROM TB_BENEMERENZE B WHERE EXISTS "
                                        "(SELECT 1 FROM TB_DONATORI D WHERE D.ITESSERA = B.ITESSERA)") +
                             (uno ? QStringLiteral(" AND B.IDTRAGUARDO = ?") : QString()),
                         valori},
                        {kInserisci +
                             QStringLiteral("SELECT D.ITESSERA, T.ID_TRAGUARDO, 'N', NULL, T.SDESCTRAGUARDO "
                                            "FROM TB_DONATORI D CROSS JOIN TB_TRAGUARDI T") +
                             (uno ? QStringLiteral(" WHERE T.ID_TRAGUARDO = ?") : QString()),
                         valori},
                        errore);
}

} // namespace Benemerenze

/*
 * Builds and runs the statements that recreate award rows from the milestone table. They cover one
 * donor or every donor, and one milestone or, with traguardo 0, all of them. Each Crea function
 * passes its pair, delete then insert, to EseguiTutteONessuna.
 */
#include "Benemerenze.h"

#include "EseguiSql.h"

namespace Benemerenze {

namespace {

// Shared head of every insert; the SELECT appended supplies the five columns in this order.
const QString kInserisci =
    QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, DCONSEGNA, "
                   "SBENEMERENZA) ");

} // namespace

bool CreaBenemerenze(QSqlDatabase db, int tessera, int traguardo, QString* errore) {
    return EseguiTutteONessuna(db, IstruzioniDonatore(tessera, traguardo), errore);
}

QList<IstruzioneSql> IstruzioniDonatore(int tessera, int traguardo) {
    const bool uno = traguardo != 0;
    // Both statements take their placeholders in the same order, card then milestone, so one list
    // serves both.
    const QVariantList valori = uno ? QVariantList{tessera, traguardo} : QVariantList{tessera};
    const IstruzioneSql elimina{QStringLiteral("DELETE FROM TB_BENEMERENZE WHERE ITESSERA = ?") +
                                    (uno ? QStringLiteral(" AND IDTRAGUARDO = ?") : QString()),
                                valori};
    // For card 120 and milestone 5, the row 120/5 is deleted and one row is inserted with
    // BCONSEGNATA 'N', no delivery date and the milestone's description. With milestone 0, all of
    // card 120's rows go and one row per milestone comes back. The CAST gives the placeholder in
    // the select list a type.
    const IstruzioneSql inserisci{kInserisci +
                                      QStringLiteral("SELECT CAST(? AS INTEGER), ID_TRAGUARDO, 'N', NULL, "
                                                     "SDESCTRAGUARDO FROM TB_TRAGUARDI") +
                                      (uno ? QStringLiteral(" WHERE ID_TRAGUARDO = ?") : QString()),
                                  valori};
    return {elimina, inserisci};
}

bool CreaBenemerenzePerTutti(QSqlDatabase db, int traguardo, QString* errore) {
    return EseguiTutteONessuna(db, IstruzioniPerTutti(traguardo), errore);
}

QList<IstruzioneSql> IstruzioniPerTutti(int traguardo) {
    const bool uno = traguardo != 0;
    const QVariantList valori = uno ? QVariantList{traguardo} : QVariantList{};
    // Only rows of cards some donor holds are deleted.
    const IstruzioneSql elimina{
        QStringLiteral("DELETE FROM TB_BENEMERENZE B WHERE EXISTS "
                       "(SELECT 1 FROM TB_DONATORI D WHERE D.ITESSERA = B.ITESSERA)") +
            (uno ? QStringLiteral(" AND B.IDTRAGUARDO = ?") : QString()),
        valori};
    // Every donor is crossed with every milestone, so 3 donors and 4 milestones give 12 rows. For
    // a single milestone, each donor gets one row.
    const IstruzioneSql inserisci{
        kInserisci +
            QStringLiteral("SELECT D.ITESSERA, T.ID_TRAGUARDO, 'N', NULL, T.SDESCTRAGUARDO "
                           "FROM TB_DONATORI D CROSS JOIN TB_TRAGUARDI T") +
            (uno ? QStringLiteral(" WHERE T.ID_TRAGUARDO = ?") : QString()),
        valori};
    return {elimina, inserisci};
}

} // namespace Benemerenze

/*
 * Family membership lives in ID_FAMIGLIA: a member holds his head's card, and NULL or 0 means
 * none. Aggiungi checks the donor and head with CapoDi and a head query, then repeats every
 * condition inside the UPDATE. Rimuovi simply sets the column to NULL.
 */
#include "NucleiFamiliari.h"

#include "ErroreSql.h"

#include <QSqlQuery>
#include <QVariant>

namespace NucleiFamiliari {

Esito Aggiungi(QSqlDatabase db, int capo, int tessera, QString* errore) {
    QSqlQuery capofamiglia(db);
    capofamiglia.prepare(QStringLiteral("SELECT FIRST 1 1 FROM TB_DONATORI WHERE ID_FAMIGLIA = ?"));
    capofamiglia.addBindValue(tessera);
    // Checks run in this order: donor is the head or someone already points at him, then donor
    // already in a family, then head in a family.
    if (tessera == capo || (capofamiglia.exec() && capofamiglia.next()))
        return Esito::EGiaCapofamiglia;
    if (CapoDi(db, tessera) != tessera)
        return Esito::InAltroNucleo;
    if (CapoDi(db, capo) != capo)
        return Esito::CapoInAltroNucleo;
    // The same conditions once more in the statement itself, so that a
    // change made meanwhile at another workstation cannot make two levels.
    QSqlQuery aggiorna(db);
    aggiorna.prepare(QStringLiteral(
        "UPDATE TB_DONATORI SET ID_FAMIGLIA = ? WHERE ITESSERA = ? AND ITESSERA <> ? "
        "AND (ID_FAMIGLIA IS NULL OR ID_FAMIGLIA = 0) "
        "AND NOT EXISTS (SELECT 1 FROM TB_DONATORI M WHERE M.ID_FAMIGLIA = ?) "
        "AND NOT EXISTS (SELECT 1 FROM TB_DONATORI C WHERE C.ITESSERA = ? AND C.ID_FAMIGLIA <> 0)"));
    // Binding follows the placeholders: new value, donor, not the head, nobody pointing at the
    // donor, head not a member; head 12 and donor 40 give 12, 40, 12, 40, 12.
    for (const int valore : {capo, tessera, capo, tessera, capo})
        aggiorna.addBindValue(valore);
    if (aggiorna.exec())
        return aggiorna.numRowsAffected() > 0 ? Esito::Aggiunto : Esito::InAltroNucleo;
    if (errore)
        *errore = TestoErrore(aggiorna.lastError());
    return Esito::Errore;
}

bool Rimuovi(QSqlDatabase db, int tessera, QString* errore) {
    QSqlQuery q(db);
    // Succeeds even when no row has that card.
    q.prepare(QStringLiteral("UPDATE TB_DONATORI SET ID_FAMIGLIA = NULL WHERE ITESSERA = ?"));
    q.addBindValue(tessera);
    if (q.exec())
        return true;
    if (errore)
        *errore = TestoErrore(q.lastError());
    return false;
}

int CapoDi(QSqlDatabase db, int tessera) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT ID_FAMIGLIA FROM TB_DONATORI WHERE ITESSERA = ?"));
    q.addBindValue(tessera);
    // A failed query, a missing donor, NULL or 0 all fall back to the card itself.
    if (q.exec() && q.next() && !q.value(0).isNull() && q.value(0).toInt() != 0)
        return q.value(0).toInt();
    return tessera;
}

} // namespace NucleiFamiliari

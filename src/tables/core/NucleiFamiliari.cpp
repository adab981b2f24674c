#include "NucleiFamiliari.h"

#include "ErroreSql.h"

#include <QSqlQuery>
#include <QVariant>

namespace NucleiFamiliari {

Esito Aggiungi(QSqlDatabase db, int capo, int tessera, QString* errore) {
    QSqlQuery capofamiglia(db);
    capofamiglia.prepare(QStringLiteral("SELECT FIRST 1 1 FROM TB_DONATORI WHERE ID_FAMIGLIA = ?"));
    capofamiglia.addBindValue(tessera);
    if (capofamiglia.exec() && capofamiglia.next())
        return Esito::EGiaCapofamiglia;
    const int attuale = CapoDi(db, tessera);
    if (attuale != tessera)
        return Esito::InAltroNucleo;
    QSqlQuery aggiorna(db);
    aggiorna.prepare(QStringLiteral("UPDATE TB_DONATORI SET ID_FAMIGLIA = ? WHERE ITESSERA = ?"));
    aggiorna.addBindValue(capo);
    aggiorna.addBindValue(tessera);
    if (aggiorna.exec())
        return Esito::Aggiunto;
    if (errore)
        *errore = TestoErrore(aggiorna.lastError());
    return Esito::Errore;
}

bool Rimuovi(QSqlDatabase db, int tessera, QString* errore) {
    QSqlQuery q(db);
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
    if (q.exec() && q.next() && !q.value(0).isNull() && q.value(0).toInt() != 0)
        return q.value(0).toInt();
    return tessera;
}

} // namespace NucleiFamiliari

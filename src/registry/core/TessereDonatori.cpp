#include "TessereDonatori.h"

#include "ErroreSql.h"

#include <QSqlQuery>
#include <QVariant>

TessereDonatori::TessereDonatori(QSqlDatabase db) : m_db(db) {}

PropostaTessera TessereDonatori::Proponi(bool recupero) {
    PropostaTessera proposta;
    if (recupero) {
        proposta.recuperata = primaRecuperabile();
        if (proposta.recuperata > 0) {
            proposta.tessera = proposta.recuperata;
            return proposta;
        }
    }
    proposta.tessera = prossimaDalGeneratore();
    if (proposta.tessera <= 0)
        proposta.errore = TestoErrore(m_db.lastError());
    return proposta;
}

bool TessereDonatori::Esiste(int tessera) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT 1 FROM TB_DONATORI WHERE ITESSERA = ?"));
    q.addBindValue(tessera);
    return q.exec() && q.next();
}

bool TessereDonatori::Recuperabile(int tessera) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT 1 FROM TB_RECUP_TESS WHERE ITESSERA = ?"));
    q.addBindValue(tessera);
    return q.exec() && q.next();
}

bool TessereDonatori::RipristinaNTessera(QString* errore) {
    // GEN_ID with the difference sets the generator without DDL, so it
    // needs no transaction of its own; the engine computes it on the fetch.
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("SELECT GEN_ID(GEN_TB_DONATORI_ID, "
                              "COALESCE((SELECT MAX(ITESSERA) FROM TB_DONATORI), 0) - "
                              "GEN_ID(GEN_TB_DONATORI_ID, 0)) FROM RDB$DATABASE")) &&
        q.next())
        return true;
    if (errore)
        *errore = TestoErrore(q.lastError());
    return false;
}

// A freed number another workstation has meanwhile given to a donor is
// no longer free, even when it is still listed.
int TessereDonatori::primaRecuperabile() {
    QSqlQuery q(m_db);
    if (q.exec(
            QStringLiteral("SELECT MIN(R.ITESSERA) FROM TB_RECUP_TESS R WHERE R.ITESSERA > 0 AND NOT EXISTS "
                           "(SELECT 1 FROM TB_DONATORI D WHERE D.ITESSERA = R.ITESSERA)")) &&
        q.next())
        return q.value(0).toInt();
    return 0;
}

// Numbers typed by hand may stand above the generator: skip them.
int TessereDonatori::prossimaDalGeneratore() {
    QSqlQuery q(m_db);
    for (;;) {
        if (!q.exec(QStringLiteral("SELECT GEN_ID(GEN_TB_DONATORI_ID, 1) FROM RDB$DATABASE")) || !q.next())
            return 0;
        const int numero = q.value(0).toInt();
        if (numero > 0 && !Esiste(numero))
            return numero;
    }
}

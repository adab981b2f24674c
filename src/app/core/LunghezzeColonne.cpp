/*
 * Reads once, at construction, the character length of each text column of one table from the
 * catalogue, keyed by upper-case column name, then checks a row's fields against those lengths in
 * the order given.
 */
#include "LunghezzeColonne.h"

#include <QSqlQuery>
#include <QVariant>

LunghezzeColonne::LunghezzeColonne(QSqlDatabase db, const QString& tabella) : m_tabella(tabella) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$CHARACTER_LENGTH IS NOT NULL"));
    // Unquoted names are stored upper case in the catalogue. If the query fails the map stays
    // empty, every column reports 0 and controlla lets everything pass.
    q.addBindValue(tabella.toUpper());
    if (q.exec()) {
        while (q.next())
            m_massimi.insert(q.value(0).toString(), q.value(1).toInt());
    }
}

std::optional<LunghezzeColonne::Eccesso> LunghezzeColonne::controlla(const QSqlRecord& riga,
                                                                     const QList<Campo>& campi) const {
    for (const Campo& campo : campi) {
        const int limite = massimo(campo.colonna);
        const qsizetype lunghezza = riga.value(campo.colonna).toString().size();
        // A limit of 0 means no known length and is skipped; with limit 30 and a 31-character
        // value, the message states 30 and 31.
        if (limite > 0 && lunghezza > limite)
            return Eccesso{QStringLiteral("Impossibile proseguire. Il campo \"%1\" accetta al massimo %2 "
                                          "caratteri (ne sono stati inseriti %3).")
                               .arg(campo.etichetta)
                               .arg(limite)
                               .arg(lunghezza),
                           campo.colonna};
    }
    return std::nullopt;
}

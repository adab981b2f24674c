/*
 * Reads and adds the rows of TB_SEZIONI. Elenco returns every row ordered by name. Aggiungi
 * normalises name and city, then checks in turn for blank values, column lengths and a name
 * already in use, ignoring case. Only after these checks does it insert, returning the new
 * IDSEZIONE. Each refusal writes its reason to *errore and returns nothing, so errore must not be
 * null.
 */
#include "ArchivioSezioni.h"

#include "ErroreSql.h"
#include "LunghezzeColonne.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace ArchivioSezioni {

QList<Sezione> Elenco(QSqlDatabase db) {
    QList<Sezione> sezioni;
    QSqlQuery q(db);
    // A failing query returns an empty list, which looks the same as having no sections.
    if (!q.exec(QStringLiteral("SELECT IDSEZIONE, SSEZIONE, SCITTA FROM TB_SEZIONI ORDER BY SSEZIONE")))
        return sezioni;
    while (q.next())
        sezioni << Sezione{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return sezioni;
}

std::optional<int> Aggiungi(QSqlDatabase db, const QString& nome, const QString& citta, QString* errore) {
    // simplified() trims and collapses inner blanks, so "  Borgo   Nuovo " is checked and stored
    // as "Borgo Nuovo".
    const QString nomePulito = nome.simplified();
    const QString cittaPulita = citta.simplified();
    if (nomePulito.isEmpty() || cittaPulita.isEmpty()) {
        *errore = QStringLiteral("Impossibile proseguire. Indicare il nome e la città della sezione!");
        return std::nullopt;
    }
    // The record exists only to be checked by LunghezzeColonne for TB_SEZIONI. Each pair maps a
    // column to the label used in the refusal text.
    QSqlRecord riga;
    riga.append(QSqlField(QStringLiteral("SSEZIONE")));
    riga.append(QSqlField(QStringLiteral("SCITTA")));
    riga.setValue(0, nomePulito);
    riga.setValue(1, cittaPulita);
    const LunghezzeColonne lunghezze(db, QStringLiteral("TB_SEZIONI"));
    if (const auto eccesso =
            lunghezze.controlla(riga, {{QStringLiteral("SSEZIONE"), QStringLiteral("Sezione")},
                                       {QStringLiteral("SCITTA"), QStringLiteral("Città")}})) {
        *errore = eccesso->testo;
        return std::nullopt;
    }
    QSqlQuery doppia(db);
    doppia.prepare(QStringLiteral("SELECT COUNT(*) FROM TB_SEZIONI WHERE UPPER(SSEZIONE) = UPPER(?)"));
    doppia.addBindValue(nomePulito);
    // The duplicate test compares UPPER on both sides, so "borgo nuovo" is refused when "Borgo
    // Nuovo" exists. If the count query fails, the insert still goes ahead.
    if (doppia.exec() && doppia.next() && doppia.value(0).toInt() > 0) {
        *errore = QStringLiteral("Impossibile proseguire. La sezione \"%1\" esiste già!").arg(nomePulito);
        return std::nullopt;
    }
    QSqlQuery q(db);
    // RETURNING hands back the new key from the same statement, and next() reads it.
    q.prepare(QStringLiteral("INSERT INTO TB_SEZIONI (SSEZIONE, SCITTA) VALUES (?, ?) RETURNING IDSEZIONE"));
    q.addBindValue(nomePulito);
    q.addBindValue(cittaPulita);
    if (!q.exec() || !q.next()) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    return q.value(0).toInt();
}

} // namespace ArchivioSezioni

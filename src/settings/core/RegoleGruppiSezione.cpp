/*
 * Queries TB_SEZ_GRUPPI and TB_DONATORI for the group rules that apply before and after a group is
 * saved or deleted. A private count of a section's groups decides two things: whether every donor
 * goes to a group just saved, and whether a deletion removes the last group. The statements that
 * change donors report any failure text through the caller's string.
 */
#include "RegoleGruppiSezione.h"

#include "ErroreSql.h"

#include <QSqlQuery>
#include <QVariant>

namespace RegoleGruppiSezione {

namespace {

int contaGruppi(QSqlDatabase db, int idSezione) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM TB_SEZ_GRUPPI WHERE IDSEZIONE = ?"));
    q.addBindValue(idSezione);
    // Returns -1 when the count cannot be read, and -1 is never 1, so neither AssegnaUnicoGruppo
    // nor PuoCancellare takes its only-group path then.
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

bool esegui(QSqlQuery& q, QString* errore) {
    if (q.exec())
        return true;
    *errore = TestoErrore(q.lastError());
    return false;
}

} // namespace

std::optional<QString> ControllaNome(QSqlDatabase db, int idSezione, const QVariant& idGruppo,
                                     const QString& nome) {
    if (nome.trimmed().isEmpty())
        return kNomeMancante;
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT COUNT(*) FROM TB_SEZ_GRUPPI WHERE IDSEZIONE = ? AND SGRUPPOSEZIONE = ?") +
        (idGruppo.isNull() ? QString() : QStringLiteral(" AND IDGRUPPO <> ?")));
    q.addBindValue(idSezione);
    // The name is compared trimmed, so " Nord " is a duplicate of a stored "Nord".
    q.addBindValue(nome.trimmed());
    if (!idGruppo.isNull())
        q.addBindValue(idGruppo.toInt());
    if (q.exec() && q.next() && q.value(0).toInt() > 0)
        return kNomeDuplicato;
    return std::nullopt;
}

bool AssegnaUnicoGruppo(QSqlDatabase db, int idSezione, QString* errore) {
    // Also returns false, with the error text untouched, when the section has zero or several
    // groups or the count fails; the caller shows a message only when text was set.
    if (contaGruppi(db, idSezione) != 1)
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE TB_DONATORI SET IDGRUPPOSEZIONE = "
                             "(SELECT FIRST 1 IDGRUPPO FROM TB_SEZ_GRUPPI WHERE IDSEZIONE = ?)"));
    q.addBindValue(idSezione);
    return esegui(q, errore);
}

Cancellazione PuoCancellare(QSqlDatabase db, int idSezione, int idGruppo) {
    if (contaGruppi(db, idSezione) == 1)
        return Cancellazione::UnicoGruppo;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI WHERE IDGRUPPOSEZIONE = ?"));
    q.addBindValue(idGruppo);
    // A failed count refuses the deletion, just as donors in the group would.
    if (!q.exec() || !q.next() || q.value(0).toInt() > 0)
        return Cancellazione::Rifiutata;
    return Cancellazione::Consentita;
}

bool LiberaDonatori(QSqlDatabase db, QString* errore) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE TB_DONATORI SET IDGRUPPOSEZIONE = NULL"));
    return esegui(q, errore);
}

} // namespace RegoleGruppiSezione

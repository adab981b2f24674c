#include "Accesso.h"

#include "HashPassword.h"
#include "Installazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace Accesso {

SezioneLogin LeggiSezione(QSqlDatabase db) {
    SezioneLogin sezione;
    QSqlQuery azienda(db);
    if (azienda.exec(QStringLiteral("SELECT IDSEZIONE, SRAGSOCIALE FROM TB_AZIENDA")) && azienda.next()) {
        sezione.idSezione = azienda.value(0).toInt();
        sezione.nome = azienda.value(1).toString();
    }
    if (sezione.idSezione == 0)
        return sezione;
    QSqlQuery gruppi(db);
    gruppi.prepare(QStringLiteral("SELECT IDGRUPPO, SGRUPPOSEZIONE FROM TB_SEZ_GRUPPI WHERE IDSEZIONE = ? "
                                  "ORDER BY IDGRUPPO"));
    gruppi.addBindValue(sezione.idSezione);
    if (gruppi.exec()) {
        while (gruppi.next())
            sezione.gruppi.append({gruppi.value(0).toInt(), gruppi.value(1).toString()});
    }
    return sezione;
}

std::optional<int> VerificaOperatore(QSqlDatabase db, const QString& codice, const QString& password) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT SPASSWORD, ILIVELLOUTE FROM TB_PASSWORD WHERE SCODOPERATORE = ?"));
    q.addBindValue(codice.trimmed());
    if (!q.exec() || !q.next())
        return std::nullopt;
    if (!HashPassword::verifica(password, q.value(0).toString()))
        return std::nullopt;
    return q.value(1).toInt();
}

bool PasswordAmministratore(QSqlDatabase db, const QString& password) {
    if (password.isEmpty())
        return false;
    const QString codiceServizio = installazione().codiceServizio.toUpper();
    if (!codiceServizio.isEmpty() && password.toUpper() == codiceServizio)
        return true;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT SPASSWORD FROM TB_PASSWORD WHERE ILIVELLOUTE = 0")))
        return false;
    while (q.next()) {
        if (HashPassword::verifica(password, q.value(0).toString()))
            return true;
    }
    return false;
}

bool CiSonoOperatori(QSqlDatabase db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT FIRST 1 1 FROM TB_PASSWORD")) && q.next();
}

} // namespace Accesso

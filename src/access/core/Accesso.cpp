/*
 * Reads the section and groups shown at login and decides who may enter, all through queries on
 * the connection passed in. Operator passwords and the section's own service code are stored as
 * hashes and checked with HashPassword::verifica. The installation's service code is compared as
 * plain text and counts only while TB_PASSWORD is empty. PasswordAmministratore relies on
 * CodiceServizioValido, which relies on CiSonoOperatori, and ScegliCodiceServizio writes the hash
 * that CodiceServizioValido later reads back.
 */
#include "Accesso.h"

#include "HashPassword.h"
#include "EseguiSql.h"
#include "Installazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace Accesso {

int IdSezione(QSqlDatabase db) {
    QSqlQuery azienda(db);
    // A failed query and an empty table both give 0.
    return azienda.exec(QStringLiteral("SELECT FIRST 1 IDSEZIONE FROM TB_AZIENDA")) && azienda.next()
               ? azienda.value(0).toInt()
               : 0;
}

SezioneLogin LeggiSezione(QSqlDatabase db) {
    SezioneLogin sezione;
    QSqlQuery azienda(db);
    if (azienda.exec(QStringLiteral("SELECT FIRST 1 IDSEZIONE, SRAGSOCIALE FROM TB_AZIENDA")) && azienda.next()) {
        sezione.idSezione = azienda.value(0).toInt();
        sezione.nome = azienda.value(1).toString();
    }
    // No groups are read without a section, and a row whose IDSEZIONE is 0 or NULL counts as none.
    if (sezione.idSezione == 0)
        return sezione;
    QSqlQuery gruppi(db);
    gruppi.prepare(QStringLiteral("SELECT IDGRUPPO, SGRUPPOSEZIONE FROM TB_SEZ_GRUPPI WHERE IDSEZIONE = ? "
                                  "ORDER BY IDGRUPPO"));
    gruppi.addBindValue(sezione.idSezione);
    // If the groups query fails, the section is still returned, with an empty group list and no
    // error.
    if (gruppi.exec()) {
        while (gruppi.next())
            sezione.gruppi.append({gruppi.value(0).toInt(), gruppi.value(1).toString()});
    }
    return sezione;
}

std::optional<int> VerificaOperatore(QSqlDatabase db, const QString& codice, const QString& password) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT SPASSWORD, ILIVELLOUTE FROM TB_PASSWORD WHERE SCODOPERATORE = ?"));
    // Only the code is trimmed; the password is checked exactly as typed.
    q.addBindValue(codice.trimmed());
    // A failed query and an unknown code both give nothing; when several rows share the code, only
    // the first one returned is checked.
    if (!q.exec() || !q.next())
        return std::nullopt;
    if (!HashPassword::verifica(password, q.value(0).toString()))
        return std::nullopt;
    return q.value(1).toInt();
}

bool PasswordAmministratore(QSqlDatabase db, const QString& password) {
    // Empty text is refused before any query runs.
    if (password.isEmpty())
        return false;
    if (CodiceServizioValido(db, password))
        return true;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT SPASSWORD FROM TB_PASSWORD WHERE ILIVELLOUTE = 0")))
        return false;
    // Each level-0 operator's hash is tried until one matches.
    while (q.next()) {
        if (HashPassword::verifica(password, q.value(0).toString()))
            return true;
    }
    return false;
}

bool CodiceServizioValido(QSqlDatabase db, const QString& codice) {
    if (codice.isEmpty())
        return false;
    // ScegliCodiceServizio hashes upper-case text, so upper-casing here makes the check ignore
    // case.
    const QString maiuscolo = codice.toUpper();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT SHASH FROM TB_CODICESERVIZIO"))) {
        while (q.next()) {
            if (HashPassword::verifica(maiuscolo, q.value(0).toString()))
                return true;
        }
    }
    const QString installazioneCodice = installazione().codiceServizio.toUpper();
    // Reached whenever no stored hash matches, whether or not the section has chosen a code.
    return !installazioneCodice.isEmpty() && maiuscolo == installazioneCodice && !CiSonoOperatori(db);
}

bool CodiceServizioScelto(QSqlDatabase db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT FIRST 1 1 FROM TB_CODICESERVIZIO")) && q.next();
}

bool ScegliCodiceServizio(QSqlDatabase db, const QString& codice, QString* errore) {
    // errore must point to a string, since every refusal writes through it; the length is counted
    // after trimming, so "  abc  " counts 3.
    const QString maiuscolo = codice.trimmed().toUpper();
    if (maiuscolo.size() < kLunghezzaMinimaCodice) {
        *errore = QStringLiteral("Il codice di servizio deve essere lungo almeno %1 caratteri.")
                      .arg(kLunghezzaMinimaCodice);
        return false;
    }
    if (maiuscolo == installazione().codiceServizio.toUpper()) {
        *errore = QStringLiteral("Scegliere un codice diverso da quello dell'installazione.");
        return false;
    }
    // The hash is made before the table is touched, so a failure here leaves the old code in
    // place.
    const QString hash = HashPassword::calcola(maiuscolo);
    if (hash.isEmpty()) {
        *errore = QStringLiteral("Impossibile calcolare l'impronta del codice di servizio.");
        return false;
    }
    // One row at most: the old code goes with the new one's arrival.
    QString motivo;
    if (EseguiTutteONessuna(db,
                            {{QStringLiteral("DELETE FROM TB_CODICESERVIZIO"), {}},
                             {QStringLiteral("INSERT INTO TB_CODICESERVIZIO (SHASH) VALUES (?)"), {hash}}},
                            &motivo))
        return true;
    *errore = QStringLiteral("Impossibile salvare il codice di servizio: %1").arg(motivo);
    return false;
}

bool AmministrazioneConsentita(int livelloOperatore) {
    return livelloOperatore == 0;
}

bool CiSonoOperatori(QSqlDatabase db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT FIRST 1 1 FROM TB_PASSWORD")) && q.next();
}

} // namespace Accesso

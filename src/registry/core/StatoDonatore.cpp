/*
 * Turns the donor's state letter and verified flag into rules for captions, new donations and
 * editing. ScriviVoceOdierna records today's exams or suspension entry in TB_DONAZIONI and
 * journals it, inside the caller's transaction.
 */
#include "StatoDonatore.h"

#include <QMap>

#include "ErroreSql.h"

#include <QSqlQuery>

namespace StatoDonatore {

QString Didascalia(const QString& stato) {
    // The lookup is exact and untrimmed, so an unknown or padded letter such as "A " gets the
    // empty string from QMap::value.
    static const QMap<QString, QString> didascalie = {
        {QStringLiteral("A"), QStringLiteral("Attivo")},   {QStringLiteral("E"), QStringLiteral("Esami")},
        {QStringLiteral("S"), QStringLiteral("Sospeso")},  {QStringLiteral("C"), QStringLiteral("Candidato")},
        {QStringLiteral("I"), QStringLiteral("Inattivo")}, {QStringLiteral("X"), QStringLiteral("Ex")},
        {QStringLiteral("D"), QStringLiteral("Deceduto")}, {QStringLiteral("P"), QStringLiteral("Pensionato")}};
    return didascalie.value(stato);
}

bool LasciaVoce(const QString& stato) {
    return stato == QLatin1String("E") || stato == QLatin1String("S");
}

// The letter is trimmed first, so a padded "S " still blocks. An empty or unknown state allows the
// donation.
bool NuovaDonazioneConsentita(const QString& stato) {
    return !QStringList{QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("X"), QStringLiteral("D")}
                .contains(stato.trimmed());
}

// Any other value, including a null variant (whose text is empty), counts as verified.
bool Modificabile(const QVariant& verificato) {
    return verificato.toString().trimmed() != QLatin1String("N");
}

bool ScriviVoceOdierna(QSqlDatabase db, GiornaleEsportazioni& giornale, int tessera, const QString& stato,
                       const QDate& oggi, QString* errore) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE ITESSERA = ? AND SDATA = ?"));
    q.addBindValue(tessera);
    q.addBindValue(oggi);
    if (!q.exec() || !q.next()) {
        *errore = TestoErrore(q.lastError());
        return false;
    }
    // With no row for today, a row of the state's type is inserted. Otherwise every row of that
    // day is retyped. The journal then names the lowest-numbered row of the day, so a day with
    // several rows sends a single entry.
    const bool nuova = q.value(0).toInt() == 0;
    q.prepare(nuova ? QStringLiteral("INSERT INTO TB_DONAZIONI (IDTIPO, ITESSERA, SDATA) VALUES (?, ?, ?)")
                    : QStringLiteral("UPDATE TB_DONAZIONI SET IDTIPO = ? WHERE ITESSERA = ? AND SDATA = ?"));
    q.addBindValue(stato);
    q.addBindValue(tessera);
    q.addBindValue(oggi);
    if (!q.exec()) {
        *errore = TestoErrore(q.lastError());
        return false;
    }
    q.prepare(
        QStringLiteral("SELECT FIRST 1 INUMDONAZIONE FROM TB_DONAZIONI WHERE ITESSERA = ? AND SDATA = ? "
                       "ORDER BY INUMDONAZIONE"));
    q.addBindValue(tessera);
    q.addBindValue(oggi);
    if (!q.exec() || !q.next()) {
        *errore = TestoErrore(q.lastError());
        return false;
    }
    giornale.RegistraEsportazione(TipoRiga::Donazione, q.value(0).toInt(), Operazione::Modifica);
    return true;
}

} // namespace StatoDonatore

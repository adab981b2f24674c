/*
 * Builds a donor's blood-group line, either from a row already read or as an SQL expression for
 * filtering. StaStGruppo1 looks up the five sub-group 1 numbers in the map that
 * DescrizioniSottogruppo1 fills, and StaGruppo places that text after the group and the Rh factor.
 */
#include "GruppoDonatore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace GruppoDonatore {

namespace {

QString testo(const QVariantMap& valori, const QString& colonna) {
    return valori.value(colonna).toString().trimmed();
}

} // namespace

QString StaStGruppo1(const QVariantMap& valori, const QMap<int, QString>& descrizioni) {
    QString risultato;
    for (int posizione = 1; posizione <= 5; ++posizione) {
        const QVariant valore = valori.value(QStringLiteral("IDSOTTOGR1_%1").arg(posizione));
        // A null or empty position adds nothing, and so does a number missing from descrizioni,
        // because QMap::value then returns an empty string.
        if (!valore.isNull() && !valore.toString().isEmpty())
            risultato += descrizioni.value(valore.toInt()).trimmed();
    }
    return risultato;
}

bool DescrizioniSottogruppo1(QSqlDatabase db, QMap<int, QString>* descrizioni, QString* errore) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT ISOTTOGRUPPO1, SDESCRIZIONE FROM TB_SOTTOGRUPPI1"))) {
        if (errore)
            *errore = q.lastError().text();
        return false;
    }
    while (q.next())
        descrizioni->insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    return true;
}

QString EspressioneStaStGruppo1() {
    QStringList parti;
    // COALESCE turns an unmatched position into '', because a single null operand would make the
    // whole || concatenation null.
    for (int posizione = 1; posizione <= 5; ++posizione)
        parti << QStringLiteral("COALESCE((SELECT TRIM(S.SDESCRIZIONE) FROM TB_SOTTOGRUPPI1 S "
                                "WHERE S.ISOTTOGRUPPO1 = TB_DONATORI.IDSOTTOGR1_%1), '')")
                     .arg(posizione);
    return parti.join(QStringLiteral(" || "));
}

QString StaGruppo(const QVariantMap& valori, const QString& staStGruppo1) {
    const QString gruppo = testo(valori, QStringLiteral("IDSGRUPPO"));
    if (gruppo.isEmpty())
        return {};
    QString risultato = gruppo;
    const QString rh = testo(valori, QStringLiteral("SRH"));
    if (!rh.isEmpty())
        risultato += QStringLiteral(" Rh ") + rh;
    // Each part adds its blank even when it is empty: group '0' with no Rh and no sub-groups gives
    // '0' followed by four blanks.
    for (const QString& parte :
         {staStGruppo1, testo(valori, QStringLiteral("SSOTTOGR2")),
          testo(valori, QStringLiteral("SSOTTOGR3")), testo(valori, QStringLiteral("SSOTTOGR4"))})
        risultato += QLatin1Char(' ') + parte;
    return risultato;
}

} // namespace GruppoDonatore

/*
 * Reads and writes a donor's privacy-notice date and channel consents in TB_DONATORI. Leggi loads
 * all four fields at once, Testo turns one consent value into the word shown to the operator, and
 * ModificaConsensi::Scrivi updates only the fields it was given.
 */
#include "ConsensiDonatore.h"

#include "ErroreSql.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

QString ConsensiDonatore::Testo(const QString& valore) {
    // Case and blanks are ignored; anything other than S or N, including an empty value, reads as
    // "non chiesto".
    const QString v = valore.trimmed().toUpper();
    return v == QLatin1String("S")   ? QStringLiteral("sì")
           : v == QLatin1String("N") ? QStringLiteral("no")
                                     : QStringLiteral("non chiesto");
}

std::optional<ConsensiDonatore> ConsensiDonatore::Leggi(QSqlDatabase db, int tessera, QString* errore) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT DINFORMATIVA, SCONSENSO_SMS, SCONSENSO_EMAIL, SCONSENSO_POSTA "
                             "FROM TB_DONATORI WHERE ITESSERA = ?"));
    q.addBindValue(tessera);
    if (!q.exec()) {
        *errore = TestoErrore(q.lastError());
        return std::nullopt;
    }
    // No row means no donor; a failed query and a missing donor differ only in the text left in
    // errore.
    if (!q.next()) {
        *errore = QStringLiteral("Donatore con tessera %1 inesistente.").arg(tessera);
        return std::nullopt;
    }
    return ConsensiDonatore{q.value(0).toDate(), q.value(1).toString().trimmed(),
                            q.value(2).toString().trimmed(), q.value(3).toString().trimmed()};
}

bool ModificaConsensi::Scrivi(QSqlDatabase db, int tessera, QString* errore) const {
    QStringList colonne;
    QVariantList valori;
    // An unset option adds nothing; an empty string is written as a typed NULL, which Testo reads
    // as not asked.
    const auto aggiungi = [&](const char* colonna, const std::optional<QString>& valore) {
        if (!valore)
            return;
        colonne << QLatin1String(colonna) + QStringLiteral(" = ?");
        valori << (valore->isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(*valore));
    };
    // An invalid date clears the notice with a typed NULL date.
    if (informativa) {
        colonne << QStringLiteral("DINFORMATIVA = ?");
        valori << (informativa->isValid() ? QVariant(*informativa) : QVariant(QMetaType(QMetaType::QDate)));
    }
    aggiungi("SCONSENSO_SMS", sms);
    aggiungi("SCONSENSO_EMAIL", email);
    aggiungi("SCONSENSO_POSTA", posta);
    // When nothing was asked, it returns true without touching the database.
    if (colonne.isEmpty())
        return true;
    QSqlQuery q(db);
    // Only fixed column names go into the SQL text; values are bound in the order the columns were
    // added, then the card number. With only sms set, the statement is "UPDATE TB_DONATORI SET
    // SCONSENSO_SMS = ? WHERE ITESSERA = ?".
    q.prepare(QStringLiteral("UPDATE TB_DONATORI SET %1 WHERE ITESSERA = ?")
                  .arg(colonne.join(QStringLiteral(", "))));
    for (const QVariant& valore : valori)
        q.addBindValue(valore);
    q.addBindValue(tessera);
    if (!q.exec()) {
        *errore = TestoErrore(q.lastError());
        return false;
    }
    // Zero rows changed means the card number matched no donor.
    if (q.numRowsAffected() != 1) {
        *errore = QStringLiteral("Donatore con tessera %1 inesistente.").arg(tessera);
        return false;
    }
    return true;
}

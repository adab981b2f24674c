/*
 * Checks an operator row before it is saved, and decides whether an operator may be deleted, by
 * querying TB_PASSWORD through the given connection. Controlla runs its checks in a fixed order
 * and stops at the first failure. It returns the message together with the column the caller
 * should move focus to.
 */
#include "RegoleOperatori.h"

#include <QSqlQuery>

namespace RegoleOperatori {

namespace {
const QString kCodice = QStringLiteral("SCODOPERATORE");
const QString kPassword = QStringLiteral("SPASSWORDHIDE");
const QString kLivello = QStringLiteral("ILIVELLOUTE");
constexpr int kLarghezzaAsterischi = 15;
} // namespace

std::optional<Rifiuto> Controlla(QSqlDatabase db, const DatiOperatore& dati) {
    const QString codice = dati.codice.trimmed();
    if (codice.isEmpty())
        return Rifiuto{QStringLiteral("Impossibile proseguire. Codice Operatore mancante!"), kCodice};
    if (codice.contains(QLatin1Char('*')))
        return Rifiuto{QStringLiteral("Impossibile utilizzare il carattere '*' nel codice utente!"), kCodice};
    // A password is missing when none was typed and none is stored, or when one was typed but is
    // empty. A non-empty typed password passes whatever is stored.
    if (!dati.passwordNuova ? !dati.passwordSalvata : dati.passwordNuova->isEmpty())
        return Rifiuto{QStringLiteral("Impossibile proseguire. PassWord mancante!"), kPassword};
    if (dati.passwordNuova) {
        // The minimum is checked on the trimmed text but the maximum on the raw text, so "  abc  "
        // is refused as 3 characters long.
        if (dati.passwordNuova->trimmed().size() < kLunghezzaMinima)
            return Rifiuto{
                QStringLiteral("Impossibile proseguire. La password deve essere lunga almeno 8 caratteri!"),
                kPassword};
        if (dati.passwordNuova->size() > kLunghezzaMassima)
            return Rifiuto{QStringLiteral("Impossibile proseguire. PAssword troppo lunga!"), kPassword};
    }
    if (dati.livello.isNull() || dati.livello.toString().trimmed().isEmpty())
        return Rifiuto{QStringLiteral("Impossibile proseguire. Livello Utente Non Inserito!"), kLivello};
    // The second bound value excludes the row's own former code, so an edited row that keeps its
    // code is not its own duplicate. For a new row that value is empty.
    QSqlQuery doppio(db);
    doppio.prepare(
        QStringLiteral("SELECT 1 FROM TB_PASSWORD WHERE SCODOPERATORE = ? AND SCODOPERATORE <> ?"));
    doppio.addBindValue(codice);
    doppio.addBindValue(dati.codiceVecchio.trimmed());
    if (doppio.exec() && doppio.next())
        return Rifiuto{QStringLiteral("Impossibile proseguire. Operatore già esistente!"), kCodice};
    return std::nullopt;
}

bool PuoEssereEliminato(QSqlDatabase db, const QString& codice) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM TB_PASSWORD WHERE ILIVELLOUTE = 0 AND SCODOPERATORE <> ?"));
    q.addBindValue(codice.trimmed());
    return q.exec() && q.next();
}

QString Asterischi(const QString& password) {
    return QString(qMin<qsizetype>(password.size(), kLarghezzaAsterischi), QLatin1Char('*'));
}

} // namespace RegoleOperatori

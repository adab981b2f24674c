/*
 * Checks a restored copy against what the restore reported, in three steps: the schema level in
 * TB_SYSDB, then the set of user tables in the engine's catalog, then each table's row count. The
 * check stops at the first failure and leaves its message in *errore.
 */
#include "VerificaRipristino.h"

#include "ErroreSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// The names come from the backup: quoted as identifiers, never pasted raw.
QString identificatore(const QString& nome) {
    // Double quotes inside a name are doubled. For example, a"b becomes "a""b".
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

bool VerificaRipristino(QSqlDatabase copia, const ServiziDatabase::RigheRipristinate& righe, QString* errore,
                        int livelloMinimo) {
    if (livelloMinimo > 0) {
        QSqlQuery livello(copia);
        if (!livello.exec(QStringLiteral("SELECT DB_UPDATE FROM TB_SYSDB"))) {
            *errore = QStringLiteral("Il livello di schema del database ripristinato non si legge: %1")
                          .arg(TestoErrore(livello.lastError()));
            return false;
        }
        // Both an empty TB_SYSDB and a level below livelloMinimo fail here.
        if (!livello.next() || livello.value(0).toInt() < livelloMinimo) {
            *errore = QStringLiteral("Il database ripristinato non ha un livello di schema (TB_SYSDB vuota): il "
                                     "backup è incompleto.");
            return false;
        }
    }
    QSqlQuery tabelle(copia);
    // Only user tables are listed: system relations and views are left out. TRIM drops the padding
    // the catalog keeps after each name.
    if (!tabelle.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"))) {
        *errore = TestoErrore(tabelle.lastError());
        return false;
    }
    QStringList nomi;
    while (tabelle.next())
        nomi << tabelle.value(0).toString();
    for (auto attesa = righe.cbegin(); attesa != righe.cend(); ++attesa) {
        // Names are compared exactly, case included.
        if (!nomi.contains(attesa.key())) {
            *errore =
                QStringLiteral("Nel database ripristinato manca la tabella %1 del backup.").arg(attesa.key());
            return false;
        }
    }
    // A table the output never named had no rows in the backup.
    for (const QString& nome : std::as_const(nomi)) {
        QSqlQuery conta(copia);
        if (!conta.exec(QStringLiteral("SELECT COUNT(*) FROM ") + identificatore(nome)) || !conta.next()) {
            *errore = QStringLiteral("%1: %2").arg(nome, TestoErrore(conta.lastError()));
            return false;
        }
        const qint64 trovate = conta.value(0).toLongLong();
        // Example: with righe {A: 5} and tables A and B restored, A must count 5 rows and B,
        // absent from righe, must count 0.
        const qint64 attese = righe.value(nome, 0);
        if (trovate != attese) {
            *errore = QStringLiteral("Il database ripristinato non corrisponde al backup: %1 ha %2 righe, "
                                     "il backup ne contiene %3.")
                          .arg(nome)
                          .arg(trovate)
                          .arg(attese);
            return false;
        }
    }
    return true;
}

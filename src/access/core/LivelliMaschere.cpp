/*
 * Reads and writes the per-screen level limit in TB_FORMS, and turns a limit and an operator level
 * into the view-only notice; the screen name is trimmed before every lookup and write.
 */
#include "LivelliMaschere.h"

#include "ErroreSql.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QVariant>

int LivelliMaschere::livelloMinimo(QSqlDatabase db, const QString& nomeMaschera) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT ILIVELLOMIN FROM TB_FORMS WHERE SNOMEFORM = ?"));
    q.addBindValue(nomeMaschera.trimmed());
    // A failed query, a missing row and a NULL limit all mean no limit.
    if (!q.exec() || !q.next() || q.value(0).isNull())
        return kSenzaLimite;
    return q.value(0).toInt();
}

QString LivelliMaschere::messaggioSolaConsultazione(int livelloMinimo, int livelloOperatore) {
    // With limit 2, levels 0 to 2 may edit and level 3 gets the operator notice; a negative limit
    // is below every level from 0 up, so it gets the function notice.
    if (livelloMinimo == kSenzaLimite || livelloMinimo >= livelloOperatore)
        return {};
    return livelloMinimo < 0 ? QStringLiteral("Funzione Abilitata alla sola CONSULTAZIONE")
                             : QStringLiteral("Utente Abilitato alla sola CONSULTAZIONE");
}

bool LivelliMaschere::imposta(QSqlDatabase db, const QString& nomeMaschera, int livello, QString* errore) {
    const QString nome = nomeMaschera.trimmed();
    Transazione transazione(db);
    QSqlQuery cancella(db);
    cancella.prepare(QStringLiteral("DELETE FROM TB_FORMS WHERE SNOMEFORM = ?"));
    cancella.addBindValue(nome);
    QSqlQuery inserisci(db);
    inserisci.prepare(QStringLiteral("INSERT INTO TB_FORMS (SNOMEFORM, ILIVELLOMIN) VALUES (?, ?)"));
    inserisci.addBindValue(nome);
    inserisci.addBindValue(livello);
    // If the transaction never started, neither query ran and both errors are invalid, so the
    // transaction's own error is reported.
    if (!transazione.attiva() || !cancella.exec() || !inserisci.exec() || !transazione.conferma()) {
        if (errore) {
            const QSqlError e = cancella.lastError().isValid()    ? cancella.lastError()
                                : inserisci.lastError().isValid() ? inserisci.lastError()
                                                                  : transazione.errore();
            *errore = TestoErrore(e);
        }
        return false;
    }
    return true;
}

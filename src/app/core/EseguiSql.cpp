/*
 * Runs statements so that errors raised at commit are reported. EseguiInTransazionePropria uses
 * the engine's own attachment handle taken from the Qt driver, and starts, runs and commits a
 * transaction of its own. The other helpers go through QSqlQuery and the Transazione class on the
 * session's connection, turning failures into operator text with TestoErrore.
 */
#include "EseguiSql.h"
#include "StatoFirebird.h"

#include "ErroreSql.h"
#include "Transazione.h"

#include <QSqlDriver>
#include <QSqlQuery>

namespace {

// Rolls the transaction back unless it was committed, also when a caller's
// hook throws half-way.
struct TransazionePropria {
    isc_tr_handle maniglia = 0;
    // A successful commit sets the handle back to zero, so only an uncommitted or failed
    // transaction is rolled back here.
    ~TransazionePropria() {
        if (maniglia) {
            ISC_STATUS_ARRAY stato;
            isc_rollback_transaction(stato, &maniglia);
        }
    }
};

} // namespace

bool EseguiInTransazionePropria(QSqlDatabase db, const QStringList& istruzioni,
                                const std::function<void(int indice)>& primaDi, QString* errore) {
    const QVariant maniglia = db.driver()->handle();
    // A closed connection has no valid handle to cast.
    if (!maniglia.isValid() || !maniglia.constData()) {
        if (errore)
            *errore = QStringLiteral("Connessione al database non aperta.");
        return false;
    }
    isc_db_handle database = *static_cast<const isc_db_handle*>(maniglia.constData());
    ISC_STATUS_ARRAY stato;
    TransazionePropria transazione;
    isc_start_transaction(stato, &transazione.maniglia, 1, &database, 0, nullptr);
    // The loop stops at the first failed statement; later statements do not run and primaDi is not
    // called for them.
    for (int i = 0; i < istruzioni.size() && !StatoFirebird::Fallito(stato); ++i) {
        if (primaDi)
            primaDi(i);
        const QByteArray testo = istruzioni.at(i).toUtf8();
        // Sent unprepared in SQL dialect 3, within the transaction's handle.
        isc_dsql_execute_immediate(stato, &database, &transazione.maniglia, 0, testo.constData(),
                                   SQL_DIALECT_V6, nullptr);
    }
    if (!StatoFirebird::Fallito(stato))
        isc_commit_transaction(stato, &transazione.maniglia);
    // Checked again after the commit, so an error raised only at commit time is reported too.
    if (StatoFirebird::Fallito(stato)) {
        if (errore)
            *errore = StatoFirebird::Testo(stato);
        return false;
    }
    return true;
}

bool EseguiEConferma(QSqlDatabase db, const QString& sql, const QVariantList& valori, QString* errore) {
    // A query changes nothing and has rows to give back: the driver runs it.
    const bool interrogazione = sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    if (valori.isEmpty() && !interrogazione)
        return EseguiInTransazionePropria(db, {sql}, {}, errore);

    Transazione transazione(db);
    {
        QSqlQuery q(db);
        bool eseguita;
        if (valori.isEmpty()) {
            eseguita = q.exec(sql);
        } else {
            eseguita = q.prepare(sql);
            for (const QVariant& valore : valori)
                q.addBindValue(valore);
            eseguita = eseguita && q.exec();
        }
        if (!eseguita) {
            if (errore)
                *errore = TestoErrore(q.lastError());
            return false;
        }
    }
    // Commits only when the transaction is active.
    if (transazione.attiva() && !transazione.conferma()) {
        if (errore)
            *errore = TestoErrore(transazione.errore());
        return false;
    }
    return true;
}

bool EseguiConValori(QSqlDatabase db, const QString& sql, const QVariantList& valori, QString* errore) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& valore : valori)
        q.addBindValue(valore);
    if (q.exec())
        return true;
    if (errore)
        *errore = TestoErrore(q.lastError());
    return false;
}

bool EseguiTesto(QSqlDatabase db, const QString& sql, QString* errore) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (errore)
        *errore = TestoErrore(q.lastError());
    return false;
}

bool EseguiTutteONessuna(QSqlDatabase db, const QList<IstruzioneSql>& istruzioni, QString* errore) {
    Transazione transazione(db);
    for (const IstruzioneSql& istruzione : istruzioni) {
        // The first failing statement returns at once without committing; its error text is
        // already set.
        if (!EseguiConValori(db, istruzione.sql, istruzione.valori, errore))
            return false;
    }
    if (transazione.conferma())
        return true;
    if (errore)
        *errore = TestoErrore(transazione.errore());
    return false;
}

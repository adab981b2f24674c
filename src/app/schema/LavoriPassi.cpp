/*
 * Data work for particular upgrade steps: renumbering donations and donors, and giving milestones
 * numbers together with their generator and insert trigger. numera reads the column's maximum and
 * the row count, walks the rows in a chosen order with an EXECUTE BLOCK that numbers them one by
 * one, sets the generator and commits. NumeraTraguardi numbers by description in one committed
 * transaction, then creates the generator and trigger only when they are missing. Each function
 * returns false at the first error, with its text in errore when errore is not null.
 */
#include "LavoriPassi.h"

#include "ErroreSql.h"
#include "EseguiSql.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace LavoriPassi {

namespace {

// Reads the first column of the first row as a 64-bit integer; a query that returns no row counts
// as a failure.
bool leggiIntero(QSqlDatabase db, const QString& sql, qint64* valore, QString* errore) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        if (errore)
            *errore = TestoErrore(q.lastError());
        return false;
    }
    *valore = q.value(0).toLongLong();
    return true;
}

bool conferma(Transazione& transazione, QString* errore) {
    if (transazione.conferma())
        return true;
    if (errore)
        *errore = TestoErrore(transazione.errore());
    return false;
}

// True only when the query runs and returns at least one row; a query error also gives false.
bool esiste(QSqlDatabase db, const QString& sql, const QString& nome) {
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(nome);
    return q.exec() && q.next();
}

// Numbers every row of the table from the current maximum (or 1) on, in the
// given order, each row by its own record key so that identical rows still
// get distinct numbers, and leaves the generator on the last number given.
bool numera(QSqlDatabase db, const QString& tabella, const QString& colonna, const QString& ordine,
            const QString& generatore, QString* errore) {
    qint64 massimo = 0;
    qint64 righe = 0;
    if (!leggiIntero(db, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(colonna, tabella),
                     &massimo, errore) ||
        !leggiIntero(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella), &righe, errore))
        return false;
    // Numbering starts at the maximum itself, not one above it. Example: maximum 500 and 120 rows
    // give 500 to 619; an empty table gives 1 and 0, so the generator is set to 0.
    const qint64 inizio = massimo == 0 ? 1 : massimo;
    const qint64 ultimo = inizio + righe - 1;

    Transazione transazione(db);
    // RDB$DB_KEY names one physical row, so each row is updated exactly once even when rows are
    // identical; the ORDER BY fixes which row gets which number. Table, column and order are
    // pasted into the text as they are, and all come from this file's constants.
    const QString blocco = QStringLiteral("EXECUTE BLOCK AS\n"
                                          "DECLARE VARIABLE N INTEGER = %1;\n"
                                          "DECLARE VARIABLE CHIAVE CHAR(8) CHARACTER SET OCTETS;\n"
                                          "BEGIN\n"
                                          "  FOR SELECT RDB$DB_KEY FROM %2 ORDER BY %3 INTO :CHIAVE DO\n"
                                          "  BEGIN\n"
                                          "    UPDATE %2 SET %4 = :N WHERE RDB$DB_KEY = :CHIAVE;\n"
                                          "    N = N + 1;\n"
                                          "  END\n"
                                          "END")
                               .arg(inizio)
                               .arg(tabella, ordine, colonna);
    // On an error it returns before conferma, so nothing from this call is committed.
    if (!EseguiTesto(db, blocco, errore) ||
        !EseguiTesto(db, QStringLiteral("SET GENERATOR %1 TO %2").arg(generatore).arg(ultimo), errore))
        return false;
    return conferma(transazione, errore);
}

} // namespace

bool NumeraDonazioni(QSqlDatabase db, QString* errore) {
    // Donations are numbered by date, then card number, then type.
    return numera(db, QStringLiteral("TB_DONAZIONI"), QStringLiteral("INUMDONAZIONE"),
                  QStringLiteral("SDATA, ITESSERA, IDTIPO"), QStringLiteral("GEN_TB_DONAZIONI_ID"), errore);
}

bool NumeraDonatori(QSqlDatabase db, QString* errore) {
    // Donors are numbered in card-number order.
    return numera(db, QStringLiteral("TB_DONATORI"), QStringLiteral("INUMDONATORE"),
                  QStringLiteral("ITESSERA"), QStringLiteral("GEN_TB_DONATORI_ID1"), errore);
}

bool NumeraTraguardi(QSqlDatabase db, QString* errore) {
    QStringList descrizioni;
    {
        QSqlQuery lettura(db);
        // Rows are read without ORDER BY, so numbers follow whatever order the engine returns them
        // in.
        if (!lettura.exec(QStringLiteral("SELECT SDESCTRAGUARDO FROM TB_TRAGUARDI"))) {
            if (errore)
                *errore = TestoErrore(lettura.lastError());
            return false;
        }
        while (lettura.next())
            descrizioni << lettura.value(0).toString();
    }
    {
        // Milestones sharing a description all end up with the last number given.
        Transazione transazione(db);
        QSqlQuery aggiorna(db);
        aggiorna.prepare(QStringLiteral("UPDATE TB_TRAGUARDI SET ID_TRAGUARDO = ? WHERE SDESCTRAGUARDO = ?"));
        // Example: descriptions A, B, A give A→1, B→2, then A→3, which rewrites both A rows to 3.
        for (int k = 0; k < descrizioni.size(); ++k) {
            aggiorna.addBindValue(k + 1);
            aggiorna.addBindValue(descrizioni.at(k));
            if (!aggiorna.exec()) {
                if (errore)
                    *errore = TestoErrore(aggiorna.lastError());
                return false;
            }
        }
        if (!conferma(transazione, errore))
            return false;
    }
    // Objects left by an earlier, interrupted attempt are kept, so a retry completes.
    // The column's default is 0, so the trigger takes 0 as "not given" too.
    // They are made in the step's own transaction, which commits them together
    // with the numbering and the step's mark.
    if (!esiste(db, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"),
                QStringLiteral("GEN_TB_TRAGUARDI_ID")) &&
        !EseguiTesto(db, QStringLiteral("CREATE GENERATOR GEN_TB_TRAGUARDI_ID "), errore))
        return false;
    // The generator is set to the number of rows read, so the next id it gives is that count plus
    // one.
    if (!EseguiTesto(db, QStringLiteral("SET GENERATOR GEN_TB_TRAGUARDI_ID TO %1").arg(descrizioni.size()),
                     errore))
        return false;
    // The trigger, like the generator, is created only when the system tables do not list it
    // already.
    if (!esiste(db, QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"),
                QStringLiteral("TB_TRAGUARDI_BI")) &&
        !EseguiTesto(db,
                     QStringLiteral("CREATE TRIGGER TB_TRAGUARDI_BI FOR TB_TRAGUARDI \n"
                                    "ACTIVE BEFORE INSERT POSITION 0 \n"
                                    "AS \n"
                                    "BEGIN \n"
                                    "IF (NEW.ID_TRAGUARDO IS NULL OR NEW.ID_TRAGUARDO = 0) THEN \n"
                                    "NEW.ID_TRAGUARDO = GEN_ID(GEN_TB_TRAGUARDI_ID,1); \n"
                                    "END "),
                     errore))
        return false;
    return true;
}

} // namespace LavoriPassi

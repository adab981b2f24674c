/*
 * Answers, for one step number, whether the database already shows that step's effect. Each answer
 * comes from catalog lookups run through esiste: tables, generators, triggers, indices, columns
 * and their domains, constraints and their key columns, plus a few checks on rows. The answer
 * reflects the database at the moment of the call, so it changes as steps run. Step numbers with
 * no case, among them 25, 26, 35 to 39, 51, 52, 56, 60 and 67, and any number outside 1 to 77,
 * give false.
 */
#include "PassoGiaApplicato.h"

#include "LavoriPassi.h"
#include "StoricoModifiche.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// True when the statement prepares, runs and returns at least one row; the values are bound
// positionally in list order. A statement that fails to prepare gives false rather than an error:
// opzione on a database without TB_SYSOPZ answers false.
bool esiste(QSqlDatabase db, const QString& sql, const QStringList& valori = {}) {
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QString& valore : valori)
        q.addBindValue(valore);
    return q.exec() && q.next();
}

bool tabella(QSqlDatabase db, const QString& nome) {
    return esiste(db, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {nome});
}

bool generatore(QSqlDatabase db, const QString& nome) {
    return esiste(db, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"), {nome});
}

bool trigger(QSqlDatabase db, const QString& nome) {
    return esiste(db, QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"), {nome});
}

bool indice(QSqlDatabase db, const QString& nome) {
    return esiste(db, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {nome});
}

bool colonna(QSqlDatabase db, const QString& tabella, const QString& nome) {
    return esiste(db,
                  QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS "
                                 "WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"),
                  {tabella, nome});
}

// Distinguishes a retyped column from one that only exists. For example, SPRESIDENTE still on its
// old domain after step 27 answers true for step 27 but false for step 28.
bool colonnaDelDominio(QSqlDatabase db, const QString& tabella, const QString& nome, const QString& dominio) {
    return esiste(db,
                  QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                                 "AND RDB$FIELD_NAME = ? AND RDB$FIELD_SOURCE = ?"),
                  {tabella, nome, dominio});
}

bool vincolo(QSqlDatabase db, const QString& nome) {
    return esiste(db, QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = ?"),
                  {nome});
}

// The key exists and one of its columns is the given one.
bool vincoloSu(QSqlDatabase db, const QString& nome, const QString& colonna) {
    // Joins the constraint to its index segments, so in a key of several columns, any one column
    // matches. Step 64's three-column key is found through ITESSERA alone.
    return esiste(db,
                  QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS c "
                                 "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                                 "WHERE c.RDB$CONSTRAINT_NAME = ? AND s.RDB$FIELD_NAME = ?"),
                  {nome, colonna});
}

// Every row numbered; a table without rows counts as numbered.
bool numerate(QSqlDatabase db, const QString& tabella, const QString& colonna) {
    // The column check runs first and && stops there when the column is missing. The second query,
    // which has the table and column names pasted in rather than bound, therefore runs only for a
    // column that exists. Example: TB_DONAZIONI with ten rows, one of them with INUMDONAZIONE
    // NULL, answers false.
    return ::colonna(db, tabella, colonna) &&
           !esiste(db, QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 IS NULL").arg(tabella, colonna));
}

bool opzione(QSqlDatabase db, const QString& valore) {
    return esiste(db, QStringLiteral("SELECT 1 FROM TB_SYSOPZ WHERE IDOPZ = ?"), {valore});
}

} // namespace

bool PassoGiaApplicato(QSqlDatabase db, int numero) {
    // Turns Latin-1 literals into QString for the helpers' arguments.
    const auto s = [](const char* testo) { return QString::fromLatin1(testo); };
    switch (numero) {
    case 1:
        return tabella(db, s("TB_SEZIONI"));
    case 2:
        return generatore(db, s("GEN_TB_SEZIONI_ID"));
    case 3:
        return trigger(db, s("TB_SEZIONI_BI"));
    case 4:
        return colonna(db, s("TB_AZIENDA"), s("IDSEZIONE"));
    case 5:
        return tabella(db, s("TB_SEZ_GRUPPI"));
    case 6:
        return generatore(db, s("GEN_TB_SEZ_GRUPPI_ID"));
    case 7:
        return trigger(db, s("TB_SEZ_GRUPPI_BI"));
    case 8:
        return colonna(db, s("TB_DONATORI"), s("IDGRUPPOSEZIONE"));
    case 9: // dropped, or already made again by step 10
        return !tabella(db, s("VW_STAMPATUTTI")) || colonna(db, s("VW_STAMPATUTTI"), s("IDGRUPPOSEZIONE"));
    case 10:
        return colonna(db, s("VW_STAMPATUTTI"), s("IDGRUPPOSEZIONE"));
    case 11:
        return colonna(db, s("TB_DONAZIONI"), s("INUMDONAZIONE"));
    case 12:
        return generatore(db, s("GEN_TB_DONAZIONI_ID"));
    case 13:
        return trigger(db, s("TB_DONAZIONI_BI"));
    // Steps 14 and 18 have no statement of their own; they count as done once no row lacks its
    // number.
    case 14:
        return numerate(db, s("TB_DONAZIONI"), s("INUMDONAZIONE"));
    case 15:
        return colonna(db, s("TB_DONATORI"), s("INUMDONATORE"));
    case 16:
        return generatore(db, s("GEN_TB_DONATORI_ID1"));
    case 17:
        return trigger(db, s("TB_DONATORI_BI1"));
    case 18:
        return numerate(db, s("TB_DONATORI"), s("INUMDONATORE"));
    case 19:
        return tabella(db, s("TB_ESPORTAZIONI"));
    case 20:
        return vincolo(db, s("PK_TB_ESPORTAZIONI"));
    case 21:
        return generatore(db, s("GEN_TB_ESPORTAZIONI_ID"));
    case 22:
        return trigger(db, s("TB_ESPORTAZIONI_BI"));
    case 23:
        return colonna(db, s("TB_DONAZIONI"), s("BERRESPORT"));
    case 24:
        return colonna(db, s("TB_DONATORI"), s("BERRESPORT"));
    case 27:
        return colonna(db, s("TB_AZIENDA"), s("SPRESIDENTE"));
    case 28:
        return colonnaDelDominio(db, s("TB_AZIENDA"), s("SPRESIDENTE"), s("STRINGA100"));
    case 29:
        return colonna(db, s("TB_AZIENDA"), s("SCELLULARE"));
    case 30:
        return colonna(db, s("TB_ESPORTAZIONI"), s("SPRESIDENTE"));
    case 31:
        return colonna(db, s("TB_ESPORTAZIONI"), s("SCELLULARE"));
    case 32:
        return colonnaDelDominio(db, s("TB_PASSWORD"), s("SPASSWORD"), s("STRINGA100"));
    case 33:
        return tabella(db, s("TB_FORMS"));
    case 34:
        return tabella(db, s("TB_SYS_F"));
    case 40:
        return colonnaDelDominio(db, s("TB_AZIENDA"), s("SEMAIL"), s("STRINGA100"));
    case 41:
        return tabella(db, s("TB_SYSOPZ"));
    case 42:
        return colonna(db, s("TB_DONATORI"), s("DSOLLECITO"));
    case 43:
        return tabella(db, s("TB_SYSLETT"));
    case 44:
        return colonna(db, s("TB_INTERVALLI"), s("NDIFFDONNE"));
    case 45:
        return colonna(db, s("TB_DONATORI"), s("DISCRIZIONE"));
    case 46:
        return colonna(db, s("TB_DONATORI"), s("SSEDEISCRIZIONE"));
    case 47:
        return colonna(db, s("TB_DONATORI"), s("MNOTE"));
    case 48: // the old key is gone, or step 53 already put the new one
        return !vincolo(db, s("PK_TB_TRAGUARDI")) || vincoloSu(db, s("PK_TB_TRAGUARDI"), s("ID_TRAGUARDO"));
    case 49:
        return colonna(db, s("TB_TRAGUARDI"), s("ID_TRAGUARDO"));
    case 50:
        return trigger(db, s("TB_TRAGUARDI_BI"));
    case 53:
        return vincoloSu(db, s("PK_TB_TRAGUARDI"), s("ID_TRAGUARDO"));
    case 54:
        return tabella(db, s("TB_BENEMERENZE"));
    case 55:
        return indice(db, s("TB_BENEMERENZE_IDX1"));
    case 57: // filling again would throw away the deliveries recorded since
        return esiste(db, s("SELECT FIRST 1 1 FROM TB_BENEMERENZE"));
    case 58:
        return indice(db, s("TB_BENEMERENZE_IDXDES"));
    case 59:
        return colonna(db, s("TB_DONATORI"), s("BBENEMERENZE"));
    case 61:
        return colonna(db, s("TB_SIMPATIZZANTI"), s("BSEDELUMA"));
    case 62:
        return colonna(db, s("TB_INTERVALLI"), s("ITESSERA"));
    case 63: // the old key is gone, or step 64 already put the new one
        return !vincolo(db, s("PK_TB_INTERVALLI")) || vincoloSu(db, s("PK_TB_INTERVALLI"), s("ITESSERA"));
    case 64:
        return vincoloSu(db, s("PK_TB_INTERVALLI"), s("ITESSERA"));
    case 65:
        return opzione(db, s("20071102"));
    case 66:
        return opzione(db, s("20071109"));
    // Step 68 needs both indices and all eight marked TB_DONAZIONI triggers;
    // ContatoriPerTransazione is what creates TB_DONATORI_NUM.
    case 68:
        return indice(db, s("TB_DONAZIONI_NUM")) && indice(db, s("TB_DONATORI_NUM")) &&
               LavoriPassi::ContatoriPerTransazioneApplicati(db);
    case 69:
        return indice(db, s("TB_DONATORI_FAMIGLIA"));
    case 70:
        return tabella(db, s("TB_CODICESERVIZIO"));
    case 71:
        return tabella(db, s("TB_STORICO"));
    case 72:
        return indice(db, s("TB_STORICO_TESSERA"));
    // Steps 73 and 77 share one check, so they always report the same answer.
    case 73:
    case 77:
        return StoricoModifiche::TriggerAggiornati(db);
    case 74:
        return colonna(db, s("TB_DONATORI"), s("SCONSENSO_POSTA"));
    case 75:
        return colonna(db, s("TB_SIMPATIZZANTI"), s("SCONSENSO_POSTA"));
    case 76:
        return colonna(db, s("VW_STAMPATUTTI"), s("SCONSENSO_POSTA"));
    // Covers the step numbers without a case and any number outside 1 to 77.
    default:
        return false;
    }
}

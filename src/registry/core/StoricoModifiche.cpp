/*
 * Generates Firebird triggers that copy each change of the followed tables into TB_STORICO, one
 * row per changed column, plus a guard trigger that keeps TB_STORICO append-only. CreaTrigger
 * reads each table's columns from the system tables and builds an AFTER trigger from
 * TabelleSeguite's keys and column lists. It then installs the exception and the guard.
 * TriggerAggiornati rebuilds the same texts and compares them with the stored sources, so a column
 * added or dropped since makes it false. Attiva switches only the per-table triggers. Operator and
 * workstation are read from the USER_SESSION variables named by ContestoOperatore.
 */
#include "StoricoModifiche.h"

#include "ContestoOperatore.h"
#include "ErroreSql.h"
#include "EseguiSql.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace StoricoModifiche {

namespace {

const QString kGuardia = QStringLiteral("TB_STORICO_SOLA_AGGIUNTA");
const QString kEccezione = QStringLiteral("E_STORICO_SOLA_AGGIUNTA");

struct Colonna {
    QString nome;
    bool testoLungo = false; ///< a text blob: its first 4000 characters are kept
};

// Columns come in stored order, which keeps the generated text stable for TriggerAggiornati's
// comparison. Field type 261 is kept as testoLungo. errore may be null, as TriggerAggiornati
// passes it. The first unsuitable name stops the whole read.
bool leggiColonne(QSqlDatabase db, const QString& tabella, QList<Colonna>* colonne, QString* errore) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT TRIM(r.RDB$FIELD_NAME), f.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS r "
                             "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                             "WHERE r.RDB$RELATION_NAME = ? ORDER BY r.RDB$FIELD_POSITION"));
    q.addBindValue(tabella);
    if (!q.exec()) {
        if (errore)
            *errore = TestoErrore(q.lastError());
        return false;
    }
    // The names go into the triggers' text, which takes no parameters: a
    // column whose name is more than a plain identifier (made by hand with
    // quotes) is refused rather than written into the trigger.
    static const QRegularExpression semplice(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    while (q.next()) {
        const QString nome = q.value(0).toString();
        if (!semplice.match(nome).hasMatch()) {
            if (errore)
                *errore = QStringLiteral("La colonna \"%1\" di %2 ha un nome che lo storico delle modifiche "
                                         "non può seguire: rinominarla con lettere, cifre e \"_\".")
                              .arg(nome, tabella);
            return false;
        }
        colonne->append({nome, q.value(1).toInt() == 261});
    }
    return true;
}

// Builds the SQL text for one column's value, at most 4000 characters. A reserved column shows
// only whether it holds a value. Example for OLD.SPASSWORD: IIF(OLD.SPASSWORD IS NULL, NULL,
// '(riservato)'), so the history shows that the password changed but not what it became.
QString valore(const QString& riga, const Colonna& colonna, bool riservata) {
    const QString campo = riga + QLatin1Char('.') + colonna.nome;
    if (riservata)
        return QStringLiteral("IIF(%1 IS NULL, NULL, '(riservato)')").arg(campo);
    if (colonna.testoLungo)
        return QStringLiteral("CAST(SUBSTRING(%1 FROM 1 FOR 4000) AS VARCHAR(4000))").arg(campo);
    return QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(campo);
}

// "ITESSERA=12, IDTIPODONAZ=D" from the given row.
QString chiave(const TabellaSeguita& tabella, const QString& riga) {
    // COALESCE turns a null key column into an empty value, so one null does not turn the whole ||
    // concatenation into NULL.
    QStringList parti;
    for (const QString& colonna : tabella.chiavi)
        parti << QStringLiteral("'%1=' || COALESCE(%2.%1, '')").arg(colonna, riga);
    return parti.join(QStringLiteral(" || ', ' || "));
}

// Tables without a card column record NULL.
QString tessera(const TabellaSeguita& tabella, const QString& riga) {
    // A personalised interval with card 0 is the section's own, nobody's.
    return tabella.haTessera ? QStringLiteral("NULLIF(%1.ITESSERA, 0)").arg(riga) : QStringLiteral("NULL");
}

// The text must stay byte-for-byte what TriggerAggiornati expects in the stored source. Any change
// here marks every trigger as out of date until CreaTrigger runs again.
QString corpo(const TabellaSeguita& tabella, const QList<Colonna>& colonne) {
    QStringList seguite;
    for (const Colonna& colonna : colonne) {
        if (!tabella.escluse.contains(colonna.nome))
            seguite << QStringLiteral("OLD.%1 IS DISTINCT FROM NEW.%1").arg(colonna.nome);
    }
    // A change of derived counters only (a recalculation, the numbering of
    // a donor's donations) leaves at once, before reading any context.
    QString testo =
        QStringLiteral("AS\n"
                       "DECLARE OP CHAR(1);\n"
                       "DECLARE OPERATORE VARCHAR(100);\n"
                       "DECLARE POSTAZIONE VARCHAR(100);\n"
                       "DECLARE TESSERA INTEGER;\n"
                       "DECLARE CHIAVE VARCHAR(200);\n"
                       "BEGIN\n"
                       "    IF (UPDATING AND NOT (") +
        seguite.join(QStringLiteral("\n        OR ")) +
        QStringLiteral(")) THEN\n"
                       "        EXIT;\n"
                       "    OP = IIF(INSERTING, 'I', IIF(UPDATING, 'U', 'D'));\n"
                       "    OPERATORE = LEFT(RDB$GET_CONTEXT('USER_SESSION', '%1'), 100);\n"
                       "    POSTAZIONE = LEFT(COALESCE(RDB$GET_CONTEXT('USER_SESSION', '%2'),\n"
                       "        RDB$GET_CONTEXT('SYSTEM', 'CLIENT_HOST'), RDB$GET_CONTEXT('SYSTEM', "
                       "'CLIENT_ADDRESS')), 100);\n"
                       "    IF (DELETING) THEN BEGIN\n"
                       "        TESSERA = %3;\n"
                       "        CHIAVE = LEFT(%4, 200);\n"
                       "    END ELSE BEGIN\n"
                       "        TESSERA = %5;\n"
                       "        CHIAVE = LEFT(%6, 200);\n"
                       "    END\n")
            .arg(QLatin1String(ContestoOperatore::kOperatore), QLatin1String(ContestoOperatore::kPostazione),
                 tessera(tabella, QStringLiteral("OLD")), chiave(tabella, QStringLiteral("OLD")),
                 tessera(tabella, QStringLiteral("NEW")), chiave(tabella, QStringLiteral("NEW")));
    // Each followed column gets its own IS DISTINCT FROM test. On an insert OLD is null, so only
    // columns with a value are recorded. On a delete, only columns that held one are recorded. The
    // table and column names go into the text as literals, which the name check in leggiColonne
    // permits.
    for (const Colonna& colonna : colonne) {
        if (tabella.escluse.contains(colonna.nome))
            continue;
        const bool riservata = tabella.riservate.contains(colonna.nome);
        testo += QStringLiteral(
                     "    IF (OLD.%1 IS DISTINCT FROM NEW.%1) THEN\n"
                     "        INSERT INTO TB_STORICO (SOPERATORE, SPOSTAZIONE, SUTENTEDB, ITRANSAZIONE,\n"
                     "            STABELLA, SOPERAZIONE, ITESSERA, SCHIAVE, SCAMPO, SVECCHIO, SNUOVO)\n"
                     "        VALUES (:OPERATORE, :POSTAZIONE, CURRENT_USER, CURRENT_TRANSACTION,\n"
                     "            '%2', :OP, :TESSERA, :CHIAVE, '%1', %3, %4);\n")
                     .arg(colonna.nome, tabella.nome, valore(QStringLiteral("OLD"), colonna, riservata),
                          valore(QStringLiteral("NEW"), colonna, riservata));
    }
    return testo + QStringLiteral("END");
}

// CREATE OR ALTER lets CreaTrigger run again over triggers that already exist.
QString intestazione(const QString& tabella) {
    // The last position: the history sees the row as the other triggers left it.
    return QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2 ACTIVE AFTER INSERT OR UPDATE OR DELETE "
                          "POSITION 32000\n")
        .arg(NomeTrigger(tabella), tabella);
}

// Rows are only ever added. The one exception: the transaction erasing an
// ex-donor may blank the old and new values of his own rows, nothing else.
QString corpoGuardia() {
    // A delete always raises. An update passes only when the transaction's kAnonimizza variable
    // holds the row's card number and every listed column is unchanged, which leaves SVECCHIO and
    // SNUOVO as the only columns it may alter. Rows with a null ITESSERA can never be updated.
    return QStringLiteral("AS\n"
                          "BEGIN\n"
                          "    IF (DELETING) THEN\n"
                          "        EXCEPTION %2;\n"
                          "    IF (RDB$GET_CONTEXT('USER_TRANSACTION', '%1') IS NULL\n"
                          "        OR OLD.ITESSERA IS DISTINCT FROM CAST(RDB$GET_CONTEXT('USER_TRANSACTION', "
                          "'%1') AS INTEGER)\n"
                          "        OR NEW.ID_STORICO IS DISTINCT FROM OLD.ID_STORICO OR NEW.DMOMENTO IS "
                          "DISTINCT FROM OLD.DMOMENTO\n"
                          "        OR NEW.ITRANSAZIONE IS DISTINCT FROM OLD.ITRANSAZIONE\n"
                          "        OR NEW.SOPERATORE IS DISTINCT FROM OLD.SOPERATORE\n"
                          "        OR NEW.SPOSTAZIONE IS DISTINCT FROM OLD.SPOSTAZIONE OR NEW.SUTENTEDB IS "
                          "DISTINCT FROM OLD.SUTENTEDB\n"
                          "        OR NEW.STABELLA IS DISTINCT FROM OLD.STABELLA OR NEW.SOPERAZIONE IS "
                          "DISTINCT FROM OLD.SOPERAZIONE\n"
                          "        OR NEW.ITESSERA IS DISTINCT FROM OLD.ITESSERA OR NEW.SCHIAVE IS DISTINCT "
                          "FROM OLD.SCHIAVE\n"
                          "        OR NEW.SCAMPO IS DISTINCT FROM OLD.SCAMPO) THEN\n"
                          "        EXCEPTION %2;\n"
                          "END")
        .arg(QLatin1String(ContestoOperatore::kAnonimizza), kEccezione);
}

// A missing trigger or a failed query gives the empty string, which never equals a generated body,
// so TriggerAggiornati reports false.
QString sorgente(QSqlDatabase db, const QString& trigger) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"));
    q.addBindValue(trigger);
    return q.exec() && q.next() ? q.value(0).toString().trimmed() : QString();
}

} // namespace

// The list is built once. The two counter pairs listed for TB_DONATORI and TB_DONAZIONI are left
// out of the change test and the history. The password columns of TB_PASSWORD are recorded only as
// '(riservato)'.
const QList<TabellaSeguita>& TabelleSeguite() {
    const auto l = [](std::initializer_list<const char*> nomi) {
        QStringList lista;
        for (const char* nome : nomi)
            lista << QLatin1String(nome);
        return lista;
    };
    static const QList<TabellaSeguita> tabelle = {
        {QStringLiteral("TB_DONATORI"), l({"ITESSERA"}), true, l({"IDONAZIONI_NEW", "IDONAZIONI_TOT"}), {}},
        {QStringLiteral("TB_DONAZIONI"), l({"INUMDONAZIONE"}), true, l({"BINCREMENTA", "IICREMENTALE"}), {}},
        {QStringLiteral("TB_BENEMERENZE"), l({"ITESSERA", "IDTRAGUARDO"}), true, {}, {}},
        {QStringLiteral("TB_CONSEGNATI"), l({"ITESSERA", "ICONSEGNA"}), true, {}, {}},
        {QStringLiteral("TB_ABILITAZIONI"), l({"ITESSERA", "IDTIPODONAZ"}), true, {}, {}},
        {QStringLiteral("TB_INTERVALLI"), l({"ITESSERA", "IDTIPODONAZOLD", "IDTIPODONAZNEW"}), true, {}, {}},
        {QStringLiteral("TB_SIMPATIZZANTI"), l({"ICODICE"}), false, {}, {}},
        {QStringLiteral("TB_PASSWORD"), l({"SCODOPERATORE"}), false, {}, l({"SPASSWORD", "SPASSWORDHIDE"})},
    };
    return tabelle;
}

QString NomeTrigger(const QString& tabella) {
    return tabella + QStringLiteral("_STORICO");
}

// A failed query counts as the table being absent.
bool Presente(QSqlDatabase db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TB_STORICO'")) &&
           q.next();
}

// Stops at the first table that fails. The exception is created before the guard trigger whose
// body raises it.
bool CreaTrigger(QSqlDatabase db, QString* errore) {
    for (const TabellaSeguita& tabella : TabelleSeguite()) {
        QList<Colonna> colonne;
        if (!leggiColonne(db, tabella.nome, &colonne, errore) ||
            !EseguiTesto(db, intestazione(tabella.nome) + corpo(tabella, colonne), errore))
            return false;
    }
    return EseguiTesto(db,
                       QStringLiteral("CREATE OR ALTER EXCEPTION %1 "
                                      "'Lo storico delle modifiche non si modifica e non si cancella.'")
                           .arg(kEccezione),
                       errore) &&
           EseguiTesto(
               db,
               QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR TB_STORICO ACTIVE BEFORE UPDATE OR DELETE "
                              "POSITION 0\n")
                       .arg(kGuardia) +
                   corpoGuardia(),
               errore);
}

// The guard trigger is not touched. A failure stops the loop, so the tables before it are already
// switched.
bool Attiva(QSqlDatabase db, bool attivo, QString* errore) {
    for (const TabellaSeguita& tabella : TabelleSeguite()) {
        if (!EseguiTesto(db,
                         QStringLiteral("ALTER TRIGGER %1 %2")
                             .arg(NomeTrigger(tabella.nome),
                                  attivo ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")),
                         errore))
            return false;
    }
    return true;
}

// Any table whose columns cannot be read, or whose stored source differs, makes the whole answer
// false. The guard is checked last.
bool TriggerAggiornati(QSqlDatabase db) {
    for (const TabellaSeguita& tabella : TabelleSeguite()) {
        QList<Colonna> colonne;
        if (!leggiColonne(db, tabella.nome, &colonne, nullptr) ||
            sorgente(db, NomeTrigger(tabella.nome)) != corpo(tabella, colonne))
            return false;
    }
    return sorgente(db, kGuardia) == corpoGuardia();
}

} // namespace StoricoModifiche

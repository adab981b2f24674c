/*
 * Installs step 68 in the order istruzioni() lists it: the donor-number index, two procedures that
 * renumber and count one donor's counting donations, eight TB_DONAZIONI triggers that call them,
 * and two TB_DONATORI triggers that keep totals and numbering in line. Every TB_DONAZIONI trigger
 * opens with kSalta, so a transaction that has set the ContatoriDonazioni::kContesto variable
 * skips all counting while other connections keep it. ContatoriPerTransazione runs the list and
 * stops at the first failure. ContatoriPerTransazioneApplicati checks afterwards that all eight
 * triggers carry that name in their source.
 */
#include "LavoriPassi.h"

#include "ContatoriDonazioni.h"
#include "ErroreSql.h"

#include <QSqlQuery>
#include <QStringList>

// Step 68: the donation counters of TB_DONAZIONI learn to stand aside for
// one transaction (ContatoriDonazioni), so a rebuild no longer switches
// them off for every workstation. The procedures come first: the triggers
// call them, and an older database may hold other bodies under these names.

namespace {

// trigger() puts this first in each TB_DONAZIONI body, with %1 replaced by the context name.
// USER_TRANSACTION variables belong to the transaction that set them, so only that transaction's
// inserts, updates and deletes leave the counters untouched.
const QString kSalta =
    QStringLiteral("    IF (RDB$GET_CONTEXT('USER_TRANSACTION', '%1') IS NOT NULL) THEN EXIT;\n");

// Builds one TB_DONAZIONI trigger from its name, its firing clause and its body. corpo must end in
// a newline because END follows it directly. For example, TB_DONAZIONI_AD1 with AFTER DELETE
// POSITION 1 gives "CREATE OR ALTER TRIGGER TB_DONAZIONI_AD1 FOR TB_DONAZIONI ACTIVE AFTER DELETE
// POSITION 1 AS", then BEGIN, the kSalta line, the body and END.
QString trigger(const QString& nome, const QString& momento, const QString& corpo) {
    // The four-argument arg fills %1 to %4 in one pass, so text inside the substituted values is
    // not scanned again for placeholders.
    return QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR TB_DONAZIONI ACTIVE %2 AS\nBEGIN\n%3%4END")
        .arg(nome, momento, kSalta.arg(ContatoriDonazioni::kContesto), corpo);
}

// The statements of step 68 in running order. Only the first, CREATE INDEX, fails when its object
// already exists, which is why ContatoriPerTransazione may skip index 0. All the others use CREATE
// OR ALTER and replace whatever body is there.
QStringList istruzioni() {
    // SP_NUMERA_DONAZIONI starts from the donor's IDONAZIONI_INI; N stays 0 when that is NULL or
    // no donor row matches. It numbers only the BINCREMENTA = 'S' donations and writes only rows
    // whose number differs: with IDONAZIONI_INI 3 and two counting donations, they get 4 and 5.
    // SP_CONTA_DONAZIONI stores the count in IDONAZIONI_NEW, and TB_DONATORI_BIU0 then adds
    // IDONAZIONI_INI to it for IDONAZIONI_TOT. Only the eight TB_DONAZIONI triggers get the kSalta
    // guard; the two TB_DONATORI triggers always fire.
    return {
        QStringLiteral("CREATE INDEX TB_DONATORI_NUM ON TB_DONATORI (INUMDONATORE)"),
        // Ties on a day are numbered in the order the donations were recorded.
        QStringLiteral(
            "CREATE OR ALTER PROCEDURE SP_NUMERA_DONAZIONI (TESSERA INTEGER) AS\n"
            "DECLARE VARIABLE N INTEGER;\n"
            "DECLARE VARIABLE ATTUALE INTEGER;\n"
            "DECLARE VARIABLE CHIAVE CHAR(8) CHARACTER SET OCTETS;\n"
            "BEGIN\n"
            "    IF (TESSERA IS NULL) THEN EXIT;\n"
            "    N = 0;\n"
            "    SELECT COALESCE(IDONAZIONI_INI, 0) FROM TB_DONATORI WHERE ITESSERA = :TESSERA INTO :N;\n"
            "    FOR SELECT RDB$DB_KEY, IICREMENTALE FROM TB_DONAZIONI\n"
            "        WHERE ITESSERA = :TESSERA AND BINCREMENTA = 'S'\n"
            "        ORDER BY SDATA, IDTIPO, INUMDONAZIONE\n"
            "        INTO :CHIAVE, :ATTUALE\n"
            "    DO BEGIN\n"
            "        N = N + 1;\n"
            "        IF (ATTUALE IS DISTINCT FROM N) THEN\n"
            "            UPDATE TB_DONAZIONI SET IICREMENTALE = :N WHERE RDB$DB_KEY = :CHIAVE;\n"
            "    END\n"
            "END"),
        QStringLiteral(
            "CREATE OR ALTER PROCEDURE SP_CONTA_DONAZIONI (TESSERA INTEGER) AS\n"
            "DECLARE VARIABLE CONTATE INTEGER;\n"
            "BEGIN\n"
            "    IF (TESSERA IS NULL) THEN EXIT;\n"
            "    SELECT COUNT(*) FROM TB_DONAZIONI WHERE ITESSERA = :TESSERA AND BINCREMENTA = 'S'\n"
            "        INTO :CONTATE;\n"
            "    UPDATE TB_DONATORI SET IDONAZIONI_NEW = :CONTATE\n"
            "        WHERE ITESSERA = :TESSERA AND IDONAZIONI_NEW IS DISTINCT FROM :CONTATE;\n"
            "END"),
        trigger(QStringLiteral("TB_DONAZIONI_BI0"), QStringLiteral("BEFORE INSERT POSITION 1"),
                QStringLiteral("    NEW.BINCREMENTA = COALESCE((SELECT BINCREMENTA FROM TB_TIPODONAZIONI\n"
                               "        WHERE IDTIPODONAZ = NEW.IDTIPO), 'N');\n"
                               "    IF (NEW.BINCREMENTA <> 'S') THEN\n"
                               "        NEW.IICREMENTALE = 0;\n")),
        trigger(QStringLiteral("TB_DONAZIONI_AI0"), QStringLiteral("AFTER INSERT POSITION 0"),
                QStringLiteral("    IF (NEW.BINCREMENTA = 'S') THEN\n"
                               "        EXECUTE PROCEDURE SP_NUMERA_DONAZIONI(NEW.ITESSERA);\n")),
        trigger(QStringLiteral("TB_DONAZIONI_AI1"), QStringLiteral("AFTER INSERT POSITION 1"),
                QStringLiteral("    IF (NEW.BINCREMENTA = 'S') THEN\n"
                               "        EXECUTE PROCEDURE SP_CONTA_DONAZIONI(NEW.ITESSERA);\n")),
        trigger(
            QStringLiteral("TB_DONAZIONI_BU0"), QStringLiteral("BEFORE UPDATE POSITION 0"),
            QStringLiteral("    IF (NEW.IDTIPO IS DISTINCT FROM OLD.IDTIPO) THEN\n"
                           "        NEW.BINCREMENTA = COALESCE((SELECT BINCREMENTA FROM TB_TIPODONAZIONI\n"
                           "            WHERE IDTIPODONAZ = NEW.IDTIPO), 'N');\n"
                           "    IF (NEW.BINCREMENTA IS DISTINCT FROM 'S' AND OLD.BINCREMENTA = 'S') THEN\n"
                           "        NEW.IICREMENTALE = 0;\n")),
        trigger(
            QStringLiteral("TB_DONAZIONI_AU0"), QStringLiteral("AFTER UPDATE POSITION 0"),
            QStringLiteral(
                "    IF (NEW.ITESSERA IS DISTINCT FROM OLD.ITESSERA OR NEW.SDATA IS DISTINCT FROM OLD.SDATA\n"
                "        OR NEW.IDTIPO IS DISTINCT FROM OLD.IDTIPO\n"
                "        OR NEW.BINCREMENTA IS DISTINCT FROM OLD.BINCREMENTA) THEN\n"
                "    BEGIN\n"
                "        EXECUTE PROCEDURE SP_NUMERA_DONAZIONI(NEW.ITESSERA);\n"
                "        IF (OLD.ITESSERA IS DISTINCT FROM NEW.ITESSERA) THEN\n"
                "            EXECUTE PROCEDURE SP_NUMERA_DONAZIONI(OLD.ITESSERA);\n"
                "    END\n")),
        trigger(QStringLiteral("TB_DONAZIONI_AU1"), QStringLiteral("AFTER UPDATE POSITION 1"),
                QStringLiteral("    IF (NEW.ITESSERA IS DISTINCT FROM OLD.ITESSERA\n"
                               "        OR NEW.BINCREMENTA IS DISTINCT FROM OLD.BINCREMENTA) THEN\n"
                               "    BEGIN\n"
                               "        EXECUTE PROCEDURE SP_CONTA_DONAZIONI(NEW.ITESSERA);\n"
                               "        IF (OLD.ITESSERA IS DISTINCT FROM NEW.ITESSERA) THEN\n"
                               "            EXECUTE PROCEDURE SP_CONTA_DONAZIONI(OLD.ITESSERA);\n"
                               "    END\n")),
        trigger(QStringLiteral("TB_DONAZIONI_AD0"), QStringLiteral("AFTER DELETE POSITION 0"),
                QStringLiteral("    IF (OLD.BINCREMENTA = 'S') THEN\n"
                               "        EXECUTE PROCEDURE SP_NUMERA_DONAZIONI(OLD.ITESSERA);\n")),
        trigger(QStringLiteral("TB_DONAZIONI_AD1"), QStringLiteral("AFTER DELETE POSITION 1"),
                QStringLiteral("    IF (OLD.BINCREMENTA = 'S') THEN\n"
                               "        EXECUTE PROCEDURE SP_CONTA_DONAZIONI(OLD.ITESSERA);\n")),
        QStringLiteral(
            "CREATE OR ALTER TRIGGER TB_DONATORI_BIU0 FOR TB_DONATORI ACTIVE BEFORE INSERT OR UPDATE "
            "POSITION 0 AS\n"
            "BEGIN\n"
            "    NEW.IDONAZIONI_NEW = COALESCE(NEW.IDONAZIONI_NEW, 0);\n"
            "    NEW.IDONAZIONI_TOT = COALESCE(NEW.IDONAZIONI_INI, 0) + NEW.IDONAZIONI_NEW;\n"
            "END"),
        QStringLiteral(
            "CREATE OR ALTER TRIGGER TB_DONATORI_AU0 FOR TB_DONATORI ACTIVE AFTER UPDATE POSITION 0 AS\n"
            "BEGIN\n"
            "    IF (COALESCE(NEW.IDONAZIONI_INI, 0) <> COALESCE(OLD.IDONAZIONI_INI, 0)) THEN\n"
            "        EXECUTE PROCEDURE SP_NUMERA_DONAZIONI(NEW.ITESSERA);\n"
            "END"),
    };
}

} // namespace

namespace LavoriPassi {

// Runs istruzioni() on db one statement at a time, each in its own QSqlQuery. At the first failure
// it returns false, with the driver's error text in errore when errore is not null. Statements
// that already ran are not undone here.
bool ContatoriPerTransazione(QSqlDatabase db, QString* errore) {
    // An index left by an interrupted attempt is kept; everything else is
    // made again over whatever an older attempt or program left.
    QSqlQuery esiste(db);
    esiste.prepare(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'TB_DONATORI_NUM'"));
    // A failed lookup counts as no index, so CREATE INDEX is then tried and its own error is the
    // one reported.
    const bool indice = esiste.exec() && esiste.next();
    const QStringList tutte = istruzioni();
    // Starting at 1 skips only the CREATE INDEX statement, the first in the list.
    for (int k = indice ? 1 : 0; k < tutte.size(); ++k) {
        QSqlQuery q(db);
        if (!q.exec(tutte.at(k))) {
            if (errore)
                *errore = TestoErrore(q.lastError());
            return false;
        }
    }
    return true;
}

// True only when all eight named TB_DONAZIONI triggers exist and their stored source contains
// ContatoriDonazioni::kContesto. A single trigger whose body lacks it makes the count 7 and the
// answer false, and so does any failing query.
bool ContatoriPerTransazioneApplicati(QSqlDatabase db) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'TB_DONAZIONI' "
                       "AND RDB$TRIGGER_NAME IN ('TB_DONAZIONI_BI0', 'TB_DONAZIONI_AI0', "
                       "'TB_DONAZIONI_AI1', 'TB_DONAZIONI_BU0', 'TB_DONAZIONI_AU0', 'TB_DONAZIONI_AU1', "
                       "'TB_DONAZIONI_AD0', 'TB_DONAZIONI_AD1') AND RDB$TRIGGER_SOURCE CONTAINING ?"));
    q.addBindValue(ContatoriDonazioni::kContesto);
    return q.exec() && q.next() && q.value(0).toInt() == 8;
}

} // namespace LavoriPassi

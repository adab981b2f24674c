/*
 * Rebuilds every donation counter inside one transaction. First the counting triggers are
 * suspended, then each donation's BINCREMENTA is realigned with its type, and non-counting
 * donations are zeroed. Next, all card numbers are read to split donors into blocks of
 * m_perBlocco, and kBlocco runs once per block while suAvanzamento is told the progress. The work
 * is committed only after the last block; an error or a false from the callback returns before
 * conferma.
 */
#include "RicalcoloDonazioni.h"

#include "ContatoriDonazioni.h"
#include "ErroreSql.h"
#include "Transazione.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>
#include <limits>

namespace {

// A donation of a type nobody knows does not count, as the triggers say.
const QString kFlag = QStringLiteral(
    "UPDATE TB_DONAZIONI D SET BINCREMENTA = "
    "COALESCE((SELECT T.BINCREMENTA FROM TB_TIPODONAZIONI T WHERE T.IDTIPODONAZ = D.IDTIPO), 'N') "
    "WHERE D.BINCREMENTA IS DISTINCT FROM "
    "COALESCE((SELECT T.BINCREMENTA FROM TB_TIPODONAZIONI T WHERE T.IDTIPODONAZ = D.IDTIPO), 'N')");

// This relies on kFlag having already run: any donation whose flag is not 'S', including NULL,
// gets 0 as its progressive number.
const QString kNonContate =
    QStringLiteral("UPDATE TB_DONAZIONI SET IICREMENTALE = 0 "
                   "WHERE BINCREMENTA IS DISTINCT FROM 'S' AND IICREMENTALE IS DISTINCT FROM 0");

// One block of donors, in the triggers' own order, so that their next
// renumbering finds nothing to change. Only values that differ are written:
// rows already right stay free for other workstations' saves.
const QString kBlocco = QStringLiteral(
    "EXECUTE BLOCK (DA INTEGER = ?, A INTEGER = ?) RETURNS (DONAZIONI INTEGER, DONATORI INTEGER) AS\n"
    "DECLARE VARIABLE TESSERA INTEGER;\n"
    "DECLARE VARIABLE INI INTEGER;\n"
    "DECLARE VARIABLE TOT INTEGER;\n"
    "DECLARE VARIABLE N INTEGER;\n"
    "DECLARE VARIABLE ATTUALE INTEGER;\n"
    "DECLARE VARIABLE CHIAVE CHAR(8) CHARACTER SET OCTETS;\n"
    "BEGIN\n"
    "  DONAZIONI = 0;\n"
    "  DONATORI = 0;\n"
    "  FOR SELECT ITESSERA, COALESCE(IDONAZIONI_INI, 0), IDONAZIONI_TOT FROM TB_DONATORI\n"
    "      WHERE ITESSERA > :DA AND ITESSERA <= :A INTO :TESSERA, :INI, :TOT\n"
    "  DO BEGIN\n"
    "    N = INI;\n"
    "    FOR SELECT RDB$DB_KEY, IICREMENTALE FROM TB_DONAZIONI\n"
    "        WHERE ITESSERA = :TESSERA AND BINCREMENTA = 'S'\n"
    "        ORDER BY SDATA, IDTIPO, INUMDONAZIONE INTO :CHIAVE, :ATTUALE\n"
    "    DO BEGIN\n"
    "      N = N + 1;\n"
    "      IF (ATTUALE IS DISTINCT FROM N) THEN\n"
    "      BEGIN\n"
    "        UPDATE TB_DONAZIONI SET IICREMENTALE = :N WHERE RDB$DB_KEY = :CHIAVE;\n"
    "        DONAZIONI = DONAZIONI + 1;\n"
    "      END\n"
    "    END\n"
    "    IF (N IS DISTINCT FROM TOT) THEN\n"
    "    BEGIN\n"
    "      UPDATE TB_DONATORI SET IDONAZIONI_NEW = :N - :INI WHERE ITESSERA = :TESSERA;\n"
    "      DONATORI = DONATORI + 1;\n"
    "    END\n"
    "  END\n"
    "  SUSPEND;\n"
    "END");

} // namespace

// The block size is at least 1, so the modulo used in Esegui never divides by zero.
RicalcoloDonazioni::RicalcoloDonazioni(QSqlDatabase db, int donatoriPerBlocco)
    : m_db(db), m_perBlocco(qMax(1, donatoriPerBlocco)) {}

// A statement that returns a row (kBlocco, through SUSPEND) adds its two counts to esito. Any
// other statement adds its affected rows to *cambiati when that pointer is given; an unknown count
// (-1) adds 0.
bool RicalcoloDonazioni::passo(const QString& sql, const QVariantList& valori, EsitoRicalcolo& esito,
                               int* cambiati) {
    QSqlQuery q(m_db);
    q.prepare(sql);
    for (const QVariant& valore : valori)
        q.addBindValue(valore);
    if (!q.exec()) {
        esito.errore = TestoErrore(q.lastError());
        return false;
    }
    if (q.isSelect()) {
        // A block that returns no row is treated as a failure and reported with the query's last
        // error.
        if (!q.next()) {
            esito.errore = TestoErrore(q.lastError());
            return false;
        }
        esito.donazioniRinumerate += q.value(0).toInt();
        esito.donatoriCorretti += q.value(1).toInt();
    } else if (cambiati) {
        *cambiati += qMax(0, q.numRowsAffected());
    }
    return true;
}

EsitoRicalcolo RicalcoloDonazioni::Esegui() {
    EsitoRicalcolo esito;
    // Every early return below leaves before conferma(), so nothing is committed on that path.
    Transazione transazione(m_db);
    if (!transazione.attiva()) {
        esito.errore = TestoErrore(transazione.errore());
        return esito;
    }
    // The triggers are suspended before any write. kFlag has to run before kNonContate because the
    // latter reads the corrected flags. Both count their changed rows as renumbered donations.
    if (!ContatoriDonazioni::Sospendi(m_db, &esito.errore) ||
        !passo(kFlag, {}, esito, &esito.donazioniRinumerate) ||
        !passo(kNonContate, {}, esito, &esito.donazioniRinumerate))
        return esito;

    // The block limits: every m_perBlocco-th card number, the last one closing.
    QList<int> limiti;
    {
        QSqlQuery tessere(m_db);
        tessere.setForwardOnly(true);
        if (!tessere.exec(QStringLiteral("SELECT ITESSERA FROM TB_DONATORI ORDER BY ITESSERA"))) {
            esito.errore = TestoErrore(tessere.lastError());
            return esito;
        }
        // Example: 2500 donors with blocks of 1000 give limits at the 1000th card, the 2000th card
        // and the 2500th (last) card, which makes three blocks.
        int ultima = 0;
        while (tessere.next()) {
            ultima = tessere.value(0).toInt();
            if (++esito.donatori % m_perBlocco == 0)
                limiti << ultima;
        }
        // When the total is an exact multiple, the last card is already a limit and is not added
        // twice. With no donors the list stays empty, since 0 % n is 0.
        if (esito.donatori % m_perBlocco != 0)
            limiti << ultima;
    }
    // The callback first hears (0, total) before any block runs; a false here stops the rebuild
    // before the renumbering begins.
    if (suAvanzamento && !suAvanzamento(0, esito.donatori)) {
        esito.errore = QStringLiteral("Ricalcolo interrotto: nulla è stato cambiato.");
        return esito;
    }
    // The block selects ITESSERA > :DA, so starting from the smallest int lets the first block
    // include every card up to its limit, whatever its value.
    int da = std::numeric_limits<int>::min();
    int fatti = 0;
    for (int limite : limiti) {
        if (!passo(kBlocco, {da, limite}, esito, nullptr))
            return esito;
        da = limite;
        // The count shown is capped at the total. Example: 2500 donors give 1000, 2000, 2500.
        fatti = qMin(esito.donatori, fatti + m_perBlocco);
        if (suAvanzamento && !suAvanzamento(fatti, esito.donatori)) {
            esito.errore = QStringLiteral("Ricalcolo interrotto: nulla è stato cambiato.");
            return esito;
        }
    }
    if (!transazione.conferma()) {
        esito.errore = TestoErrore(transazione.errore());
        return esito;
    }
    // riuscito is set only after the commit succeeds.
    esito.riuscito = true;
    return esito;
}

#include "BloccoAggiornamento.h"
#include "StatoFirebird.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The key is taken: by a transaction still running (the other runner's),
// or by a committed row, which prova() tells apart.
bool conflitto(const ISC_STATUS* stato) {
    for (const ISC_STATUS* cursore = stato; *cursore != isc_arg_end; cursore += 2) {
        if (*cursore == isc_arg_gds && (cursore[1] == isc_lock_conflict || cursore[1] == isc_deadlock ||
                                        cursore[1] == isc_update_conflict ||
                                        cursore[1] == isc_unique_key_violation || cursore[1] == isc_no_dup))
            return true;
    }
    return false;
}

QString nomeNuovaConnessione() {
    static QAtomicInt contatore;
    return QStringLiteral("blocco-aggiornamento-%1").arg(contatore.fetchAndAddRelaxed(1));
}

} // namespace

BloccoAggiornamento::BloccoAggiornamento(QSqlDatabase db) : m_nomeConnessione(nomeNuovaConnessione()) {
    m_db = QSqlDatabase::cloneDatabase(db, m_nomeConnessione);
}

BloccoAggiornamento::~BloccoAggiornamento() {
    rilascia();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_nomeConnessione);
}

void BloccoAggiornamento::rilascia() {
    if (!m_transazione)
        return;
    ISC_STATUS_ARRAY stato;
    auto* transazione = static_cast<isc_tr_handle*>(m_transazione);
    isc_rollback_transaction(stato, transazione);
    delete transazione;
    m_transazione = nullptr;
}

BloccoAggiornamento::Esito BloccoAggiornamento::prova() {
    if (m_transazione)
        return Esito::Preso;
    if (!m_db.isOpen() && !m_db.open()) {
        m_errore = m_db.lastError().text();
        return Esito::NonDisponibile;
    }
    const QVariant maniglia = m_db.driver()->handle();
    if (!maniglia.isValid() || !maniglia.constData())
        return Esito::NonDisponibile;
    isc_db_handle database = *static_cast<const isc_db_handle*>(maniglia.constData());

    // Read committed and no wait: a key of a running transaction is refused
    // at once instead of blocking, so the caller can say it is waiting.
    static const char parametri[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                     isc_tpb_rec_version, isc_tpb_nowait};
    ISC_STATUS_ARRAY stato;
    auto* transazione = new isc_tr_handle(0);
    isc_start_transaction(stato, transazione, 1, &database, short(sizeof parametri), parametri);
    if (StatoFirebird::Fallito(stato)) {
        m_errore = StatoFirebird::Testo(stato);
        delete transazione;
        return Esito::NonDisponibile;
    }
    static const char inserisci[] = "INSERT INTO TB_SYSSQL (IDSQL, STIPOSQL, SDESCRIZIONE, BESEGUITO) "
                                    "VALUES (0, 'DB', 'Aggiornamento in corso', 'S')";
    isc_dsql_execute_immediate(stato, &database, transazione, 0, inserisci, SQL_DIALECT_V6, nullptr);
    if (!StatoFirebird::Fallito(stato)) {
        m_transazione = transazione;
        return Esito::Preso;
    }
    const bool occupato = conflitto(stato);
    m_errore = StatoFirebird::Testo(stato);
    ISC_STATUS_ARRAY statoAnnulla;
    isc_rollback_transaction(statoAnnulla, transazione);
    delete transazione;
    if (!occupato)
        return Esito::NonDisponibile;
    // A row 0 committed by someone else would hold the key for ever: no lock then.
    QSqlQuery rigaFissa(m_db);
    if (rigaFissa.exec(QStringLiteral("SELECT 1 FROM TB_SYSSQL WHERE IDSQL = 0")) && rigaFissa.next())
        return Esito::NonDisponibile;
    return Esito::Occupato;
}

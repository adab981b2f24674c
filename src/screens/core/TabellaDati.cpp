/*
 * An SQL table model that keeps edits in its cache until they are submitted, with a current row
 * and a state of browsing, editing or inserting. Screens drive it through Edit, Insert, Post,
 * Cancel and Delete, and an EventiTabella hears each step. Edits arrive through setData, which
 * moves to the row and starts editing; m_toccata records whether anything was typed, and an
 * untouched row is dropped rather than written. Rereads run under an Interno guard, so vaiA
 * refuses row moves prompted by the model's own resets. Afterwards ritrova returns to the same row
 * by primary key.
 */
#include "TabellaDati.h"

#include "ErroreSql.h"
#include "Messaggio.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>

namespace {

// Marks the span in which the model changes its own rows.
class Interno {
public:
    // Nested guards add up; vaiA refuses moves while the count is above zero, and the destructor
    // lowers the count even on early return.
    explicit Interno(int& contatore) : m_contatore(contatore) { ++m_contatore; }
    ~Interno() { --m_contatore; }
    Interno(const Interno&) = delete;
    Interno& operator=(const Interno&) = delete;

private:
    int& m_contatore;
};

// Null and an empty string count as the same empty value; other types are compared as they are.
bool vuoto(const QVariant& valore) {
    return valore.isNull() || (valore.typeId() == QMetaType::QString && valore.toString().isEmpty());
}

} // namespace

TabellaDati::TabellaDati(QSqlDatabase db, QObject* parent) : QSqlTableModel(parent, db) {
    // Manual submit keeps every change in the cache until Post calls submitAll, so Cancel can
    // revert it all.
    setEditStrategy(QSqlTableModel::OnManualSubmit);
}

// Pending edits are discarded before the table turns read-only.
void TabellaDati::impostaSolaLettura(bool solaLettura) {
    if (solaLettura)
        Cancel();
    m_solaLettura = solaLettura;
}

// The link has the form COLUMN=GENERATOR, for example ID=G_ID. An empty text is accepted and
// removes the link, which turns off key generation.
bool TabellaDati::impostaCollegamentoGeneratore(const QString& collegamento) {
    // Both names go into SQL text: accept plain identifiers only.
    static const QRegularExpression forma(QStringLiteral("^([A-Z][A-Z0-9_$]*)=([A-Z][A-Z0-9_$]*)$"));
    if (!collegamento.isEmpty() && !forma.match(collegamento).hasMatch())
        return false;
    m_collegamento = collegamento;
    return true;
}

QString TabellaDati::colonnaGeneratore() const {
    // For ID=G_ID this gives ID; with no link it gives an empty string.
    return m_collegamento.section(QLatin1Char('='), 0, 0);
}

// The cursor goes to the first row, or to -1 when nothing was read. The state returns to browsing
// whether or not select succeeded.
bool TabellaDati::Apri() {
    bool letta = false;
    {
        Interno interno(m_interno);
        letta = select();
    }
    m_toccata = false;
    m_riga = rowCount() > 0 ? 0 : -1;
    cambiaStato(Stato::Consultazione);
    emit rigaCambiata(m_riga);
    return letta;
}

// Pending edits are written first; if they are refused, the filter stays unchanged.
bool TabellaDati::impostaFiltro(const QString& filtro) {
    if (!Post())
        return false;
    setFilter(filtro);
    return Apri();
}

bool TabellaDati::Aggiorna() {
    if (!Post())
        return false;
    // The current row's record and index are kept before the reread, so ritrova can find the row
    // again by key or fall back to the same position.
    const QSqlRecord attuale = m_riga >= 0 ? record(m_riga) : QSqlRecord();
    const int riga = m_riga;
    bool letta = false;
    {
        Interno interno(m_interno);
        letta = select();
    }
    ritrova(attuale, riga);
    return letta;
}

// An unknown field or a refused save leaves the sort unchanged. A row not found after sorting
// falls back to the first row.
bool TabellaDati::ordinaPer(const QString& campo) {
    const int colonna = fieldIndex(campo);
    if (colonna < 0 || !Post())
        return false;
    const QSqlRecord attuale = m_riga >= 0 ? record(m_riga) : QSqlRecord();
    setSort(colonna, Qt::AscendingOrder);
    bool letta = false;
    {
        Interno interno(m_interno);
        letta = select();
    }
    ritrova(attuale, 0);
    return letta;
}

// Fetches every remaining row, which can be slow on large tables, so the count is the full one.
int TabellaDati::numeroRighe() {
    while (canFetchMore())
        fetchMore();
    return rowCount();
}

QVariant TabellaDati::valore(const QString& campo) const {
    return m_riga < 0 ? QVariant() : record(m_riga).value(campo);
}

bool TabellaDati::impostaValore(const QString& campo, const QVariant& valore) {
    const int colonna = fieldIndex(campo);
    // Goes through setData, so it obeys the read-only and automatic-edit rules and marks the row
    // as touched.
    return m_riga >= 0 && colonna >= 0 && setData(index(m_riga, colonna), valore);
}

// The target is clamped to the rows that exist, fetching more as needed; an empty table gives -1.
bool TabellaDati::vaiA(int riga) {
    if (m_interno > 0)
        return false;
    while (riga >= rowCount() && canFetchMore())
        fetchMore();
    riga = rowCount() == 0 ? -1 : qBound(0, riga, rowCount() - 1);
    if (riga == m_riga)
        return true;
    // Example: a new row at 3 dropped while moving to 5 shifts the rows below it up, so the target
    // becomes 4.
    if (inModifica() && !m_toccata) {
        // Nothing typed: leaving the row drops it rather than writing it.
        const bool nuova = m_stato == Stato::Inserimento;
        const int rigaNuova = m_riga;
        Cancel();
        if (nuova && riga > rigaNuova)
            --riga;
        riga = rowCount() == 0 ? -1 : qBound(0, riga, rowCount() - 1);
        if (riga == m_riga)
            return true;
    } else if (!Post()) {
        emit rigaCambiata(m_riga);
        return false;
    }
    m_riga = qMin(riga, rowCount() - 1);
    emit rigaCambiata(m_riga);
    return true;
}

// Already editing or inserting counts as success. Read-only mode, having no row, or a refusal from
// BeforeEdit keeps the table browsing.
bool TabellaDati::Edit() {
    if (m_stato != Stato::Consultazione)
        return true;
    if (m_solaLettura || m_riga < 0)
        return false;
    if (m_eventi && !m_eventi->BeforeEdit(this))
        return false;
    m_toccata = false;
    cambiaStato(Stato::Modifica);
    if (m_eventi)
        m_eventi->AfterEdit(this);
    return true;
}

bool TabellaDati::Insert() {
    if (m_solaLettura || !Post())
        return false;
    if (m_eventi && !m_eventi->BeforeInsert(this))
        return false;
    // The new row goes at the current position, or at 0 when the table is empty. The previous row
    // is remembered so Cancel can go back to it.
    const int riga = qMax(m_riga, 0);
    {
        Interno interno(m_interno);
        if (!insertRow(riga))
            return false;
    }
    m_rigaPrimaDelNuovo = m_riga;
    m_riga = riga;
    m_stato = Stato::Inserimento;
    if (m_eventi)
        m_eventi->NewRecord(this);
    // Defaults that NewRecord writes set m_toccata, and this line clears it again, so a new row
    // holding only defaults is dropped rather than saved.
    m_toccata = false;
    emit rigaCambiata(m_riga);
    emit statoCambiato(m_stato);
    if (m_eventi)
        m_eventi->AfterInsert(this);
    return true;
}

// Order: length check, BeforePost, a second length check, the generated key, then the write by the
// screen or by the model. A failure at any step leaves the row in edit.
bool TabellaDati::Post() {
    if (m_stato == Stato::Consultazione)
        return true;
    if (!m_toccata) {
        Cancel();
        return true;
    }
    // Too long a text is refused before the screen's own checks, which may
    // ask the operator to confirm.
    if (!lunghezzeValide())
        return false;
    if (m_eventi) {
        if (const std::optional<Rifiuto> rifiuto = m_eventi->BeforePost(this)) {
            if (!rifiuto->testo.isEmpty())
                errore(rifiuto->testo, rifiuto->titolo);
            return false;
        }
    }
    // BeforePost may write into the row, so the lengths are checked again.
    if (!lunghezzeValide())
        return false;
    if (m_stato == Stato::Inserimento && !assegnaChiaveGenerata())
        return false;
    const QSqlRecord salvato = record(m_riga);
    const int riga = m_riga;
    const std::optional<bool> scrittaDalloSchermo = m_eventi ? m_eventi->ScriviRiga(this) : std::nullopt;
    if (scrittaDalloSchermo && !*scrittaDalloSchermo)
        return false;
    bool scritta = false;
    {
        Interno interno(m_interno);
        // When the screen wrote the row itself, the cached edits are dropped and the table reread
        // from the database.
        scritta = scrittaDalloSchermo ? (revertAll(), select()) : submitAll();
    }
    if (!scritta) {
        errore(testoErroreScrittura(TestoErrore(lastError())));
        return false;
    }
    m_stato = Stato::Consultazione;
    m_toccata = false;
    // Returns to the saved row by its key, which may have moved after the reread or after the key
    // was generated.
    ritrova(salvato, riga);
    emit statoCambiato(m_stato);
    if (m_eventi)
        m_eventi->AfterPost(this);
    return true;
}

void TabellaDati::Cancel() {
    if (m_stato == Stato::Consultazione)
        return;
    const bool nuova = m_stato == Stato::Inserimento;
    // Browsing again before the rows change: a view that moves meanwhile
    // finds nothing to save.
    m_stato = Stato::Consultazione;
    m_toccata = false;
    {
        Interno interno(m_interno);
        revertAll();
    }
    // Cancelling an insert goes back to the row that was current before it; otherwise the same
    // index is kept, clamped.
    const int riga = nuova && m_rigaPrimaDelNuovo >= 0 ? m_rigaPrimaDelNuovo : m_riga;
    m_riga = rowCount() == 0 ? -1 : qBound(0, riga, rowCount() - 1);
    emit statoCambiato(m_stato);
    emit rigaCambiata(m_riga);
    if (m_eventi)
        m_eventi->AfterCancel(this);
}

bool TabellaDati::Delete() {
    if (m_solaLettura || m_riga < 0)
        return false;
    // Deleting a row that was never written just cancels it, and AfterDelete is not called.
    if (m_stato == Stato::Inserimento) {
        Cancel();
        return true;
    }
    // Unsaved edits on an existing row are dropped before the delete is asked for.
    Cancel();
    if (m_eventi && !m_eventi->BeforeDelete(this))
        return false;
    const int riga = m_riga;
    const std::optional<bool> cancellataDalloSchermo = m_eventi ? m_eventi->CancellaRiga(this) : std::nullopt;
    if (cancellataDalloSchermo && !*cancellataDalloSchermo)
        return false;
    QString testo;
    {
        Interno interno(m_interno);
        if (cancellataDalloSchermo) {
            if (!select())
                testo = TestoErrore(lastError());
        } else if (!removeRow(riga) || !submitAll()) {
            testo = TestoErrore(lastError());
            revertAll();
        }
    }
    if (!testo.isNull()) {
        errore(testo);
        return false;
    }
    while (riga >= rowCount() && canFetchMore())
        fetchMore();
    // The cursor stays at the same index, now on the next row; deleting the last row moves it up,
    // and deleting the only row gives -1.
    m_riga = qMin(riga, rowCount() - 1);
    emit rigaCambiata(m_riga);
    if (m_eventi)
        m_eventi->AfterDelete(this);
    return true;
}

bool TabellaDati::Locate(const QString& campo, const QVariant& valore, bool inizioTesto) {
    const int colonna = fieldIndex(campo);
    if (colonna < 0)
        return false;
    // One cell per row, not the whole record: the donor register scans tens
    // of thousands of rows while the operator types.
    const QString testo = valore.toString();
    for (int i = 0;; ++i) {
        while (i >= rowCount() && canFetchMore())
            fetchMore();
        if (i >= rowCount())
            return false;
        const QVariant v = index(i, colonna).data(Qt::EditRole);
        // Text search is a case-insensitive prefix match on the text form of the value. Otherwise
        // QVariant equality is used. Rows are fetched lazily until a match is found or the rows
        // run out.
        if (inizioTesto ? v.toString().startsWith(testo, Qt::CaseInsensitive) : v == valore)
            return vaiA(i);
    }
}

bool TabellaDati::setData(const QModelIndex& indice, const QVariant& valore, int ruolo) {
    // Roles other than edit, and invalid indexes, go straight to the base model without any edit
    // handling.
    if (ruolo != Qt::EditRole || !indice.isValid())
        return QSqlTableModel::setData(indice, valore, ruolo);
    if (m_solaLettura)
        return false;
    // A field written back unchanged (as bound fields do when left) is no edit.
    if (stessoValore(indice, valore))
        return true;
    // When automatic edit is off, typing while browsing is refused; when it is on, the first
    // change starts the edit.
    if (!inModifica() && !m_modificaAutomatica)
        return false;
    if (!vaiA(indice.row()) || !Edit())
        return false;
    if (!QSqlTableModel::setData(indice, valore, ruolo))
        return false;
    m_toccata = true;
    return true;
}

// Example: a null cell written back as "" counts as unchanged, so a bound field that is left empty
// does not start an edit.
bool TabellaDati::stessoValore(const QModelIndex& indice, const QVariant& valore) const {
    const QVariant attuale = data(indice, Qt::EditRole);
    if (vuoto(attuale) || vuoto(valore))
        return vuoto(attuale) && vuoto(valore);
    return attuale == valore;
}

Qt::ItemFlags TabellaDati::flags(const QModelIndex& indice) const {
    const Qt::ItemFlags f = QSqlTableModel::flags(indice);
    // Read-only mode removes the editable flag, so views offer no editor.
    return m_solaLettura ? f & ~Qt::ItemIsEditable : f;
}

// Rows are tested in order and fetched lazily; the first match is returned, or -1 when none
// matches.
int TabellaDati::cerca(const std::function<bool(const QSqlRecord&)>& condizione) {
    for (int i = 0;; ++i) {
        while (i >= rowCount() && canFetchMore())
            fetchMore();
        if (i >= rowCount())
            return -1;
        if (condizione(record(i)))
            return i;
    }
}

// The search uses every primary key field. With no key, or an empty record, it goes straight to
// the fallback row, clamped to the rows that exist.
void TabellaDati::ritrova(const QSqlRecord& cercato, int rigaDiRiserva) {
    const QSqlIndex chiave = primaryKey();
    int trovata = -1;
    if (!chiave.isEmpty() && !cercato.isEmpty()) {
        trovata = cerca([&](const QSqlRecord& r) {
            for (int i = 0; i < chiave.count(); ++i) {
                if (r.value(chiave.fieldName(i)) != cercato.value(chiave.fieldName(i)))
                    return false;
            }
            return true;
        });
    }
    if (trovata < 0) {
        while (rigaDiRiserva >= rowCount() && canFetchMore())
            fetchMore();
        trovata = rowCount() == 0 ? -1 : qBound(0, rigaDiRiserva, rowCount() - 1);
    }
    m_riga = trovata;
    emit rigaCambiata(m_riga);
}

bool TabellaDati::assegnaChiaveGenerata() {
    const QString colonna = colonnaGeneratore();
    // A key is drawn only when a generator column is linked and the new row's value is still null,
    // so a key typed in by the screen is kept.
    if (colonna.isEmpty() || !valore(colonna).isNull())
        return true;
    QSqlQuery q(database());
    const QString generatore = m_collegamento.section(QLatin1Char('='), 1);
    // The Firebird generator is advanced by one and its new value is read from the single-row
    // system table.
    if (!q.exec(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generatore)) || !q.next()) {
        errore(TestoErrore(q.lastError()));
        return false;
    }
    // The base setData is used so the key skips the edit handling and does not mark the row as
    // touched.
    return QSqlTableModel::setData(index(m_riga, fieldIndex(colonna)), q.value(0));
}

// A signal is emitted only when the state really changes.
void TabellaDati::cambiaStato(Stato stato) {
    if (stato == m_stato)
        return;
    m_stato = stato;
    emit statoCambiato(m_stato);
}

void TabellaDati::errore(const QString& testo, const QString& titolo) {
    Messaggio(testo, titolo.isEmpty() ? m_titolo : titolo, Pulsanti::Ok, Icona::Errore);
}

bool TabellaDati::lunghezzeValide() {
    // A text longer than its column is refused with a sentence, before the
    // engine refuses it with its own words.
    if (!m_lunghezze || m_lunghezze->tabella() != tableName())
        m_lunghezze = std::make_unique<LunghezzeColonne>(database(), tableName());
    QList<LunghezzeColonne::Campo> campi;
    // record() with no row gives the table's field names, each labelled as the screens show it.
    const QSqlRecord campiRiga = record();
    for (int i = 0; i < campiRiga.count(); ++i) {
        campi.append({campiRiga.fieldName(i), etichetta(campiRiga.fieldName(i))});
    }
    if (const auto eccesso = m_lunghezze->controlla(record(m_riga), campi)) {
        errore(eccesso->testo);
        return false;
    }
    return true;
}

QString TabellaDati::etichetta(const QString& campo) const {
    // The label comes from an explicit entry, or else from the column header, or else from the
    // field name itself.
    const QString titolo = m_etichette.value(campo, headerData(fieldIndex(campo), Qt::Horizontal).toString());
    return titolo.isEmpty() ? campo : titolo;
}

QString TabellaDati::testoErroreScrittura(const QString& testo) const {
    // The engine's words for an empty required column, said as the screens say it.
    static const QRegularExpression mancante(
        QStringLiteral("validation error for column \"?\\w+\"?\\.\"?(\\w+)\"?, value \"\\*\\*\\* null "
                       "\\*\\*\\*\""));
    const QRegularExpressionMatch trovato = mancante.match(testo);
    if (!trovato.hasMatch())
        return testo;
    // Example: a null error for column "TB_DONATORI"."SCOGNOME" becomes "Impossibile proseguire."
    // followed by the label of SCOGNOME and "mancante!". Any other text is returned unchanged.
    return QStringLiteral("Impossibile proseguire. %1 mancante!").arg(etichetta(trovato.captured(1)));
}

/*
 * Imports donors, their donations and sympathizers from old DBF folders into the database,
 * replacing the rows already there. Importa runs the chosen registers in order inside one outer
 * transaction; in prova mode it only checks the records and writes nothing. Each register reads
 * and checks every record first, then deletes the old rows, inserts the new ones and commits its
 * own transaction. Generator resets are kept in m_generatori until the outer commit, since they
 * cannot be undone. Progress goes to suAvanzamento, log lines to suRigaLog, and problems and
 * warnings to each EsitoImportazione.
 */
#include "ImportazioneDati.h"

#include "Benemerenze.h"
#include "CartellaDbf.h"
#include "ContatoriDonazioni.h"
#include "ErroreSql.h"
#include "EseguiSql.h"
#include "LunghezzeColonne.h"
#include "MappaturaLegacy.h"
#include "RegistriLegacy.h"
#include "RicalcoloDonazioni.h"
#include "Transazione.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

#include <optional>

namespace {

// This insert has 26 placeholders, bound in order. After the 16 values up to RH, five places stand
// for the sub-group 1 references, then SSOTTOGR2, SSOTTOGR3, the initial donations, the donation
// index and the state. The remaining columns are fixed literals.
const QString kInserisciDonatore = QStringLiteral(
    "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SIN, SCODFISC, SLIBR_SANITARIO, "
    "SINDIRIZZO, SCAP, SCITTA, SPROVINCIA, SSESSO, DNATO_IL, SNATO_A, STELEFONO, STELEFONO2, STELEFONO3, "
    "SPROFESSIONE, IDSGRUPPO, SRH, IDSOTTOGR1_1, IDSOTTOGR1_2, IDSOTTOGR1_3, IDSOTTOGR1_4, IDSOTTOGR1_5, "
    "SSOTTOGR2, SSOTTOGR3, SSOTTOGR4, IDONAZIONI_INI, IINDDONAZIONI, IDONAZIONI_NEW, IDONAZIONI_TOT, "
    "IDSTATO, "
    "BABILITAZIONE_SI, BABILITAZIONE_P, BABILITAZIONE_E, BVERIFICATO) "
    "VALUES (?, ?, ?, ?, ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, "
    "?, "
    "0, 0, ?, 'N', 'N', 'N', 'N')");

// The old text fields and the columns they fill, to refuse a value too long
// with a sentence before the engine does with its own.
const QList<QPair<QString, QString>> kTestiDonatore{
    {QStringLiteral("COGNOME"), QStringLiteral("SCOGNOME")},
    {QStringLiteral("NOME"), QStringLiteral("SNOME")},
    {QStringLiteral("IN"), QStringLiteral("SIN")},
    {QStringLiteral("INDIRIZZO"), QStringLiteral("SINDIRIZZO")},
    {QStringLiteral("CAP"), QStringLiteral("SCAP")},
    {QStringLiteral("CITTA"), QStringLiteral("SCITTA")},
    {QStringLiteral("PROVINCIA"), QStringLiteral("SPROVINCIA")},
    {QStringLiteral("SESSO"), QStringLiteral("SSESSO")},
    {QStringLiteral("NATO_A"), QStringLiteral("SNATO_A")},
    {QStringLiteral("TELEFONO"), QStringLiteral("STELEFONO")},
    {QStringLiteral("PROFESSIO"), QStringLiteral("SPROFESSIONE")},
    {QStringLiteral("RH"), QStringLiteral("SRH")},
};

// The order of these pairs is also the bind order of the sympathizer insert, so it must follow
// that insert's placeholders.
const QList<QPair<QString, QString>> kTestiSimpatizzante{
    {QStringLiteral("COGNOME"), QStringLiteral("SCOGNOME")},
    {QStringLiteral("NOME"), QStringLiteral("SNOME")},
    {QStringLiteral("INDIRIZZO"), QStringLiteral("SINDIRIZZO")},
    {QStringLiteral("CAP"), QStringLiteral("SCAP")},
    {QStringLiteral("CITTA"), QStringLiteral("SCITTA")},
    {QStringLiteral("PROVINCIA"), QStringLiteral("SPROVINCIA")},
    {QStringLiteral("TELEFONO"), QStringLiteral("STELEFONO")},
};

// An empty text of the old files is stored empty, never as NULL: the
// driver binds a null string as NULL.
QString testo(const QString& valore) {
    return valore.isNull() ? QStringLiteral("") : valore;
}

QVariant dataONulla(const QDate& data) {
    // An invalid date is bound as a typed null QDate, so the column gets NULL.
    return data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDate>());
}

void controllaLunghezze(const RecordLegacy& record, const QList<QPair<QString, QString>>& testi,
                        const LunghezzeColonne& lunghezze, QStringList* problemi) {
    // A maximum of 0 or less is not checked. For example, a CAP of 6 characters against a limit of
    // 5 adds "…: testo di 6 caratteri, il registro ne accetta 5.".
    for (const auto& [campo, colonna] : testi) {
        const int massimo = lunghezze.massimo(colonna);
        const qsizetype lunghezza = record.valore(campo).size();
        if (massimo > 0 && lunghezza > massimo)
            *problemi << QStringLiteral("%1: testo di %2 caratteri, il registro ne accetta %3.")
                             .arg(record.dove(campo))
                             .arg(lunghezza)
                             .arg(massimo);
    }
}

// A donor of the old files, checked and turned into the values of the insert.
struct DonatoreMappato {
    // The card number must be above zero; it becomes ITESSERA.
    int tessera = 0;
    // This holds a null int when the old code is empty, so ICODICE is stored as NULL.
    QVariant codice;
    QDate natoIl;
    int donazioniIniziali = 0;
    int indiceDonazioni = 0;
};

bool mappaDonatore(const RecordLegacy& r, DonatoreMappato* d, QStringList* problemi) {
    // Every problem of the record is gathered, not just the first. The record passes only when
    // none was added since this count.
    const qsizetype prima = problemi->size();
    const QString tessera = r.valore(QStringLiteral("TESSERA"));
    // An empty, non-numeric, zero or negative card is refused.
    if (tessera.isEmpty() || !RegistriLegacy::Intero(tessera, &d->tessera) || d->tessera <= 0)
        *problemi << QStringLiteral("%1: numero di tessera mancante o non valido «%2».")
                         .arg(r.dove(QStringLiteral("TESSERA")), tessera);
    int codice = 0;
    const QString testoCodice = r.valore(QStringLiteral("CODICE"));
    if (!RegistriLegacy::Intero(testoCodice, &codice))
        *problemi << QStringLiteral("%1: codice non numerico «%2».")
                         .arg(r.dove(QStringLiteral("CODICE")), testoCodice);
    // A non-numeric code has already added a problem above, so the value stored here only matters
    // for valid records.
    d->codice = testoCodice.isEmpty() ? QVariant(QMetaType::fromType<int>()) : QVariant(codice);
    if (!RegistriLegacy::Data(r.valore(QStringLiteral("NATO_IL")), &d->natoIl))
        *problemi << QStringLiteral("%1: data non valida «%2».")
                         .arg(r.dove(QStringLiteral("NATO_IL")), r.valore(QStringLiteral("NATO_IL")));
    for (const auto& [campo, valore] : {std::pair{QStringLiteral("DON_INI"), &d->donazioniIniziali},
                                        std::pair{QStringLiteral("IND_DONAZ"), &d->indiceDonazioni}}) {
        if (!RegistriLegacy::Intero(r.valore(campo), valore))
            *problemi << QStringLiteral("%1: numero non valido «%2».").arg(r.dove(campo), r.valore(campo));
    }
    // true means this record added no problem to the list.
    return problemi->size() == prima;
}

// Sub-group 1 values are references to the rows of each position: the old
// sign of a position becomes the row of that position with that description,
// made when the section has none yet.
class SottoGruppi1 {
public:
    // All existing rows are loaded once, keyed by position and description, so later codes reuse
    // them without a query each.
    explicit SottoGruppi1(QSqlDatabase db) : m_db(db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT ISOTTOGRUPPO1, IPOSIZIONE, SDESCRIZIONE FROM TB_SOTTOGRUPPI1"));
        while (q.next())
            m_righe.insert(chiave(q.value(1).toInt(), q.value(2).toString()), q.value(0).toInt());
    }

    /// The reference for a code such as "2-", or an error.
    bool riferimento(const QVariant& codice, QVariant* valore, QString* errore) {
        // A null code maps to a null int reference, leaving that sub-group column NULL.
        if (codice.isNull()) {
            *valore = QVariant(QMetaType::fromType<int>());
            return true;
        }
        const QString testo = codice.toString();
        // The first character is the position and the rest is the sign: "2-" gives position 2,
        // sign "-" and the key "2|-". A first character that is not a digit gives position 0.
        const int posizione = testo.left(1).toInt();
        const QString segno = testo.mid(1);
        const QString k = chiave(posizione, segno);
        // An unknown pair gets a new row numbered by the generator. RETURNING gives back its id,
        // which is cached so the next record with the same code reuses it.
        if (!m_righe.contains(k)) {
            QSqlQuery nuova(m_db);
            nuova.prepare(
                QStringLiteral("INSERT INTO TB_SOTTOGRUPPI1 (ISOTTOGRUPPO1, SDESCRIZIONE, IPOSIZIONE) "
                               "VALUES (GEN_ID(GEN_TB_SOTTOGRUPPI1_ID, 1), ?, ?) "
                               "RETURNING ISOTTOGRUPPO1"));
            nuova.addBindValue(segno);
            nuova.addBindValue(posizione);
            // A failed insert or a missing returned id stops here with the database's error text.
            if (!nuova.exec() || !nuova.next()) {
                *errore = TestoErrore(nuova.lastError());
                return false;
            }
            m_righe.insert(k, nuova.value(0).toInt());
        }
        *valore = m_righe.value(k);
        return true;
    }

private:
    static QString chiave(int posizione, const QString& segno) {
        return QString::number(posizione) + QLatin1Char('|') + segno;
    }
    QSqlDatabase m_db;
    QHash<QString, int> m_righe;
};

bool esegui(QSqlDatabase db, const QString& sql, QString* errore) {
    return EseguiConValori(db, sql, {}, errore);
}

// A failed query counts as 0 rows.
qint64 conta(QSqlDatabase db, const QString& tabella) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabella) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

} // namespace

ImportazioneDati::ImportazioneDati(QSqlDatabase db) : m_db(db) {}

void ImportazioneDati::avanza(int valore, int massimo) const {
    if (suAvanzamento)
        suAvanzamento(valore, massimo);
}

// The donors' import deletes the donations too, so its count adds both tables.
qint64 ImportazioneDati::RigheEsistenti(Registro registro) const {
    switch (registro) {
    case Registro::Donatori:
        return conta(m_db, QStringLiteral("TB_DONATORI")) + conta(m_db, QStringLiteral("TB_DONAZIONI"));
    case Registro::Donazioni:
        return conta(m_db, QStringLiteral("TB_DONAZIONI"));
    case Registro::Simpatizzanti:
        return conta(m_db, QStringLiteral("TB_SIMPATIZZANTI"));
    }
    return 0;
}

void ImportazioneDati::concludi(Transazione& transazione, const QString& generatore, const QString& tabella,
                                const QString& colonna, EsitoImportazione* esito) {
    // A failed commit leaves riuscita false and records the database error.
    if (!transazione.conferma()) {
        esito->problemi << TestoErrore(transazione.errore());
        return;
    }
    // A generator does not go back with a rollback: inside a larger unit it
    // waits for the unit's commit.
    if (m_inUnaTransazione) {
        // The outer transaction is still open, so only the name, table and column are kept.
        // Importa sets the generator after the outer commit.
        m_generatori << Generatore{generatore, tabella, colonna};
        esito->riuscita = true;
        return;
    }
    QString errore;
    if (!impostaGeneratore(generatore, tabella, colonna, &errore)) {
        esito->problemi << errore;
        return;
    }
    esito->riuscita = true;
}

// The generator proposes the numbers that follow the imported ones.
bool ImportazioneDati::impostaGeneratore(const QString& generatore, const QString& tabella,
                                         const QString& colonna, QString* errore) const {
    QSqlQuery q(m_db);
    // MAX over an empty table gives NULL, which reads as 0, so the generator goes back to 0.
    if (!q.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(colonna, tabella)) || !q.next()) {
        *errore = TestoErrore(q.lastError());
        return false;
    }
    const qint64 ultimo = q.value(0).toLongLong();
    // The result set is released before the next statement runs on the same connection.
    q.finish();
    return EseguiEConferma(m_db, QStringLiteral("SET GENERATOR %1 TO %2").arg(generatore).arg(ultimo), {},
                           errore);
}

QList<EsitoImportazione> ImportazioneDati::Importa(const QList<Registro>& registri, const QString& cartella,
                                                   const QString& cartellaDonazioni, const QString& fileLog) {
    QList<EsitoImportazione> esiti;
    // In prova no outer transaction is opened, and m_inUnaTransazione stays false.
    std::optional<Transazione> tutto;
    if (!prova)
        tutto.emplace(m_db);
    m_inUnaTransazione = !prova;
    m_generatori.clear();
    // The guard clears the flag on every return, early ones included.
    const auto fine = qScopeGuard([this] { m_inUnaTransazione = false; });
    for (Registro registro : registri) {
        switch (registro) {
        case Registro::Donatori:
            esiti << ImportaDonatori(cartella);
            break;
        case Registro::Donazioni: {
            QString errore;
            // In prova the donors are not yet written, so when donors are also chosen, the
            // donation files are looked up from the donors folder. Otherwise the empty list makes
            // ImportaDonazioni read the donors from the database, which within the same
            // transaction already includes those just imported.
            const auto donatori = prova && registri.contains(Registro::Donatori)
                                      ? DonatoriDelleCartella(cartella, &errore)
                                      : QList<DonatoreDaCercare>{};
            esiti << ImportaDonazioni(cartellaDonazioni, fileLog, donatori);
            break;
        }
        case Registro::Simpatizzanti:
            esiti << ImportaSimpatizzanti(cartella);
            break;
        }
        // A real import stops at the first register that fails, without committing the outer
        // transaction. In prova every register is checked.
        if (!esiti.last().riuscita && !prova)
            return esiti;
    }
    if (prova)
        return esiti;
    // A failed outer commit is charged to the last register's result.
    if (!tutto->conferma()) {
        esiti.last().riuscita = false;
        esiti.last().problemi << TestoErrore(tutto->errore());
        return esiti;
    }
    // A generator that cannot be set only warns, because the data are already committed.
    for (const Generatore& g : std::as_const(m_generatori)) {
        QString errore;
        if (!impostaGeneratore(g.nome, g.tabella, g.colonna, &errore))
            esiti.last().avvisi << QStringLiteral("Generatore %1 non aggiornato: %2").arg(g.nome, errore);
    }
    return esiti;
}

EsitoImportazione ImportazioneDati::ImportaDonatori(const QString& cartella) {
    EsitoImportazione esito;
    QList<RecordLegacy> donatori;
    QString errore;
    if (!RegistriLegacy::LeggiDonatori(CartellaDbf(cartella), &donatori, &errore, &esito.avvisi)) {
        esito.problemi << errore;
        return esito;
    }

    // Every record is checked before the database is touched.
    const LunghezzeColonne lunghezze(m_db, QStringLiteral("TB_DONATORI"));
    // There is one mapped slot per record, indexed like donatori, so the second pass reads the
    // values checked here.
    QList<DonatoreMappato> mappati(donatori.size());
    QHash<int, QString> tessereViste;
    for (qsizetype i = 0; i < donatori.size(); ++i) {
        const RecordLegacy& r = donatori.at(i);
        controllaLunghezze(r, kTestiDonatore, lunghezze, &esito.problemi);
        const QString gruppo = r.valore(QStringLiteral("GRUPPO"));
        if (!gruppo.isEmpty() && MappaturaLegacy::Gruppo(gruppo).isNull())
            esito.avvisi << QStringLiteral("%1: gruppo «%2» sconosciuto: il donatore resta senza gruppo.")
                                .arg(r.dove(QStringLiteral("GRUPPO")), gruppo);
        // A record with invalid values skips the duplicate check: its card number is not reliable.
        if (!mappaDonatore(r, &mappati[i], &esito.problemi))
            continue;
        const QString dove = r.origini.value(QStringLiteral("TESSERA"));
        // The second holder of a card number is refused, and the message names where the first one
        // was read.
        if (tessereViste.contains(mappati.at(i).tessera))
            esito.problemi << QStringLiteral("%1: la tessera %2 è già del donatore di %3.")
                                  .arg(dove)
                                  .arg(mappati.at(i).tessera)
                                  .arg(tessereViste.value(mappati.at(i).tessera));
        else
            tessereViste.insert(mappati.at(i).tessera, dove);
    }
    // The count is the records read, reported in prova as well.
    esito.importati = int(donatori.size());
    // When checking only, or when any record failed, nothing is written and success means no
    // problems.
    if (prova || !esito.problemi.isEmpty()) {
        esito.riuscita = esito.problemi.isEmpty();
        return esito;
    }

    Transazione transazione(m_db);
    // Every donation goes, so there is nothing left for the counting triggers
    // to renumber, donation by donation.
    if (!ContatoriDonazioni::Sospendi(m_db, &errore)) {
        esito.problemi << errore;
        return esito;
    }
    // The donors' own rows go with them, so no new donor inherits a number's
    // old awards, deliveries or intervals.
    for (const QString& sql :
         {QStringLiteral("DELETE FROM TB_ABILITAZIONI"), QStringLiteral("DELETE FROM TB_BENEMERENZE"),
          QStringLiteral("DELETE FROM TB_CONSEGNATI"),
          QStringLiteral("DELETE FROM TB_INTERVALLI WHERE ITESSERA <> 0"),
          QStringLiteral("DELETE FROM TB_DONATORI"), QStringLiteral("DELETE FROM TB_DONAZIONI"),
          QStringLiteral("DELETE FROM TB_RECUP_TESS")}) {
        if (!esegui(m_db, sql, &errore)) {
            esito.problemi << errore;
            return esito;
        }
    }
    // Built after the deletes, it caches the sub-group rows that remain in TB_SOTTOGRUPPI1.
    SottoGruppi1 sottoGruppi1(m_db);
    QSqlQuery inserisci(m_db);
    inserisci.prepare(kInserisciDonatore);
    for (qsizetype i = 0; i < donatori.size(); ++i) {
        const RecordLegacy& r = donatori.at(i);
        const DonatoreMappato& d = mappati.at(i);
        // Each old field is read as a non-null text, an empty one as "".
        const auto v = [&r](const char* campo) { return testo(r.valore(QLatin1String(campo))); };
        QVariantList valori{d.tessera,
                            d.codice,
                            v("COGNOME"),
                            v("NOME"),
                            v("IN"),
                            v("INDIRIZZO"),
                            v("CAP"),
                            v("CITTA"),
                            v("PROVINCIA"),
                            v("SESSO"),
                            dataONulla(d.natoIl),
                            v("NATO_A"),
                            v("TELEFONO"),
                            v("PROFESSIO"),
                            MappaturaLegacy::Gruppo(v("GRUPPO")),
                            v("RH")};
        // Each code becomes a row reference, in order, filling the five sub-group 1 placeholders.
        for (const QVariant& codice : MappaturaLegacy::SottoGruppo1(v("SOTTOGR1"))) {
            QVariant riferimento;
            // A reference that cannot be made stops the whole import, naming the record's
            // sub-group field.
            if (!sottoGruppi1.riferimento(codice, &riferimento, &errore)) {
                esito.problemi << QStringLiteral("%1: %2").arg(r.dove(QStringLiteral("SOTTOGR1")), errore);
                return esito;
            }
            valori << riferimento;
        }
        valori << MappaturaLegacy::SottoGruppo2(v("SOTTOGR2")) << MappaturaLegacy::SottoGruppo3(v("SOTTOGR3"))
               << d.donazioniIniziali << d.indiceDonazioni
               << MappaturaLegacy::Stato(d.indiceDonazioni, v("STATO"));
        // Each row binds its 26 values anew in placeholder order.
        for (const QVariant& valore : valori)
            inserisci.addBindValue(valore);
        // The first failed insert stops the import; the message names where the record's card was
        // read.
        if (!inserisci.exec()) {
            esito.problemi << QStringLiteral("%1: %2").arg(r.origini.value(QStringLiteral("TESSERA")),
                                                           TestoErrore(inserisci.lastError()));
            return esito;
        }
        // Progress counts records inserted out of records read.
        avanza(int(i + 1), int(donatori.size()));
    }

    // One enablement row per counting type: "D" enabled, as for a donor
    // made on the donor screen; awards for every milestone.
    QList<IstruzioneSql> finali{
        {QStringLiteral(
             "INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) "
             "SELECT D.ITESSERA, T.IDTIPODONAZ, CASE WHEN T.IDTIPODONAZ = 'D' THEN 'S' ELSE 'N' END "
             "FROM TB_DONATORI D CROSS JOIN TB_TIPODONAZIONI T WHERE T.BINCREMENTA = 'S'"),
         {}}};
    // Award rows for every donor come after the enablement rows.
    finali << Benemerenze::IstruzioniPerTutti(0);
    for (const IstruzioneSql& istruzione : finali) {
        if (!EseguiConValori(m_db, istruzione.sql, istruzione.valori, &errore)) {
            esito.problemi << errore;
            return esito;
        }
    }
    // The next donor number proposed follows the highest imported card.
    concludi(transazione, QStringLiteral("GEN_TB_DONATORI_ID"), QStringLiteral("TB_DONATORI"),
             QStringLiteral("ITESSERA"), &esito);
    return esito;
}

QList<ImportazioneDati::DonatoreDaCercare> ImportazioneDati::donatoriDelDatabase(QString* errore) const {
    QList<DonatoreDaCercare> donatori;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Rows are sorted by code and then by card, so donation files are opened in that order.
    if (!q.exec(QStringLiteral("SELECT ICODICE, ITESSERA FROM TB_DONATORI ORDER BY ICODICE, ITESSERA"))) {
        *errore = TestoErrore(q.lastError());
        return donatori;
    }
    while (q.next())
        donatori << DonatoreDaCercare{q.value(0).isNull() ? QString() : q.value(0).toString().trimmed(),
                                      q.value(1).toInt()};
    return donatori;
}

QList<ImportazioneDati::DonatoreDaCercare> ImportazioneDati::DonatoriDelleCartella(const QString& cartella,
                                                                                   QString* errore) {
    QList<DonatoreDaCercare> donatori;
    QList<RecordLegacy> record;
    // A folder that cannot be read gives an empty list with errore set. Importa does not look at
    // that error, so ImportaDonazioni then falls back to the database.
    if (!RegistriLegacy::LeggiDonatori(CartellaDbf(cartella), &record, errore))
        return donatori;
    for (const RecordLegacy& r : record) {
        int tessera = 0;
        // A card that is not a number stays 0.
        RegistriLegacy::Intero(r.valore(QStringLiteral("TESSERA")), &tessera);
        donatori << DonatoreDaCercare{RegistriLegacy::Codice(r.valore(QStringLiteral("CODICE"))), tessera};
    }
    return donatori;
}

EsitoImportazione ImportazioneDati::ImportaDonazioni(const QString& cartellaDonazioni, const QString& fileLog,
                                                     const QList<DonatoreDaCercare>& elenco) {
    EsitoImportazione esito;
    const CartellaDbf cartella(cartellaDonazioni);
    if (!cartella.esiste()) {
        esito.problemi << kDonazioniNonTrovate;
        return esito;
    }
    QString errore;
    // An explicit list wins; an empty one means the donors come from the database.
    const QList<DonatoreDaCercare> donatori = elenco.isEmpty() ? donatoriDelDatabase(&errore) : elenco;
    if (!errore.isEmpty()) {
        esito.problemi << errore;
        return esito;
    }
    // The highest numeric code is the progress maximum: codes "7", "12" and "30" give 30. Progress
    // below advances by each donor's code.
    int massimo = 0;
    for (const DonatoreDaCercare& donatore : donatori)
        massimo = qMax(massimo, donatore.first.toInt());

    QFile log(fileLog);
    QTextStream scrittura(&log);
    // No log file is written in prova or when no path is given; suRigaLog still gets every line.
    const bool conLog = !prova && !fileLog.isEmpty();
    if (conLog) {
        // An old log is removed first, so the file holds only this run.
        QFile::remove(fileLog);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Text)) {
            esito.problemi
                << QStringLiteral("Impossibile scrivere il registro %1: %2").arg(fileLog, log.errorString());
            return esito;
        }
    }
    const auto registra = [&](const QString& riga) {
        if (conLog)
            scrittura << riga << '\n';
        if (suRigaLog)
            suRigaLog(riga);
    };

    // The counting triggers stand aside while the rows go in; one recount at
    // the end, in the same transaction, numbers and totals them all.
    Transazione transazione(m_db);
    // Both the counting suspension and the delete are skipped in prova; a failure of either stops
    // before any insert.
    if (!prova && (!ContatoriDonazioni::Sospendi(m_db, &errore) ||
                   !esegui(m_db, QStringLiteral("DELETE FROM TB_DONAZIONI"), &errore))) {
        esito.problemi << errore;
        return esito;
    }
    QSqlQuery inserisci(m_db);
    inserisci.prepare(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (?, ?, ?)"));
    // A length of 0 or less means the type's length is not checked.
    const int lunghezzaTipo =
        LunghezzeColonne(m_db, QStringLiteral("TB_DONAZIONI")).massimo(QStringLiteral("IDTIPO"));
    for (const DonatoreDaCercare& donatore : donatori) {
        const QString codice = donatore.first;
        // A donor with no code, or with no file for it, is passed over silently, but progress
        // still advances.
        if (!codice.isEmpty() && !cartella.file(codice).isEmpty()) {
            const QString nomeFile = codice + QStringLiteral(".DBF");
            registra(QStringLiteral("Apertura file ") + nomeFile);
            QList<RecordLegacy> donazioni;
            // A file that cannot be read does not fail the import: it is listed in fileSaltati and
            // that card keeps no donations.
            if (!RegistriLegacy::LeggiFile(cartella, codice, RegistriLegacy::kCampiDonazioni, &donazioni,
                                           &errore, &esito.avvisi)) {
                registra(QStringLiteral("Fallita apertura file ") + nomeFile);
                registra(QStringLiteral("    ") + errore);
                esito.fileSaltati << nomeFile;
                esito.avvisi << QStringLiteral("%1 saltato, la tessera %2 resta senza le sue donazioni: %3")
                                    .arg(nomeFile)
                                    .arg(donatore.second)
                                    .arg(errore);
            } else {
                for (const RecordLegacy& r : donazioni) {
                    const qsizetype problemiPrima = esito.problemi.size();
                    QDate data;
                    const QString testoData = r.valore(QStringLiteral("DONAZIONE"));
                    const QString tipo = r.valore(QStringLiteral("TIPO"));
                    // A missing or unreadable date is refused before the type is checked.
                    if (!RegistriLegacy::Data(testoData, &data) || !data.isValid()) {
                        esito.problemi << QStringLiteral("%1: data di donazione mancante o non valida «%2».")
                                              .arg(r.dove(QStringLiteral("DONAZIONE")), testoData);
                    } else if (lunghezzaTipo > 0 && tipo.size() > lunghezzaTipo) {
                        esito.problemi << QStringLiteral("%1: tipo di donazione non valido «%2».")
                                              .arg(r.dove(QStringLiteral("TIPO")), tipo);
                    } else if (!prova) {
                        inserisci.addBindValue(donatore.second);
                        inserisci.addBindValue(data);
                        inserisci.addBindValue(testo(tipo));
                        if (!inserisci.exec())
                            esito.problemi
                                << QStringLiteral("%1: %2").arg(r.origini.value(QStringLiteral("DONAZIONE")),
                                                                TestoErrore(inserisci.lastError()));
                    }
                    // Only rows without a new problem are counted. In a real import the first bad
                    // row ends the file's loop; in prova the rest are still checked.
                    if (esito.problemi.size() == problemiPrima)
                        ++esito.importati;
                    else if (!prova)
                        break;
                }
                // Any problem ends a real import here, before moving to the next donor.
                if (!esito.problemi.isEmpty() && !prova) {
                    registra(QStringLiteral("IMPORTAZIONE ANNULLATA: ") + esito.problemi.first());
                    return esito;
                }
                registra(QStringLiteral("TESSERA %1: DONAZIONI IMPORTATE CON SUCCESSO").arg(donatore.second));
            }
        }
        // Progress moves by the donor's code, not by position, since the rows are ordered by code.
        avanza(codice.toInt(), massimo);
    }
    if (prova) {
        esito.riuscita = esito.problemi.isEmpty();
        return esito;
    }
    // One recount, numbering and totalling all the rows inserted while the counters were
    // suspended.
    const EsitoRicalcolo ricalcolo = RicalcoloDonazioni(m_db).Esegui();
    if (!ricalcolo.riuscito) {
        esito.problemi << ricalcolo.errore;
        registra(QStringLiteral("IMPORTAZIONE ANNULLATA: ") + ricalcolo.errore);
        return esito;
    }
    // This register's transaction is committed directly; no generator is reset for donations.
    if (!transazione.conferma()) {
        esito.problemi << TestoErrore(transazione.errore());
        registra(QStringLiteral("IMPORTAZIONE ANNULLATA: ") + esito.problemi.first());
        return esito;
    }
    esito.riuscita = true;
    return esito;
}

EsitoImportazione ImportazioneDati::ImportaSimpatizzanti(const QString& cartella) {
    EsitoImportazione esito;
    QList<RecordLegacy> simpatizzanti;
    QString errore;
    if (!RegistriLegacy::LeggiSimpatizzanti(CartellaDbf(cartella), &simpatizzanti, &errore, &esito.avvisi)) {
        esito.problemi << errore;
        return esito;
    }
    const LunghezzeColonne lunghezze(m_db, QStringLiteral("TB_SIMPATIZZANTI"));
    // Every record is checked before anything is deleted.
    for (const RecordLegacy& r : simpatizzanti)
        controllaLunghezze(r, kTestiSimpatizzante, lunghezze, &esito.problemi);
    esito.importati = int(simpatizzanti.size());
    if (prova || !esito.problemi.isEmpty()) {
        esito.riuscita = esito.problemi.isEmpty();
        return esito;
    }

    Transazione transazione(m_db);
    if (!esegui(m_db, QStringLiteral("DELETE FROM TB_SIMPATIZZANTI"), &errore)) {
        esito.problemi << errore;
        return esito;
    }
    QSqlQuery inserisci(m_db);
    inserisci.prepare(
        QStringLiteral("INSERT INTO TB_SIMPATIZZANTI (ICODICE, SCOGNOME, SNOME, SCODFISC, SPARTIVA, "
                       "SINDIRIZZO, SCAP, SCITTA, SPROVINCIA, STELEFONO, STELEFONO2, STELEFONO3) "
                       "VALUES (?, ?, ?, '', '', ?, ?, ?, ?, ?, '', '')"));
    for (qsizetype i = 0; i < simpatizzanti.size(); ++i) {
        const RecordLegacy& r = simpatizzanti.at(i);
        // ICODICE is the record's position, starting at 0.
        inserisci.addBindValue(int(i));
        // The texts are bound in kTestiSimpatizzante order, which matches the insert's
        // placeholders.
        for (const auto& [campo, colonna] : kTestiSimpatizzante)
            inserisci.addBindValue(testo(r.valore(campo)));
        // The first failed insert stops the import; the message names where the record's surname
        // was read.
        if (!inserisci.exec()) {
            esito.problemi << QStringLiteral("%1: %2").arg(r.origini.value(QStringLiteral("COGNOME")),
                                                           TestoErrore(inserisci.lastError()));
            return esito;
        }
        avanza(int(i + 1), int(simpatizzanti.size()));
    }
    // The next code proposed follows the highest position used, which is the record count minus
    // one.
    concludi(transazione, QStringLiteral("GEN_TB_SIMPATIZZANTI_ID"), QStringLiteral("TB_SIMPATIZZANTI"),
             QStringLiteral("ICODICE"), &esito);
    return esito;
}

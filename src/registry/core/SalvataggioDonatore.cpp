/*
 * Saves a donor edited on the screen, either as a new one or as a change, possibly under a new
 * card number. Salva first runs the checks that happen before any write: the fields, the codice
 * fiscale (with warnings that need accepting and a normalised code that triggers a re-run), and
 * card duplicates. It then runs scrivi inside one transaction. scrivi clears a new number, writes
 * the row, then handles enablements, the move of child rows, awards, deliveries, the state entry
 * and the export journal. If soloCambiate finds a column also changed elsewhere, it fills
 * m_attuali and m_uniti so Salva can return both row versions. After the commit, the card number
 * generator is realigned.
 */
#include "SalvataggioDonatore.h"

#include "Benemerenze.h"
#include "ControlloCodiceFiscale.h"
#include "ErroreSql.h"
#include "StatoDonatore.h"
#include "TessereDonatori.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Kept by the database (totals, donor number) or by the state selector
// (the state date of an edit): a save never writes them back.
const QStringList kSoloDatabase = {QStringLiteral("INUMDONATORE"), QStringLiteral("IDONAZIONI_NEW"),
                                   QStringLiteral("IDONAZIONI_TOT")};

// Every table that holds rows under a donor's card number besides the donor
// himself; personalised intervals only, the general ones carry 0.
const QStringList kRigheDelDonatore = {QStringLiteral("TB_ABILITAZIONI"), QStringLiteral("TB_DONAZIONI"),
                                       QStringLiteral("TB_BENEMERENZE"), QStringLiteral("TB_CONSEGNATI"),
                                       QStringLiteral("TB_INTERVALLI")};

// Two values of a column are the same when both are empty (null or blank)
// or equal; the screen and the engine may give one as text, the other typed.
bool stessoValore(const QVariant& a, const QVariant& b) {
    // Blank text counts as empty just like NULL.
    const auto vuoto = [](const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); };
    // Examples: NULL and "  " are equal; NULL and "A" are not.
    if (vuoto(a) || vuoto(b))
        return vuoto(a) == vuoto(b);
    if (a.metaType() == b.metaType())
        return a == b;
    // Values of different types are compared as text. For example, the int 5 and the text "5" are
    // equal.
    return a.toString() == b.toString();
}

} // namespace

SalvataggioDonatore::SalvataggioDonatore(QSqlDatabase db, const ContestoGiornale& contesto,
                                         const QString& operatore, bool recupero)
    : m_db(db), m_contesto(contesto), m_operatore(operatore), m_recupero(recupero) {}

QDate SalvataggioDonatore::oggi() const {
    // A valid oggi in the context takes the place of the system date wherever this class dates
    // something.
    return m_contesto.oggi.isValid() ? m_contesto.oggi : QDate::currentDate();
}

EsitoSalvataggio SalvataggioDonatore::Salva(const RichiestaSalvataggio& richiesta) {
    EsitoSalvataggio esito;
    // A missing ITESSERA reads as 0.
    esito.tessera = richiesta.valori.value(QStringLiteral("ITESSERA")).toInt();
    // The assignment inside the condition keeps the refusal in esito and returns it at once.
    if ((esito.rifiuto = ControlliDonatore::ControllaSalvataggio(richiesta.valori, richiesta.archivio)))
        return esito;
    const EsitoControlloCf cf = ControlloCodiceFiscale::Donatore(
        m_db, richiesta.valori,
        richiesta.inserimento ? QVariant() : richiesta.originali.value(QStringLiteral("SCODFISC")),
        esito.tessera);
    if (!cf.rifiuto.isEmpty()) {
        esito.rifiuto =
            RifiutoDonatore{cf.rifiuto, QStringLiteral("Codice fiscale"), CampoDonatore::CodiceFiscale};
        return esito;
    }
    // Warnings stop the save with nothing written until the caller sends the request again with
    // avvisiAccettati set.
    if (!cf.avvisi.isEmpty() && !richiesta.avvisiAccettati) {
        esito.avvisi = cf.avvisi;
        return esito;
    }
    // When the check gives back a code that differs from the one typed, the whole save is redone
    // with that code in SCODFISC, so every check also runs on the value that will actually be
    // stored.
    if (!cf.codice.isEmpty() && cf.codice != richiesta.valori.value(QStringLiteral("SCODFISC")).toString()) {
        RichiestaSalvataggio normalizzata = richiesta;
        normalizzata.valori.insert(QStringLiteral("SCODFISC"), cf.codice);
        return Salva(normalizzata);
    }

    TessereDonatori tessere(m_db);
    // An edit that changes the number onto a card already in use is refused as a duplicate. An
    // insert onto a used card gets a conflict carrying a proposed free number instead.
    const bool rinumerato = !richiesta.inserimento && esito.tessera != richiesta.tesseraIniziale;
    if (rinumerato && tessere.Esiste(esito.tessera)) {
        esito.rifiuto = ControlliDonatore::TesseraDuplicata();
        return esito;
    }
    if (richiesta.inserimento && tessere.Esiste(esito.tessera))
        return conflitto(esito.tessera);

    QString errore;
    {
        Transazione transazione(m_db);
        if (!transazione.attiva()) {
            esito.rifiuto = RifiutoDonatore{QStringLiteral("Salvataggio non riuscito: ") +
                                                TestoErroreDonatore(transazione.errore()),
                                            QStringLiteral("Donatori")};
            return esito;
        }
        // conferma runs only if scrivi succeeded. An error text from scrivi takes priority over
        // the transaction's own error.
        if (scrivi(richiesta, &errore) && transazione.conferma()) {
            esito.salvato = true;
        } else if (errore.isEmpty()) {
            errore = TestoErroreDonatore(transazione.errore());
        }
    }
    // m_attuali is filled only by soloCambiate when it finds a contested column. The caller then
    // receives both the stored row and the merged one.
    if (!esito.salvato && !m_attuali.isEmpty()) {
        esito.valoriAttuali = m_attuali;
        esito.valoriUniti = m_uniti;
        esito.rifiuto = RifiutoDonatore{errore, QStringLiteral("Donatori")};
        return esito;
    }
    if (!esito.salvato) {
        // Another workstation saved a donor under the same number meanwhile.
        if (richiesta.inserimento && tessere.Esiste(esito.tessera))
            return conflitto(esito.tessera);
        esito.rifiuto =
            RifiutoDonatore{QStringLiteral("Salvataggio del donatore non riuscito: nulla è stato scritto."),
                            QStringLiteral("Donatori")};
        esito.rifiuto->testo += QLatin1Char('\n') + errore;
        return esito;
    }
    // The donor is saved: a generator left behind only makes the next
    // proposal skip numbers, which the log tells.
    if (!tessere.RipristinaNTessera(&errore))
        RegistraNelLog(QStringLiteral("Numeratore delle tessere non riallineato: ") + errore);
    return esito;
}

EsitoSalvataggio SalvataggioDonatore::conflitto(int tessera) {
    EsitoSalvataggio esito;
    esito.tessera = tessera;
    // The proposal takes m_recupero into account, and the request is rejected on the Tessera field
    // so the operator can confirm it by saving again.
    esito.tesseraProposta = TessereDonatori(m_db).Proponi(m_recupero).tessera;
    esito.rifiuto =
        RifiutoDonatore{QStringLiteral("Il n° Tessera %1 è stato appena assegnato ad un altro donatore "
                                       "(forse da un'altra postazione). Proposto il n° Tessera %2: "
                                       "salvare di nuovo per confermarlo.")
                            .arg(tessera)
                            .arg(esito.tesseraProposta),
                        QStringLiteral("Tessera Duplicata"), CampoDonatore::Tessera};
    return esito;
}

bool SalvataggioDonatore::scrivi(const RichiestaSalvataggio& richiesta, QString* errore) {
    const int tessera = richiesta.valori.value(QStringLiteral("ITESSERA")).toInt();
    // invariato means an edit that keeps its card number. Inserts and renumberings first clear the
    // target number of any leftover rows, so those rows don't attach to this donor.
    const bool invariato = !richiesta.inserimento && tessera == richiesta.tesseraIniziale;
    if (!invariato && !liberaNumero(tessera, errore))
        return false;
    if (!scriviRiga(richiesta, errore))
        return false;
    // A new donor first gets the default enablements, which abilita then overrides with the
    // requested ones.
    if (richiesta.inserimento && !abilita(tessera, richiesta, errore))
        return false;
    // Child rows move only after the donor row already carries the new number. The old number then
    // goes into TB_RECUP_TESS.
    if (!richiesta.inserimento && !invariato && !rinumera(richiesta.tesseraIniziale, tessera, errore))
        return false;
    // On an edit, enablements are written only when the request lists some.
    if (!richiesta.inserimento && !richiesta.abilitazioni.isEmpty() && !abilita(tessera, richiesta, errore))
        return false;
    if (!benemerenze(tessera, richiesta.benemerenze, errore) || !consegne(tessera, errore))
        return false;

    GiornaleEsportazioni giornale(m_db, m_contesto);
    const QString stato = richiesta.valori.value(QStringLiteral("IDSTATO")).toString().trimmed();
    // The entry can only follow the donor's row, and goes only if he is saved.
    const bool statoNuovo = richiesta.inserimento || richiesta.statoScelto;
    if (statoNuovo && StatoDonatore::LasciaVoce(stato) &&
        !StatoDonatore::ScriviVoceOdierna(m_db, giornale, tessera, stato, oggi(), errore))
        return false;
    // On an edit, DSTATODATA is set to oggi only here, because scriviRiga strips it from the
    // values.
    if (!richiesta.inserimento && richiesta.statoScelto &&
        !esegui(QStringLiteral("UPDATE TB_DONATORI SET DSTATODATA = ? WHERE ITESSERA = ?"), {oggi(), tessera},
                errore))
        return false;
    // INUMDONATORE is maintained by the database, so it is read back after the write to identify
    // the export row.
    if (richiesta.donatoreCambiato) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT INUMDONATORE FROM TB_DONATORI WHERE ITESSERA = ?"));
        q.addBindValue(tessera);
        if (!q.exec() || !q.next()) {
            *errore = TestoErroreDonatore(q.lastError());
            return false;
        }
        giornale.RegistraEsportazione(TipoRiga::Donatore, q.value(0).toInt(),
                                      richiesta.inserimento ? Operazione::Inserimento : Operazione::Modifica);
    }
    return true;
}

// The columns the operator changed since the edit began, checked against the
// row as it is now, read and locked inside the save's transaction.
bool SalvataggioDonatore::soloCambiate(const RichiestaSalvataggio& richiesta, QStringList* colonne,
                                       QVariantList* parametri, QString* errore) {
    QSqlQuery q(m_db);
    // WITH LOCK holds the row until the transaction ends, so no other workstation can change it
    // between this check and the UPDATE.
    q.prepare(QStringLiteral("SELECT * FROM TB_DONATORI WHERE ITESSERA = ? WITH LOCK"));
    q.addBindValue(richiesta.tesseraIniziale);
    if (!q.exec()) {
        *errore = TestoErroreDonatore(q.lastError());
        return false;
    }
    if (!q.next()) {
        *errore = QStringLiteral("Il donatore n° Tessera %1 non è più nel registro.")
                      .arg(richiesta.tesseraIniziale);
        return false;
    }
    QVariantMap attuali;
    const QSqlRecord riga = q.record();
    for (int i = 0; i < riga.count(); ++i)
        attuali.insert(riga.fieldName(i), riga.value(i));
    QStringList contese;
    // Columns are skipped when they are not in the table, are kept by the database, are
    // DSTATODATA, or are unchanged from originali.
    for (auto it = richiesta.valori.cbegin(); it != richiesta.valori.cend(); ++it) {
        const QString& colonna = it.key();
        if (!attuali.contains(colonna) || kSoloDatabase.contains(colonna) ||
            colonna == QLatin1String("DSTATODATA") ||
            stessoValore(it.value(), richiesta.originali.value(colonna)))
            continue;
        const QVariant& ora = attuali.value(colonna);
        // A column is contested when the stored value matches neither the one the edit started
        // from nor the new one. For example, originali X, requested Y and stored Z is contested;
        // stored Y is not.
        if (!stessoValore(ora, richiesta.originali.value(colonna)) && !stessoValore(ora, it.value()))
            contese << colonna;
        *colonne << colonna;
        *parametri << it.value();
    }
    if (contese.isEmpty())
        return true;
    m_attuali = attuali;
    // m_uniti is the current row with the operator's changes laid over it, so it can be offered as
    // the merged version.
    m_uniti = attuali;
    for (qsizetype i = 0; i < colonne->size(); ++i)
        m_uniti.insert(colonne->at(i), parametri->at(i));
    *errore = QStringLiteral("Il donatore è stato modificato da un'altra postazione: riprovare\n"
                             "(cambiati anche là: %1)")
                  .arg(contese.join(QStringLiteral(", ")));
    return false;
}

// Whatever is still stored under a number new to the register goes:
// donations each with their journal row, written before they disappear.
bool SalvataggioDonatore::liberaNumero(int tessera, QString* errore) {
    // Reads the donation numbers before deleting them, so each donation can get a cancellation row
    // in the export journal.
    QSqlQuery q(m_db);
    q.prepare(
        QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI WHERE ITESSERA = ? ORDER BY INUMDONAZIONE"));
    q.addBindValue(tessera);
    if (!q.exec()) {
        *errore = TestoErroreDonatore(q.lastError());
        return false;
    }
    QList<int> donazioni;
    while (q.next())
        donazioni << q.value(0).toInt();
    GiornaleEsportazioni giornale(m_db, m_contesto);
    for (int donazione : donazioni)
        giornale.RegistraEsportazione(TipoRiga::Donazione, donazione, Operazione::Cancellazione);
    // TB_RECUP_TESS is cleared too, so a number now in use is no longer listed there the way
    // rinumera lists freed numbers.
    for (const QString& tabella : kRigheDelDonatore + QStringList{QStringLiteral("TB_RECUP_TESS")}) {
        if (!esegui(QStringLiteral("DELETE FROM %1 WHERE ITESSERA = ?").arg(tabella), {tessera}, errore))
            return false;
    }
    return true;
}

bool SalvataggioDonatore::scriviRiga(const RichiestaSalvataggio& richiesta, QString* errore) {
    QVariantMap valori = richiesta.valori;
    if (richiesta.inserimento) {
        // A new donor with no state gets "P" in the pensioner archive and "C" everywhere else.
        if (valori.value(QStringLiteral("IDSTATO")).toString().trimmed().isEmpty())
            valori.insert(QStringLiteral("IDSTATO"), richiesta.archivio == Archivio::Pensionati
                                                         ? QStringLiteral("P")
                                                         : QStringLiteral("C"));
        if (!valori.contains(QStringLiteral("IDGRUPPOSEZIONE")))
            valori.insert(QStringLiteral("IDGRUPPOSEZIONE"), m_contesto.idGruppo);
        // A new donor always starts with BERRESPORT set to "N".
        valori.insert(QStringLiteral("BERRESPORT"), QStringLiteral("N"));
    } else {
        // On an edit, DSTATODATA is never copied from the screen; scrivi writes it only when the
        // state was picked.
        valori.remove(QStringLiteral("DSTATODATA"));
    }
    const QSqlRecord tabella = m_db.record(QStringLiteral("TB_DONATORI"));
    QStringList colonne;
    QVariantList parametri;
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        // Only real TB_DONATORI columns are written, and never the ones the database keeps.
        if (tabella.indexOf(it.key()) < 0 || kSoloDatabase.contains(it.key()))
            continue;
        colonne << it.key();
        parametri << it.value();
    }
    if (richiesta.inserimento) {
        // One "?" per column; for example, three columns give "?, ?, ?".
        const QString segnaposti =
            QStringList(colonne.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        return esegui(QStringLiteral("INSERT INTO TB_DONATORI (%1) VALUES (%2)")
                          .arg(colonne.join(QStringLiteral(", ")), segnaposti),
                      parametri, errore);
    }
    // When the originals are known, only the changed columns are written. Without them, every
    // column in the request is written.
    if (!richiesta.originali.isEmpty()) {
        colonne.clear();
        parametri.clear();
        if (!soloCambiate(richiesta, &colonne, &parametri, errore))
            return false;
        // Nothing changed in the row itself (the grids may have): it stays as it is.
        if (colonne.isEmpty())
            return true;
    }
    // The old number binds the WHERE clause, so a new ITESSERA in SET renumbers the row. For
    // example, {A, B} gives "SET A = ?, B = ? WHERE ITESSERA = ?".
    parametri << richiesta.tesseraIniziale;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE TB_DONATORI SET %1 = ? WHERE ITESSERA = ?")
                  .arg(colonne.join(QStringLiteral(" = ?, "))));
    for (const QVariant& valore : parametri)
        q.addBindValue(valore);
    if (!q.exec()) {
        *errore = TestoErroreDonatore(q.lastError());
        return false;
    }
    // Zero rows updated means the donor was deleted in the meantime.
    if (q.numRowsAffected() > 0)
        return true;
    *errore =
        QStringLiteral("Il donatore n° Tessera %1 non è più nel registro.").arg(richiesta.tesseraIniziale);
    return false;
}

bool SalvataggioDonatore::abilita(int tessera, const RichiestaSalvataggio& richiesta, QString* errore) {
    // A new donor gets an "N" row for every counting type, and then "D" is turned on; both steps
    // happen before the requested values are applied.
    if (richiesta.inserimento &&
        (!esegui(QStringLiteral(
                     "INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) SELECT "
                     "CAST(? AS INTEGER), IDTIPODONAZ, 'N' FROM TB_TIPODONAZIONI WHERE BINCREMENTA = 'S'"),
                 {tessera}, errore) ||
         !esegui(QStringLiteral(
                     "UPDATE TB_ABILITAZIONI SET BABILITATO = 'S' WHERE ITESSERA = ? AND IDTIPODONAZ = 'D'"),
                 {tessera}, errore)))
        return false;
    for (auto it = richiesta.abilitazioni.cbegin(); it != richiesta.abilitazioni.cend(); ++it) {
        if (!esegui(QStringLiteral(
                        "UPDATE TB_ABILITAZIONI SET BABILITATO = ? WHERE ITESSERA = ? AND IDTIPODONAZ = ?"),
                    {it.value() ? QStringLiteral("S") : QStringLiteral("N"), tessera, it.key()}, errore))
            return false;
    }
    return true;
}

// Every row of the donor follows him; the old number becomes free once.
bool SalvataggioDonatore::rinumera(int vecchia, int nuova, QString* errore) {
    // Only the child tables are moved; the donor row already has the new number from scriviRiga.
    for (const QString& tabella : kRigheDelDonatore) {
        if (!esegui(QStringLiteral("UPDATE %1 SET ITESSERA = ? WHERE ITESSERA = ?").arg(tabella),
                    {nuova, vecchia}, errore))
            return false;
    }
    // NOT EXISTS stops the old number from being listed twice in TB_RECUP_TESS.
    return esegui(
        QStringLiteral("INSERT INTO TB_RECUP_TESS (ITESSERA) SELECT CAST(? AS INTEGER) FROM RDB$DATABASE "
                       "WHERE NOT EXISTS (SELECT 1 FROM TB_RECUP_TESS WHERE ITESSERA = ?)"),
        {vecchia, vecchia}, errore);
}

// A donor without award rows gets one per milestone; rows he has keep their
// hand-over state, and the grid's changes go with the save.
bool SalvataggioDonatore::benemerenze(int tessera, const QList<ConsegnaBenemerenza>& cambiate,
                                      QString* errore) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT 1 FROM TB_BENEMERENZE WHERE ITESSERA = ?"));
    q.addBindValue(tessera);
    if (!q.exec()) {
        *errore = TestoErroreDonatore(q.lastError());
        return false;
    }
    // The milestone rows are created only when the donor has none at all, so existing rows and
    // their delivery state are left untouched.
    if (!q.next()) {
        for (const IstruzioneSql& istruzione : Benemerenze::IstruzioniDonatore(tessera, 0)) {
            if (!esegui(istruzione.sql, istruzione.valori, errore))
                return false;
        }
    }
    for (const ConsegnaBenemerenza& riga : cambiate) {
        // A delivery date is stored only for a delivered row with a valid date; otherwise
        // DCONSEGNA becomes NULL.
        const QVariant data = riga.consegnata && riga.data.isValid() ? QVariant(riga.data) : QVariant();
        if (!esegui(
                QStringLiteral("UPDATE TB_BENEMERENZE SET BCONSEGNATA = ?, DCONSEGNA = ? "
                               "WHERE ITESSERA = ? AND IDTRAGUARDO = ?"),
                {riga.consegnata ? QStringLiteral("S") : QStringLiteral("N"), data, tessera, riga.traguardo},
                errore))
            return false;
    }
    return true;
}

// One row, not delivered, for every delivery the donor has none of yet.
bool SalvataggioDonatore::consegne(int tessera, QString* errore) {
    // Inserts one undelivered row for each TB_CONSEGNE entry the donor doesn't have yet, dated
    // oggi() and signed with m_operatore. The CASTs give the bound parameters their types.
    return esegui(QStringLiteral(
                      "INSERT INTO TB_CONSEGNATI (ITESSERA, ICONSEGNA, BCONSEGNATO, DDATA, SOPERATORE) "
                      "SELECT CAST(? AS INTEGER), C.ICONSEGNA, 'N', CAST(? AS DATE), CAST(? AS VARCHAR(100)) "
                      "FROM TB_CONSEGNE C WHERE NOT EXISTS (SELECT 1 FROM TB_CONSEGNATI X "
                      "WHERE X.ITESSERA = ? AND X.ICONSEGNA = C.ICONSEGNA)"),
                  {tessera, oggi(), m_operatore, tessera}, errore);
}

bool SalvataggioDonatore::esegui(const QString& sql, const QVariantList& valori, QString* errore) {
    return EseguiConValori(m_db, sql, valori, errore);
}

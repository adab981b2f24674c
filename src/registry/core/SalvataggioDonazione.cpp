/*
 * Saves and deletes donation rows. Salva first checks the request's date, type and note length
 * without touching the database. It then opens a Transazione, and on an edit reads the stored row
 * to take its card number. ControlliDonazione runs next, and scrivi writes the row, its journal
 * entry and, when the date or type is new, the donor's recomputed state. The transaction is
 * confirmed only after all of these succeed. Elimina reads the row, asks RegoleDonazione whether
 * the delete is allowed, journals it and then deletes. RicalcolaStato is static and works on any
 * database handle it is given.
 */
#include "SalvataggioDonazione.h"

#include "ErroreSql.h"
#include "RegoleDonazione.h"
#include "Transazione.h"

#include <QSqlQuery>

SalvataggioDonazione::SalvataggioDonazione(QSqlDatabase db, const ContestoGiornale& contesto,
                                           ProfiloDonazione profilo)
    : m_db(db), m_contesto(contesto), m_profilo(profilo) {}

// Builds a refusal under the "Donazioni" heading, with the database message on a second line below
// the operator's text. An empty errore yields the text alone.
EsitoDonazione SalvataggioDonazione::fallito(const QString& testo, const QString& errore) {
    EsitoDonazione esito;
    esito.rifiuto = RifiutoDonazione{errore.isEmpty() ? testo : testo + QLatin1Char('\n') + errore,
                                     QStringLiteral("Donazioni")};
    return esito;
}

// A number with no row is reported as an error rather than as an empty result, so callers handle
// it like a failed query. The stored type is trimmed before it is returned.
std::optional<SalvataggioDonazione::Memorizzata> SalvataggioDonazione::leggi(int numero, QString* errore) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT ITESSERA, SDATA, IDTIPO FROM TB_DONAZIONI WHERE INUMDONAZIONE = ?"));
    q.addBindValue(numero);
    if (!q.exec()) {
        *errore = TestoErroreDonatore(q.lastError());
        return std::nullopt;
    }
    if (!q.next()) {
        *errore = QStringLiteral("La donazione numero %1 non esiste.").arg(numero);
        return std::nullopt;
    }
    return Memorizzata{q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString().trimmed()};
}

EsitoDonazione SalvataggioDonazione::Salva(const RichiestaDonazione& richiesta) {
    static const QString kNonSalvata =
        QStringLiteral("Salvataggio della donazione non riuscito: nulla è stato scritto.");
    // These three checks need no database and run before the transaction opens, so an incomplete
    // request never starts one.
    if (!richiesta.data.isValid())
        return fallito(QStringLiteral("Indicare la data della donazione."), {});
    if (richiesta.tipo.trimmed().isEmpty())
        return fallito(QStringLiteral("Indicare il tipo della donazione."), {});
    if (richiesta.note.size() > 100)
        return fallito(QStringLiteral("Le note della donazione superano i 100 caratteri."), {});

    // Every early return from here on leaves the transaction unconfirmed, which is how "nothing
    // written" holds.
    Transazione transazione(m_db);
    if (!transazione.attiva())
        return fallito(kNonSalvata, TestoErroreDonatore(transazione.errore()));
    RichiestaDonazione daScrivere = richiesta;
    std::optional<Memorizzata> prima;
    QString errore;
    // On an edit the card number comes from the stored row, not from the request. The checks, the
    // journal and the state recalculation therefore act on the donor who owns the donation.
    if (richiesta.numero != 0) {
        if (!(prima = leggi(richiesta.numero, &errore)))
            return fallito(kNonSalvata, errore);
        daScrivere.tessera = prima->tessera;
    }
    EsitoDonazione esito;
    esito.tessera = daScrivere.tessera;
    ControlliDonazione controlli(m_db, m_profilo);
    if ((esito.rifiuto = controlli.Controlla(daScrivere)))
        return esito;
    // When scrivi fails it has already filled errore. If only the confirm failed, errore is still
    // empty and the transaction's own error is used instead.
    if (!scrivi(daScrivere, prima, esito, &errore) || !transazione.conferma()) {
        if (errore.isEmpty())
            errore = TestoErroreDonatore(transazione.errore());
        return fallito(kNonSalvata, errore);
    }
    esito.salvato = true;
    return esito;
}

// An edit updates date, type and notes and never the card number. An insert reads the new
// INUMDONAZIONE from its RETURNING row.
bool SalvataggioDonazione::scrivi(RichiestaDonazione& richiesta, const std::optional<Memorizzata>& prima,
                                  EsitoDonazione& esito, QString* errore) {
    QSqlQuery q(m_db);
    if (prima) {
        q.prepare(QStringLiteral(
            "UPDATE TB_DONAZIONI SET SDATA = ?, IDTIPO = ?, SNOTE = ? WHERE INUMDONAZIONE = ?"));
        q.addBindValue(richiesta.data);
        q.addBindValue(richiesta.tipo);
        q.addBindValue(richiesta.note);
        q.addBindValue(richiesta.numero);
    } else {
        q.prepare(
            QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO, SNOTE) VALUES (?, ?, ?, ?) "
                           "RETURNING INUMDONAZIONE"));
        q.addBindValue(richiesta.tessera);
        q.addBindValue(richiesta.data);
        q.addBindValue(richiesta.tipo);
        q.addBindValue(richiesta.note);
    }
    // For an insert, a missing result row also counts as a failure, because esito.numero would
    // otherwise have nothing to read.
    if (!q.exec() || (!prima && !q.next())) {
        *errore = TestoErroreDonatore(q.lastError());
        return false;
    }
    esito.numero = prima ? richiesta.numero : q.value(0).toInt();

    // Only a new date or type is news for the provincial office and for the
    // donor's state; a corrected note is neither.
    const bool cambiata = !prima || prima->data != richiesta.data || prima->tipo != richiesta.tipo;
    GiornaleEsportazioni giornale(m_db, m_contesto);
    // The Lotto profile always journals through ScriviTabEsportazioni. Other profiles journal an
    // insert, and an edit only when cambiata. Example: under a non-Lotto profile, an edit that
    // only corrects the notes writes no journal row and returns just below with the row updated.
    if (m_profilo == ProfiloDonazione::Lotto)
        giornale.ScriviTabEsportazioni(esito.numero);
    else if (!prima)
        giornale.RegistraEsportazione(TipoRiga::Donazione, esito.numero, Operazione::Inserimento);
    else if (cambiata)
        giornale.RegistraEsportazione(TipoRiga::Donazione, esito.numero, Operazione::Modifica);
    if (!cambiata)
        return true;
    // The state is recomputed only when StatoRicalcolabile allows it for the donor's current
    // state. A donor that cannot be read aborts the whole save with the rule's text.
    RifiutoDonazione rifiuto;
    const auto donatore = RegoleDonazione::Leggi(m_db, richiesta.tessera, &rifiuto);
    if (!donatore) {
        *errore = rifiuto.testo;
        return false;
    }
    // RicalcolaStato returns 0 for a donor without donations and -1 on failure, so only -1 is an
    // error here.
    return !RegoleDonazione::StatoRicalcolabile(donatore->stato) ||
           RicalcolaStato(m_db, richiesta.tessera, errore) >= 0;
}

// The journal row is written before the DELETE, while the row still exists. A refusal from the
// rules returns with salvato false and nothing written.
EsitoDonazione SalvataggioDonazione::Elimina(int numero) {
    static const QString kNonEliminata =
        QStringLiteral("Eliminazione della donazione non riuscita: nulla è stato cancellato.");
    Transazione transazione(m_db);
    if (!transazione.attiva())
        return fallito(kNonEliminata, TestoErroreDonatore(transazione.errore()));
    QString errore;
    const std::optional<Memorizzata> prima = leggi(numero, &errore);
    if (!prima)
        return fallito(kNonEliminata, errore);
    EsitoDonazione esito;
    RifiutoDonazione rifiuto;
    const auto donatore = RegoleDonazione::Leggi(m_db, prima->tessera, &rifiuto);
    if (!donatore) {
        esito.rifiuto = rifiuto;
        return esito;
    }
    if ((esito.rifiuto = RegoleDonazione::Consentita(*donatore, AzioneDonazione::Elimina, m_profilo)))
        return esito;

    GiornaleEsportazioni(m_db, m_contesto)
        .RegistraEsportazione(TipoRiga::Donazione, numero, Operazione::Cancellazione);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("DELETE FROM TB_DONAZIONI WHERE INUMDONAZIONE = ?"));
    q.addBindValue(numero);
    if (!q.exec())
        return fallito(kNonEliminata, TestoErroreDonatore(q.lastError()));
    if (!transazione.conferma())
        return fallito(kNonEliminata, TestoErroreDonatore(transazione.errore()));
    esito.salvato = true;
    esito.numero = numero;
    esito.tessera = prima->tessera;
    return esito;
}

// A single UPDATE sets both columns. Example: a donation of type 'D' numbered 40 on 1 March, then
// 'E' numbered 41 and 'D' numbered 42 on 5 March. The state becomes 'A', taken from number 42, and
// the state date becomes 5 March. The EXISTS clause leaves a donor without donations untouched and
// returns 0.
int SalvataggioDonazione::RicalcolaStato(QSqlDatabase db, int tessera, QString* errore) {
    // Several donations on the latest day: the last one recorded decides.
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "UPDATE TB_DONATORI D SET "
        "IDSTATO = (SELECT FIRST 1 CASE WHEN Z.IDTIPO IN ('S', 'E') THEN Z.IDTIPO ELSE 'A' END "
        "FROM TB_DONAZIONI Z WHERE Z.ITESSERA = D.ITESSERA ORDER BY Z.SDATA DESC, Z.INUMDONAZIONE DESC), "
        "DSTATODATA = (SELECT MAX(Z.SDATA) FROM TB_DONAZIONI Z WHERE Z.ITESSERA = D.ITESSERA) "
        "WHERE D.ITESSERA = ? AND EXISTS (SELECT 1 FROM TB_DONAZIONI Z WHERE Z.ITESSERA = D.ITESSERA)"));
    q.addBindValue(tessera);
    if (q.exec())
        return q.numRowsAffected();
    *errore = TestoErroreDonatore(q.lastError());
    return -1;
}

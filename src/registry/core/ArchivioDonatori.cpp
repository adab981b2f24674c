/*
 * Applies actions to an existing donor. The donor's number is looked up first, and an unknown card
 * is refused with NonTrovato's text. The action's statements and journal row then run inside
 * inTransazione, which commits only when the lambda returns true. Journal rows come from a
 * GiornaleEsportazioni built on the same connection and context; Elimina, Sposta and CambiaGruppo
 * do not test their result, and Verifica does not test RegistraVerifica's.
 */
#include "ArchivioDonatori.h"

#include "ErroreSql.h"
#include "EseguiSql.h"
#include "TessereDonatori.h"
#include "Transazione.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The unit of work of one action: false with the reason when it could not
// start, or when a statement or the commit failed.
template <typename Lavoro> bool inTransazione(QSqlDatabase db, QString* errore, Lavoro lavoro) {
    Transazione transazione(db);
    if (!transazione.attiva()) {
        *errore = TestoErrore(transazione.errore());
        return false;
    }
    // The work sets *errore itself when it returns false, and nothing is committed then.
    if (!lavoro())
        return false;
    if (transazione.conferma())
        return true;
    *errore = TestoErrore(transazione.errore());
    return false;
}

} // namespace

ArchivioDonatori::ArchivioDonatori(QSqlDatabase db, const ContestoGiornale& contesto)
    : m_db(db), m_contesto(contesto) {}

RifiutoDonatore ArchivioDonatori::NonTrovato(int tessera) {
    // The message, the screen "Donatori" and the card field it refers to.
    return {QStringLiteral("Nessun donatore con n° Tessera %1").arg(tessera), QStringLiteral("Donatori"),
            CampoDonatore::Tessera};
}

int ArchivioDonatori::NumeroDonatore(int tessera) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT INUMDONATORE FROM TB_DONATORI WHERE ITESSERA = ?"));
    q.addBindValue(tessera);
    // Returns 0 both when no row matches and when the query fails; the callers treat 0 as not
    // found.
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool ArchivioDonatori::Elimina(int tessera, QString* errore) {
    const int numero = NumeroDonatore(tessera);
    if (numero == 0) {
        *errore = NonTrovato(tessera).testo;
        return false;
    }
    return inTransazione(m_db, errore, [&] {
        // The enablement and delivery rows are deleted before the donor row, in this order. The
        // first failing delete ends the lambda with its error.
        for (const QString& sql : {QStringLiteral("DELETE FROM TB_ABILITAZIONI WHERE ITESSERA = ?"),
                                   QStringLiteral("DELETE FROM TB_CONSEGNATI WHERE ITESSERA = ?"),
                                   QStringLiteral("DELETE FROM TB_DONATORI WHERE ITESSERA = ?")}) {
            if (!EseguiConValori(m_db, sql, {tessera}, errore))
                return false;
        }
        // The number was read before the deletes, since the donor row is gone by now. The award
        // rows are deleted last.
        GiornaleEsportazioni(m_db, m_contesto)
            .RegistraEsportazione(TipoRiga::Donatore, numero, Operazione::Cancellazione);
        return EseguiConValori(m_db, QStringLiteral("DELETE FROM TB_BENEMERENZE WHERE ITESSERA = ?"),
                               {tessera}, errore);
    });
}

bool ArchivioDonatori::AnnullaInserimento(int tessera, QString* errore) {
    // When the generator cannot be restored, nothing is deleted. The delete then runs on its own,
    // outside inTransazione.
    if (!TessereDonatori(m_db).RipristinaNTessera(errore))
        return false;
    // A number some donor holds keeps his rows.
    return EseguiConValori(m_db,
                           QStringLiteral("DELETE FROM TB_ABILITAZIONI A WHERE A.ITESSERA = ? AND NOT EXISTS "
                                          "(SELECT 1 FROM TB_DONATORI D WHERE D.ITESSERA = A.ITESSERA)"),
                           {tessera}, errore);
}

bool ArchivioDonatori::Verifica(int tessera, bool verificato, QString* errore) {
    if (NumeroDonatore(tessera) == 0) {
        *errore = NonTrovato(tessera).testo;
        return false;
    }
    return inTransazione(m_db, errore, [&] {
        if (!EseguiConValori(m_db,
                             QStringLiteral("UPDATE TB_DONATORI SET BVERIFICATO = ? WHERE ITESSERA = ?"),
                             {verificato ? QStringLiteral("S") : QStringLiteral("N"), tessera}, errore))
            return false;
        // Its result does not change the outcome; only a failing UPDATE does.
        RegistraVerifica(tessera, verificato);
        return true;
    });
}

bool ArchivioDonatori::RegistraVerifica(int tessera, bool verificato) {
    return GiornaleEsportazioni(m_db, m_contesto)
        .RegistraEsportazione(TipoRiga::Donatore, NumeroDonatore(tessera),
                              verificato ? Operazione::Inserimento : Operazione::Cancellazione);
}

bool ArchivioDonatori::Sposta(int tessera, Archivio verso, QString* errore) {
    const int numero = NumeroDonatore(tessera);
    if (numero == 0) {
        *errore = NonTrovato(tessera).testo;
        return false;
    }
    const bool inPensione = verso == Archivio::Pensionati;
    return inTransazione(m_db, errore, [&] {
        // Pensionati gives a cancellation row, any other archive an insertion row.
        GiornaleEsportazioni(m_db, m_contesto)
            .RegistraEsportazione(TipoRiga::Donatore, numero,
                                  inPensione ? Operazione::Cancellazione : Operazione::Inserimento);
        return EseguiConValori(
            m_db,
            inPensione ? QStringLiteral("UPDATE TB_DONATORI SET IDSTATO = 'P' WHERE ITESSERA = ?")
                       : QStringLiteral(
                             "UPDATE TB_DONATORI SET IDSTATO = 'A', BVERIFICATO = 'N' WHERE ITESSERA = ?"),
            {tessera}, errore);
    });
}

QList<GruppoSezione> ArchivioDonatori::GruppiSezione(int idSezione, int gruppoOperatore) {
    QSqlQuery q(m_db);
    // Sorted by name, with names trimmed. A failed query gives an empty list.
    q.prepare(QStringLiteral("SELECT IDGRUPPO, SGRUPPOSEZIONE FROM TB_SEZ_GRUPPI WHERE IDSEZIONE = ? "
                             "AND IDGRUPPO <> ? AND IDGRUPPO <> 0 ORDER BY SGRUPPOSEZIONE"));
    q.addBindValue(idSezione);
    q.addBindValue(gruppoOperatore);
    QList<GruppoSezione> gruppi;
    if (q.exec()) {
        while (q.next())
            gruppi << GruppoSezione{q.value(0).toInt(), q.value(1).toString().trimmed()};
    }
    return gruppi;
}

bool ArchivioDonatori::CambiaGruppo(int tessera, int gruppo, Operazione operazione, QString* errore) {
    const int numero = NumeroDonatore(tessera);
    if (numero == 0) {
        *errore = NonTrovato(tessera).testo;
        return false;
    }
    return inTransazione(m_db, errore, [&] {
        // The group changes first, then the journal row is written with the operation the caller
        // chose.
        if (!EseguiConValori(m_db,
                             QStringLiteral("UPDATE TB_DONATORI SET IDGRUPPOSEZIONE = ? WHERE ITESSERA = ?"),
                             {gruppo, tessera}, errore))
            return false;
        GiornaleEsportazioni(m_db, m_contesto).RegistraEsportazione(TipoRiga::Donatore, numero, operazione);
        return true;
    });
}

/*
 * Prepares one built-in upgrade step for the runner. The step's data work runs first. Its
 * TB_SYSSQL row is then deleted and inserted again as not done ('N'). Only after that is its
 * statement handed back, with the one bound value that step 37 needs. PassoConLavoro tells the
 * runner which steps must go through the caller's transaction. RiscriviRigaPasso can also be
 * called on its own to reset a step's row from the built-in table of steps.
 */
#include "PreparaAggiornamento.h"

#include "Benemerenze.h"
#include "CodificaPassword.h"
#include "ErroreSql.h"
#include "Installazione.h"
#include "LavoriPassi.h"
#include "Messaggio.h"
#include "PassiAggiornamento.h"
#include "StoricoModifiche.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// The data work of the steps that have some. Steps 14 and 18 tell the
// operator themselves; every failure also marks the step failed, so that
// it is tried again at the next start instead of being taken as done.
bool lavoroDelPasso(QSqlDatabase db, int numero, QString* errore) {
    // A step with no case here has no data work and counts as succeeded, so only its statement
    // runs.
    switch (numero) {
    case 14:
        if (LavoriPassi::NumeraDonazioni(db, errore))
            return true;
        Messaggio(QStringLiteral("Impossibile ordinare Donazioni"), QStringLiteral("Contattare Assistenza!"),
                  Pulsanti::Ok, Icona::Errore);
        return false;
    case 18:
        if (LavoriPassi::NumeraDonatori(db, errore))
            return true;
        Messaggio(QStringLiteral("Impossibile ordinare Donatori"), QStringLiteral("Contattare Assistenza!"),
                  Pulsanti::Ok, Icona::Errore);
        return false;
    case 50:
        return LavoriPassi::NumeraTraguardi(db, errore);
    case 57:
        return Benemerenze::CreaBenemerenzePerTutti(db, 0, errore);
    case 68:
        return LavoriPassi::ContatoriPerTransazione(db, errore);
    case 73:
    case 77: // the consent columns are followed from here on
        return StoricoModifiche::CreaTrigger(db, errore);
    default:
        return true;
    }
}

} // namespace

bool PassoConLavoro(int numero) {
    const PassoAggiornamento* passo = PassiAggiornamento::trova(numero);
    // A statement that starts with SELECT, after leading blanks and in any case, counts as a
    // query. An unknown number has no statement and is judged only by the list of numbers below.
    const bool interrogazione =
        passo && passo->istruzione().trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    return interrogazione || numero == 14 || numero == 18 || numero == 37 || numero == 50 || numero == 57 ||
           numero == 68 || numero == 73 || numero == 77;
}

bool RiscriviRigaPasso(QSqlDatabase db, int numero, QString* errore) {
    const PassoAggiornamento* passo = PassiAggiornamento::trova(numero);
    if (!passo) {
        if (errore)
            *errore = QStringLiteral("Passo di aggiornamento %1 sconosciuto.").arg(numero);
        return false;
    }
    // Deleting and then inserting, rather than updating, leaves the row in its built-in shape
    // whether or not it existed before: version, description, type 'DB' and 'N'.
    QSqlQuery elimina(db);
    elimina.prepare(QStringLiteral("DELETE FROM TB_SYSSQL WHERE IDSQL = ?"));
    elimina.addBindValue(numero);
    QSqlQuery inserisci(db);
    inserisci.prepare(
        QStringLiteral("INSERT INTO TB_SYSSQL "
                       "(IDSQL,IDB_MAJOR,IDB_MINOR,IDB_RELEASE,STIPOSQL,SDESCRIZIONE,BESEGUITO) "
                       "VALUES (?, ?, ?, ?, 'DB', ?, 'N')"));
    inserisci.addBindValue(numero);
    inserisci.addBindValue(passo->versione.major);
    inserisci.addBindValue(passo->versione.minor);
    inserisci.addBindValue(passo->versione.release);
    inserisci.addBindValue(passo->descrizione);
    // The && stops at the first false, so the insert runs only after the delete has succeeded.
    if (elimina.exec() && inserisci.exec())
        return true;
    // The delete's error is reported when it has one; otherwise the insert is the statement that
    // failed.
    if (errore)
        *errore = TestoErrore(elimina.lastError().isValid() ? elimina.lastError() : inserisci.lastError());
    return false;
}

EsitoPreparazione PreparaAggiornamento(QSqlDatabase db, int numero) {
    EsitoPreparazione esito;
    const PassoAggiornamento* passo = PassiAggiornamento::trova(numero);
    if (!passo) {
        esito.errore = QStringLiteral("Passo di aggiornamento %1 sconosciuto.").arg(numero);
        return esito;
    }
    QString erroreLavoro;
    // The work's outcome is held while the row is rewritten anyway. A step whose work failed still
    // gets its 'N' row for the runner to mark. A failure to write the row takes precedence over
    // the work's error.
    const bool lavoroRiuscito = lavoroDelPasso(db, numero, &erroreLavoro);
    if (!RiscriviRigaPasso(db, numero, &esito.errore))
        return esito;
    if (!lavoroRiuscito) {
        esito.errore = erroreLavoro;
        return esito;
    }
    esito.istruzione.testo = passo->istruzione();
    // Step 37 binds the encoded FTP password of the installation as its value.
    if (numero == 37)
        esito.istruzione.valori << CodificaPassword(installazione().passwordFTP);
    esito.riuscita = true;
    return esito;
}

/*
 * Registers the donation commands: add, change, delete and full recount. Each handler checks its
 * options first and returns the usage status before it connects, then opens a TDataMod connection
 * from the command line. Add and change both build a RichiestaDonazione and pass it to salva.
 * salva hands the request to SalvataggioDonazione under a check profile and prints either the
 * refusal or the saved number. Change first fills every option not given from the stored row.
 * Delete and recount hand off to SalvataggioDonazione::Elimina and RicalcoloDonazioni and print
 * only their outcome.
 */
#include "ComandiDonazioni.h"

#include "ControlliDonazione.h"
#include "ParametriDaRiga.h"
#include "RicalcoloDonazioni.h"
#include "SalvataggioDonazione.h"
#include "TDataMod.h"

#include <QDate>
#include <QSqlQuery>

namespace {

// Parses --data through DataDaRiga into *valore, which is written even on failure. An invalid
// result, whether the text is unparsable or absent, prints the usage message and returns false, so
// callers return kUsoErrato.
bool data(Contesto& c, QDate* valore) {
    *valore = DataDaRiga(c.valore(QStringLiteral("data")));
    if (valore->isValid())
        return true;
    UsoErrato(c, QStringLiteral("--data vuole una data AAAA-MM-GG oppure gg/mm/aaaa."));
    return false;
}

// A refusal or question prints the operator's message; the question is
// answered only by --conferma. The yearly allowance, a warning the donor
// screen gives when the type is picked, follows a saved new donation; batch
// entry gives none.
int salva(Contesto& c, QSqlDatabase db, RichiestaDonazione richiesta, ProfiloDonazione profilo) {
    // margineConfermato comes only from --conferma. Without it, a refusal that is a question ends
    // in failure with the hint below, so the same command run again with --conferma can go ahead.
    richiesta.margineConfermato = c.ha(QStringLiteral("conferma"));
    const EsitoDonazione esito =
        SalvataggioDonazione(db, ContestoGiornaleDaRiga(db), profilo).Salva(richiesta);
    if (!esito.salvato) {
        // rifiuto is dereferenced whenever salvato is false, so every refusal from
        // SalvataggioDonazione is expected to carry it.
        c.err << esito.rifiuto->testo << Qt::endl;
        if (esito.rifiuto->domanda)
            c.err << "Ripetere con --conferma per proseguire comunque." << Qt::endl;
        return kFallito;
    }
    // numero 0 marks a new donation (modifica always sets a positive one), so the warning comes
    // only for additions under the Scheda profile; --lotto skips it. It goes to err so that out
    // holds just the number.
    if (richiesta.numero == 0 && profilo == ProfiloDonazione::Scheda) {
        // Counted without the donation just saved, as when the type is picked.
        const auto avviso =
            ControlliDonazione(db, profilo)
                .AvvisoAnnuale(richiesta.tessera, richiesta.tipo, QDate::currentDate(), esito.numero);
        if (avviso)
            c.err << avviso->testo << Qt::endl;
    }
    // Only the donation number goes to standard output, so a script can capture it.
    c.out << esito.numero << Qt::endl;
    return kRiuscito;
}

int aggiungi(Contesto& c) {
    RichiestaDonazione richiesta;
    // Both checks run before connecting, so bad input never touches the database. The ||
    // short-circuits: --data is not parsed when --tessera is already wrong.
    if (!NumeroPositivo(c, QStringLiteral("tessera"), &richiesta.tessera) || !data(c, &richiesta.data))
        return kUsoErrato;
    // The type as written: a letter the table does not hold is named, not guessed.
    richiesta.tipo = c.valore(QStringLiteral("tipo")).trimmed();
    richiesta.note = c.valore(QStringLiteral("note"));
    // Checked after trimming, so a --tipo of only blanks is a usage error too.
    if (richiesta.tipo.isEmpty())
        return UsoErrato(c, QStringLiteral("Indicare il tipo con --tipo T."));
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    // --lotto selects the reduced checks of batch entry; without it the full checks of the donor
    // screen apply.
    return salva(c, dataMod.DB(), richiesta,
                 c.ha(QStringLiteral("lotto")) ? ProfiloDonazione::Lotto : ProfiloDonazione::Scheda);
}

int modifica(Contesto& c) {
    RichiestaDonazione richiesta;
    if (!NumeroPositivo(c, QStringLiteral("numero"), &richiesta.numero))
        return kUsoErrato;
    // --data is optional here. When it is absent, richiesta.data stays invalid and is filled from
    // the stored row below.
    if (c.ha(QStringLiteral("data")) && !data(c, &richiesta.data))
        return kUsoErrato;
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QSqlDatabase db = dataMod.DB();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT SDATA, IDTIPO, SNOTE FROM TB_DONAZIONI WHERE INUMDONAZIONE = ?"));
    q.addBindValue(richiesta.numero);
    // A failed query and a missing row are both reported as a donation that does not exist.
    if (!q.exec() || !q.next()) {
        c.err << QStringLiteral("La donazione numero %1 non esiste.").arg(richiesta.numero) << Qt::endl;
        return kFallito;
    }
    // Each field not given on the line keeps its stored value. For example, modifica --numero 12
    // --note x resubmits the stored date and type with the new notes, and every check runs again
    // on the whole request.
    if (!richiesta.data.isValid())
        richiesta.data = q.value(0).toDate();
    richiesta.tipo = c.ha(QStringLiteral("tipo")) ? c.valore(QStringLiteral("tipo")).trimmed()
                                                  : q.value(1).toString().trimmed();
    // Presence, not emptiness, decides here, so a --note given with empty text replaces the stored
    // notes.
    richiesta.note = c.ha(QStringLiteral("note")) ? c.valore(QStringLiteral("note")) : q.value(2).toString();
    return salva(c, db, richiesta, ProfiloDonazione::Scheda);
}

int elimina(Contesto& c) {
    int numeroDonazione = 0;
    if (!NumeroPositivo(c, QStringLiteral("numero"), &numeroDonazione))
        return kUsoErrato;
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QSqlDatabase db = dataMod.DB();
    // Deletion always runs under the Scheda profile; on success only a confirmation line is
    // printed.
    const EsitoDonazione esito =
        SalvataggioDonazione(db, ContestoGiornaleDaRiga(db), ProfiloDonazione::Scheda)
            .Elimina(numeroDonazione);
    if (!esito.salvato) {
        c.err << esito.rifiuto->testo << Qt::endl;
        return kFallito;
    }
    c.out << "Donazione n° " << numeroDonazione << " eliminata." << Qt::endl;
    return kRiuscito;
}

// The whole rebuild or nothing; the counts say what was set right.
int ricalcola(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    const EsitoRicalcolo esito = RicalcoloDonazioni(dataMod.DB()).Esegui();
    // A failed rebuild reports that nothing changed, with the reason from esito.errore on the next
    // line.
    if (!esito.riuscito) {
        c.err << "Ricalcolo non riuscito: nulla è stato cambiato." << Qt::endl << esito.errore << Qt::endl;
        return kFallito;
    }
    // Three counts: donors processed, donations renumbered, and donors whose totals were
    // corrected.
    c.out << "Donatori: " << esito.donatori << Qt::endl
          << "Donazioni corrette: " << esito.donazioniRinumerate << Qt::endl
          << "Totali corretti: " << esito.donatoriCorretti << Qt::endl;
    return kRiuscito;
}

// Shared by modifica and elimina; the option takes a value.
OpzioneComando opzioneNumero() {
    return {QStringLiteral("numero"), true, QStringLiteral("n° della donazione (INUMDONAZIONE)")};
}

OpzioneComando opzioneConferma() {
    return {QStringLiteral("conferma"), false,
            QStringLiteral("prosegue quando l'intervallo di una donatrice è solo nel margine")};
}

} // namespace

// Each entry holds the command's words, its help text, its options (name, whether it takes a
// value, help) and its handler.
QList<Comando> ComandiDonazioni() {
    const QString donazioni = QStringLiteral("donazioni");
    // One note option is reused by aggiungi and modifica; among these options only it sets a
    // fourth field.
    const OpzioneComando note{QStringLiteral("note"), true, QStringLiteral("note (fino a 100 caratteri)"),
                              true};
    return {
        {{donazioni, QStringLiteral("aggiungi")},
         QStringLiteral("registra una donazione con i controlli della scheda e stampa il suo numero"),
         {{QStringLiteral("tessera"), true, QStringLiteral("n° Tessera del donatore")},
          {QStringLiteral("data"), true,
           QStringLiteral("data della donazione, AAAA-MM-GG oppure gg/mm/aaaa")},
          {QStringLiteral("tipo"), true, QStringLiteral("tipo di donazione (D, P, ...)")},
          note,
          opzioneConferma(),
          {QStringLiteral("lotto"), false,
           QStringLiteral("con i controlli ridotti del caricamento donazioni")}},
         aggiungi},
        {{donazioni, QStringLiteral("modifica")},
         QStringLiteral("cambia data, tipo o note di una donazione, con i controlli della scheda"),
         {opzioneNumero(),
          {QStringLiteral("data"), true, QStringLiteral("nuova data, AAAA-MM-GG oppure gg/mm/aaaa")},
          {QStringLiteral("tipo"), true, QStringLiteral("nuovo tipo di donazione")},
          note,
          opzioneConferma()},
         modifica},
        {{donazioni, QStringLiteral("elimina")},
         QStringLiteral("elimina una donazione (lo stato del donatore resta)"),
         {opzioneNumero()},
         elimina},
        {{QStringLiteral("ricalcola")},
         QStringLiteral("ricalcola contatori e totali delle donazioni di tutti i donatori, tutto o niente"),
         {},
         ricalcola},
    };
}

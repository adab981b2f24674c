/*
 * Implements the "donatori" subcommands: add, consent, fiscal-code check, show, renumber, delete,
 * verify and move. Each handler checks its options first and returns a usage error before opening
 * any connection. It then connects with ConnettiDaRiga and passes the work to the archive classes
 * (SalvataggioDonatore, ArchivioDonatori, TessereDonatori, ConsensiDonatore, ProssimaDonazione),
 * turning their error text into standard-error output and an exit code. A few reads use SQL
 * directly: a donor's whole row, the blood-group lookup and the list of enabled donation types.
 * ComandiDonatori at the end maps each command path, its help text and its options to these
 * handlers.
 */
#include "ComandiDonatori.h"

#include "ArchivioDonatori.h"
#include "CodiceFiscale.h"
#include "ConsensiDonatore.h"
#include "ControlliDonatore.h"
#include "ControlloCodiceFiscale.h"
#include "FileCsv.h"
#include "GruppoDonatore.h"
#include "ImpostazioniPostazione.h"
#include "ParametriDaRiga.h"
#include "ProssimaDonazione.h"
#include "SalvataggioDonatore.h"
#include "StatoDonatore.h"
#include "TDataMod.h"
#include "TessereDonatori.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// The delivery rows the command line gives name this operator.
const QString kOperatore = QStringLiteral("luma");

// Prints the text and returns kFallito, so a handler can refuse in a single return statement.
int rifiuta(Contesto& c, const QString& testo) {
    c.err << testo << Qt::endl;
    return kFallito;
}

// --tessera is required. When it is missing this reports a usage error itself; when present,
// NumeroPositivo validates the value.
bool tessera(Contesto& c, int* valore) {
    if (c.ha(QStringLiteral("tessera")))
        return NumeroPositivo(c, QStringLiteral("tessera"), valore);
    UsoErrato(c, QStringLiteral("Indicare il donatore con --tessera N."));
    return false;
}

// Exactly one of two flags.
bool unoDeiDue(Contesto& c, const QString& primo, const QString& secondo, bool* sceltoPrimo) {
    // Having both flags or neither makes the two presence tests equal, and either way this is a
    // usage error. For example, --si --no is refused, and so is giving neither.
    if (c.ha(primo) == c.ha(secondo)) {
        UsoErrato(c, QStringLiteral("Indicare --%1 oppure --%2.").arg(primo, secondo));
        return false;
    }
    *sceltoPrimo = c.ha(primo);
    return true;
}

// Returns every column of the matching row, keyed by column name. A failed query and a missing row
// both give an empty map, and callers treat empty as "not found".
QVariantMap letto(QSqlDatabase db, int numeroTessera) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT * FROM TB_DONATORI WHERE ITESSERA = ?"));
    q.addBindValue(numeroTessera);
    QVariantMap valori;
    if (q.exec() && q.next()) {
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            valori.insert(record.fieldName(i), q.value(i));
    }
    return valori;
}

// Fills a RichiestaSalvataggio from the options, checks the blood group, picks a card number and
// saves through SalvataggioDonatore. Only the assigned number goes to standard output, so scripts
// can capture it.
int aggiungi(Contesto& c) {
    RichiestaSalvataggio richiesta;
    richiesta.archivio = c.ha(QStringLiteral("pensionato")) ? Archivio::Pensionati : Archivio::Donatori;
    richiesta.donatoreCambiato = true;
    QVariantMap& v = richiesta.valori;
    v.insert(QStringLiteral("SCOGNOME"), c.valore(QStringLiteral("cognome")).trimmed());
    v.insert(QStringLiteral("SNOME"), c.valore(QStringLiteral("nome")).trimmed());
    v.insert(QStringLiteral("SSESSO"), c.valore(QStringLiteral("sesso")).trimmed().toUpper());
    // The birth date is read before the fiscal code so that an explicit --nato-il wins over the
    // date the code carries (see the contains test below).
    if (c.ha(QStringLiteral("nato-il"))) {
        const QDate nascita = DataDaRiga(c.valore(QStringLiteral("nato-il")));
        if (!nascita.isValid())
            return UsoErrato(c, QStringLiteral("--nato-il vuole una data AAAA-MM-GG oppure gg/mm/aaaa."));
        v.insert(QStringLiteral("DNATO_IL"), nascita);
    }
    if (c.ha(QStringLiteral("codice-fiscale"))) {
        // As on the screen: a valid code gives the sex and birth date not given.
        const CodiceFiscale::Esito cf = CodiceFiscale::Verifica(c.valore(QStringLiteral("codice-fiscale")));
        // The code as returned by Verifica is stored even when it is not valid. Only a Valido code
        // can supply a sex left empty or a birth date that is absent.
        v.insert(QStringLiteral("SCODFISC"), cf.codice);
        if (cf.stato == CodiceFiscale::Stato::Valido) {
            if (v.value(QStringLiteral("SSESSO")).toString().isEmpty())
                v.insert(QStringLiteral("SSESSO"), QString(cf.sesso));
            if (!v.contains(QStringLiteral("DNATO_IL")))
                v.insert(QStringLiteral("DNATO_IL"), cf.nascita);
        }
    }
    // --conferma makes the save accept warnings that would otherwise block it.
    richiesta.avvisiAccettati = c.ha(QStringLiteral("conferma"));
    int codice = 0;
    if (c.ha(QStringLiteral("codice"))) {
        if (!NumeroPositivo(c, QStringLiteral("codice"), &codice))
            return kUsoErrato;
        v.insert(QStringLiteral("ICODICE"), codice);
    }
    // Without --rh the empty string is still stored in SRH. When given, the value must be exactly
    // "+" or "-".
    const QString rh = c.valore(QStringLiteral("rh")).trimmed();
    if (c.ha(QStringLiteral("rh")) && rh != QLatin1String("+") && rh != QLatin1String("-"))
        return UsoErrato(c, QStringLiteral("--rh vuole + oppure -."));
    v.insert(QStringLiteral("SRH"), rh);
    // The group is upper-cased. An empty group is stored as is and skips the lookup in TB_GRUPPI
    // below.
    const QString gruppo = c.valore(QStringLiteral("gruppo")).trimmed().toUpper();
    v.insert(QStringLiteral("IDSGRUPPO"), gruppo);
    int scelta = 0;
    // An explicit --tessera is parsed before connecting, so a bad number never opens the database.
    if (c.ha(QStringLiteral("tessera")) && !NumeroPositivo(c, QStringLiteral("tessera"), &scelta))
        return kUsoErrato;

    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QSqlDatabase db = dataMod.DB();
    if (!gruppo.isEmpty()) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM TB_GRUPPI WHERE SGRUPPO = ?"));
        q.addBindValue(gruppo);
        if (!q.exec() || !q.next())
            return rifiuta(c, QStringLiteral("Gruppo sanguigno sconosciuto: %1").arg(gruppo));
    }
    // The RecupTessere station setting counts as true when absent. The same value drives the
    // number proposal and the save.
    const bool recupero = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie)
                              ->value(QStringLiteral("RecupTessere"), true)
                              .toBool();
    TessereDonatori tessere(db);
    // A number given explicitly is refused if it already exists. It counts as recovered only when
    // TessereDonatori marks it recoverable. Without --tessera, a proposal with a number <= 0 means
    // none is available.
    if (scelta > 0) {
        if (tessere.Esiste(scelta))
            return rifiuta(c, ControlliDonatore::TesseraDuplicata().testo);
        richiesta.tesseraRecuperata = tessere.Recuperabile(scelta) ? scelta : 0;
    } else {
        const PropostaTessera proposta = tessere.Proponi(recupero);
        if (proposta.tessera <= 0)
            return rifiuta(c, QStringLiteral("Nessun n° Tessera disponibile: ") + proposta.errore);
        scelta = proposta.tessera;
        richiesta.tesseraRecuperata = proposta.recuperata;
        if (proposta.recuperata > 0)
            c.err << "Recuperato n° Tessera [" << proposta.recuperata << "]" << Qt::endl;
    }
    v.insert(QStringLiteral("ITESSERA"), scelta);
    richiesta.tesseraIniziale = scelta;

    const EsitoSalvataggio esito =
        SalvataggioDonatore(db, ContestoGiornaleDaRiga(db), kOperatore, recupero).Salva(richiesta);
    // On failure the number in use, whether given or proposed, is handed back with
    // AnnullaInserimento. A failure there is only reported. Warnings take precedence over a
    // rejection and come with the hint to repeat with --conferma.
    if (!esito.salvato) {
        QString errore;
        if (!ArchivioDonatori(db, ContestoGiornaleDaRiga(db)).AnnullaInserimento(scelta, &errore))
            c.err << "Il n° Tessera proposto non è stato restituito: " << errore << Qt::endl;
        if (!esito.avvisi.isEmpty()) {
            c.err << esito.avvisi.join(QLatin1Char('\n')) << Qt::endl
                  << "Ripetere con --conferma per salvare comunque." << Qt::endl;
            return kFallito;
        }
        return rifiuta(c, esito.rifiuto ? esito.rifiuto->testo : QString());
    }
    // Prints the number from the save outcome rather than the local choice.
    c.out << esito.tessera << Qt::endl;
    return kRiuscito;
}

// "si" or "no" of a consent option; a usage error otherwise.
bool sceltaConsenso(Contesto& c, const char* nome, std::optional<QString>* valore) {
    // Accepts "si", "sì" or "no", trimmed and case-insensitive, and stores "S" or "N". An absent
    // option leaves the optional unset and still succeeds.
    const QString opzione = QLatin1String(nome);
    if (!c.ha(opzione))
        return true;
    const QString testo = c.valore(opzione).trimmed().toLower();
    if (testo == QLatin1String("si") || testo == QStringLiteral("sì"))
        *valore = QStringLiteral("S");
    else if (testo == QLatin1String("no"))
        *valore = QStringLiteral("N");
    else {
        UsoErrato(c, QStringLiteral("--%1 vuole si oppure no.").arg(opzione));
        return false;
    }
    return true;
}

// Sets the consents given and prints them all as they stand.
int consenso(Contesto& c) {
    // Unlike the other handlers this calls NumeroPositivo directly, without the specific "Indicare
    // il donatore" message that tessera() gives.
    int tessera = 0;
    if (!NumeroPositivo(c, QStringLiteral("tessera"), &tessera))
        return kUsoErrato;
    ModificaConsensi modifica;
    if (!sceltaConsenso(c, "sms", &modifica.sms) || !sceltaConsenso(c, "email", &modifica.email) ||
        !sceltaConsenso(c, "posta", &modifica.posta))
        return kUsoErrato;
    if (c.ha(QStringLiteral("informativa"))) {
        const QDate data = DataDaRiga(c.valore(QStringLiteral("informativa")));
        if (!data.isValid())
            return UsoErrato(c, QStringLiteral("--informativa vuole una data AAAA-MM-GG oppure gg/mm/aaaa."));
        modifica.informativa = data;
    }
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QString errore;
    // The changes are written first and then read back, so the output shows the stored state,
    // including consents not touched by this call.
    if (!modifica.Scrivi(dataMod.DB(), tessera, &errore))
        return rifiuta(c, errore);
    const std::optional<ConsensiDonatore> consensi = ConsensiDonatore::Leggi(dataMod.DB(), tessera, &errore);
    if (!consensi)
        return rifiuta(c, errore);
    // An unset or invalid date for the signed notice is printed as "-".
    c.out << "Informativa firmata il: "
          << (consensi->informativa.isValid() ? consensi->informativa.toString(QStringLiteral("dd/MM/yyyy"))
                                              : QStringLiteral("-"))
          << Qt::endl
          << "SMS: " << ConsensiDonatore::Testo(consensi->sms) << Qt::endl
          << "E-mail: " << ConsensiDonatore::Testo(consensi->email) << Qt::endl
          << "Posta: " << ConsensiDonatore::Testo(consensi->posta) << Qt::endl;
    return kRiuscito;
}

// Lists the stored codes that fail; changes nothing.
int verificaCf(Contesto& c) {
    // Only reads. A failure reading the codes gives kFallito. Any code found to fix gives
    // kParziale instead of kRiuscito, so a script can tell the two apart.
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QList<CodiceErrato> errati;
    QString errore;
    if (!ControlloCodiceFiscale::VerificaArchivio(dataMod.DB(), &errati, &errore)) {
        c.err << "Lettura dei codici fiscali non riuscita: " << errore << Qt::endl;
        return kFallito;
    }
    const QString csv = c.valore(QStringLiteral("csv"));
    // An empty --csv value counts as absent and falls back to printing the list. The file gets a
    // header and five columns per code.
    if (!csv.isEmpty()) {
        QList<QVariantList> righe;
        for (const CodiceErrato& e : errati)
            righe << QVariantList{e.archivio, e.numero, e.nominativo, e.codice, e.motivo};
        if (!FileCsv::Scrivi(csv,
                             {QStringLiteral("archivio"), QStringLiteral("numero"),
                              QStringLiteral("nominativo"), QStringLiteral("codice_fiscale"),
                              QStringLiteral("motivo")},
                             righe, &errore)) {
            c.err << "File " << csv << " non scritto: " << errore << Qt::endl;
            return kFallito;
        }
    } else {
        for (const CodiceErrato& e : errati)
            c.out << e.archivio << " " << e.numero << " " << e.nominativo << " " << e.codice << ": "
                  << e.motivo << Qt::endl;
    }
    // The count is printed in both modes, even when the list went to the CSV file.
    c.out << "Codici fiscali da correggere: " << errati.size() << Qt::endl;
    return errati.isEmpty() ? kRiuscito : kParziale;
}

// Pads the label to 19 characters so the values line up. Longer labels such as "Donazioni
// nell'anno :" (21 characters) are not cut, and push their value right.
void riga(Contesto& c, const QString& etichetta, const QString& valore) {
    c.out << etichetta.leftJustified(19) << ' ' << valore << Qt::endl;
}

// A null or invalid date becomes an empty string, so the line shows only the label.
QString testoData(const QVariant& valore) {
    return valore.toDate().isValid() ? valore.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Read-only. Prints the stored fields, the enabled donation types and the next possible dates for
// each type.
int mostra(Contesto& c) {
    int numeroTessera = 0;
    if (!tessera(c, &numeroTessera))
        return kUsoErrato;
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QSqlDatabase db = dataMod.DB();
    const QVariantMap v = letto(db, numeroTessera);
    if (v.isEmpty())
        return rifiuta(c, ArchivioDonatori::NonTrovato(numeroTessera).testo);

    QMap<int, QString> descrizioni;
    // The descriptions loaded here feed StaStGruppo1 below when the group text is composed. The
    // call's return value is not checked.
    GruppoDonatore::DescrizioniSottogruppo1(db, &descrizioni);
    const auto testo = [&v](const char* colonna) {
        return v.value(QLatin1String(colonna)).toString().trimmed();
    };
    const QString stato = testo("IDSTATO");
    riga(c, QStringLiteral("Tessera :"), testo("ITESSERA"));
    riga(c, QStringLiteral("Codice :"), testo("ICODICE"));
    riga(c, QStringLiteral("Cognome :"), testo("SCOGNOME"));
    riga(c, QStringLiteral("Nome :"), testo("SNOME"));
    riga(c, QStringLiteral("Sesso :"), testo("SSESSO"));
    riga(c, QStringLiteral("Nato il :"), testoData(v.value(QStringLiteral("DNATO_IL"))));
    riga(c, QStringLiteral("Gruppo :"),
         GruppoDonatore::StaGruppo(v, GruppoDonatore::StaStGruppo1(v, descrizioni)).trimmed());
    // The status code is followed by its caption. Trimming leaves only the code when the caption
    // is empty.
    riga(c, QStringLiteral("Stato :"), (stato + QLatin1Char(' ') + StatoDonatore::Didascalia(stato)).trimmed());
    riga(c, QStringLiteral("Data stato :"), testoData(v.value(QStringLiteral("DSTATODATA"))));
    // "Verificato" is computed with the same Modificabile test that rinumera uses to allow
    // changes.
    riga(c, QStringLiteral("Verificato :"),
         StatoDonatore::Modificabile(v.value(QStringLiteral("BVERIFICATO"))) ? QStringLiteral("sì")
                                                                             : QStringLiteral("no"));
    riga(c, QStringLiteral("Iniziali :"), QString::number(v.value(QStringLiteral("IDONAZIONI_INI")).toInt()));
    riga(c, QStringLiteral("Totale Donazioni :"),
         QString::number(v.value(QStringLiteral("IDONAZIONI_TOT")).toInt()));

    QStringList abilitato;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT T.SDESCRIZIONE FROM TB_ABILITAZIONI A JOIN TB_TIPODONAZIONI T "
                             "ON T.IDTIPODONAZ = A.IDTIPODONAZ WHERE A.ITESSERA = ? AND A.BABILITATO = 'S' "
                             "ORDER BY T.SDESCRIZIONE"));
    q.addBindValue(numeroTessera);
    // If this query fails the list stays empty and prints blank; it is not treated as an error.
    if (q.exec()) {
        while (q.next())
            abilitato << q.value(0).toString().trimmed();
    }
    riga(c, QStringLiteral("Abilitato :"), abilitato.join(QStringLiteral(", ")));

    // The dates are computed against today's date. Since earlier lines are already printed, a
    // failure here leaves partial output before kFallito.
    const ProssimeDonazioni prossime = ProssimaDonazione(db).Leggi(numeroTessera, QDate::currentDate());
    if (!prossime.letto) {
        c.err << prossime.errore << Qt::endl;
        return kFallito;
    }
    for (const DataPossibile& tipo : prossime.tipi)
        riga(c, QStringLiteral("Prossima %1 (%2) :").arg(tipo.tipo, tipo.descrizione),
             ProssimaDonazione::Testo(tipo));
    // Shows donations this year against those allowed, for example "2 di 4".
    riga(c, QStringLiteral("Donazioni nell'anno :"),
         QStringLiteral("%1 di %2").arg(prossime.nellAnno).arg(prossime.consentite));
    return kRiuscito;
}

// Loads the existing row and saves it as an update (inserimento false), with ITESSERA replaced by
// the new number and tesseraIniziale keeping the old one, so Salva can carry the donor's rows
// across.
int rinumera(Contesto& c) {
    int vecchia = 0;
    int nuova = 0;
    if (!tessera(c, &vecchia))
        return kUsoErrato;
    // The presence check comes first so that a missing --nuova gets its own message instead of
    // NumeroPositivo's.
    if (!c.ha(QStringLiteral("nuova")))
        return UsoErrato(c, QStringLiteral("Indicare il nuovo numero con --nuova M."));
    if (!NumeroPositivo(c, QStringLiteral("nuova"), &nuova))
        return kUsoErrato;
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QSqlDatabase db = dataMod.DB();
    RichiestaSalvataggio richiesta;
    richiesta.inserimento = false;
    richiesta.valori = letto(db, vecchia);
    if (richiesta.valori.isEmpty())
        return rifiuta(c, ArchivioDonatori::NonTrovato(vecchia).testo);
    // Unverified donors are refused before anything is written, with the same message the screen
    // gives.
    if (!StatoDonatore::Modificabile(richiesta.valori.value(QStringLiteral("BVERIFICATO"))))
        return rifiuta(c, QStringLiteral("Donatore non verificato: impossibile modificarlo prima di "
                                         "spuntare \"Verificato\"."));
    // IDSTATO "P" selects the Pensionati archive, the same test that sposta uses.
    richiesta.archivio =
        richiesta.valori.value(QStringLiteral("IDSTATO")).toString().trimmed() == QLatin1String("P")
            ? Archivio::Pensionati
            : Archivio::Donatori;
    richiesta.tesseraIniziale = vecchia;
    richiesta.valori.insert(QStringLiteral("ITESSERA"), nuova);
    TessereDonatori tessere(db);
    // The new number is marked as recovered only when TessereDonatori reports it recoverable.
    richiesta.tesseraRecuperata = tessere.Recuperabile(nuova) ? nuova : 0;
    const bool recupero = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie)
                              ->value(QStringLiteral("RecupTessere"), true)
                              .toBool();
    const EsitoSalvataggio esito =
        SalvataggioDonatore(db, ContestoGiornaleDaRiga(db), kOperatore, recupero).Salva(richiesta);
    // Nothing was proposed or reserved here, so unlike aggiungi there is no number to hand back on
    // failure.
    if (!esito.salvato)
        return rifiuta(c, esito.rifiuto ? esito.rifiuto->testo : QString());
    c.out << "Tessera " << vecchia << " -> " << nuova << Qt::endl;
    return kRiuscito;
}

int elimina(Contesto& c) {
    int numeroTessera = 0;
    if (!tessera(c, &numeroTessera))
        return kUsoErrato;
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QString errore;
    // The whole deletion, and its journal context from the command line, is left to
    // ArchivioDonatori::Elimina. Its error text is shown as given.
    if (!ArchivioDonatori(dataMod.DB(), ContestoGiornaleDaRiga(dataMod.DB())).Elimina(numeroTessera, &errore))
        return rifiuta(c, errore);
    c.out << "Donatore n° Tessera " << numeroTessera << " eliminato." << Qt::endl;
    return kRiuscito;
}

int verifica(Contesto& c) {
    int numeroTessera = 0;
    bool si = false;
    // The card number is parsed first, then exactly one of --si or --no. sì ends up true only for
    // --si.
    if (!tessera(c, &numeroTessera) || !unoDeiDue(c, QStringLiteral("si"), QStringLiteral("no"), &si))
        return kUsoErrato;
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QString errore;
    if (!ArchivioDonatori(dataMod.DB(), ContestoGiornaleDaRiga(dataMod.DB()))
             .Verifica(numeroTessera, si, &errore))
        return rifiuta(c, errore);
    c.out << "Donatore n° Tessera " << numeroTessera << (si ? " verificato." : " non verificato.")
          << Qt::endl;
    return kRiuscito;
}

// The current archive is read from IDSTATO ("P" means Pensionati). A move into the archive the
// donor is already in is refused before Sposta is called.
int sposta(Contesto& c) {
    int numeroTessera = 0;
    bool pensionati = false;
    if (!tessera(c, &numeroTessera) ||
        !unoDeiDue(c, QStringLiteral("pensionati"), QStringLiteral("donatori"), &pensionati))
        return kUsoErrato;
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QSqlDatabase db = dataMod.DB();
    const QVariantMap v = letto(db, numeroTessera);
    if (v.isEmpty())
        return rifiuta(c, ArchivioDonatori::NonTrovato(numeroTessera).testo);
    const bool giaPensionato = v.value(QStringLiteral("IDSTATO")).toString().trimmed() == QLatin1String("P");
    if (giaPensionato == pensionati)
        return rifiuta(c, pensionati ? QStringLiteral("Il donatore è già nell'archivio PENSIONATI.")
                                     : QStringLiteral("Il donatore è già nell'archivio DONATORI."));
    QString errore;
    if (!ArchivioDonatori(db, ContestoGiornaleDaRiga(db))
             .Sposta(numeroTessera, pensionati ? Archivio::Pensionati : Archivio::Donatori, &errore))
        return rifiuta(c, errore);
    c.out << "Donatore n° Tessera " << numeroTessera << " spostato nell'archivio "
          << (pensionati ? "PENSIONATI." : "DONATORI.") << Qt::endl;
    return kRiuscito;
}

// Shared description of --tessera, reused by every command that targets one donor.
OpzioneComando opzioneTessera() {
    return {QStringLiteral("tessera"), true, QStringLiteral("n° Tessera del donatore")};
}

} // namespace

// Each entry gives the command words, the help text, the options and the handler. In each option
// the middle value is true for options that carry a value and false for bare flags such as
// --pensionato, --conferma, --si and --no.
QList<Comando> ComandiDonatori() {
    const QString donatori = QStringLiteral("donatori");
    return {
        {{donatori, QStringLiteral("aggiungi")},
         QStringLiteral("aggiunge un donatore con le regole della scheda e stampa il n° Tessera dato"),
         {{QStringLiteral("cognome"), true, QStringLiteral("cognome (obbligatorio)")},
          {QStringLiteral("sesso"), true, QStringLiteral("M oppure F")},
          {QStringLiteral("nome"), true, QStringLiteral("nome")},
          {QStringLiteral("nato-il"), true, QStringLiteral("data di nascita, AAAA-MM-GG oppure gg/mm/aaaa")},
          {QStringLiteral("tessera"), true, QStringLiteral("n° Tessera (predefinito: il prossimo libero)")},
          {QStringLiteral("codice"), true, QStringLiteral("codice donatore")},
          {QStringLiteral("gruppo"), true, QStringLiteral("gruppo sanguigno")},
          {QStringLiteral("rh"), true, QStringLiteral("fattore Rh, + oppure -")},
          {QStringLiteral("pensionato"), false, QStringLiteral("nell'archivio Pensionati")},
          {QStringLiteral("codice-fiscale"), true,
           QStringLiteral("codice fiscale (controllato; se valido dà sesso e data di nascita non indicati)")},
          {QStringLiteral("conferma"), false,
           QStringLiteral("salva anche se il codice fiscale non corrisponde ai dati o è di un altro")}},
         aggiungi},
        {{donatori, QStringLiteral("consenso")},
         QStringLiteral(
             "imposta e mostra l'informativa firmata e i consensi a SMS, e-mail e posta di un donatore"),
         {opzioneTessera(),
          {QStringLiteral("sms"), true, QStringLiteral("si oppure no")},
          {QStringLiteral("email"), true, QStringLiteral("si oppure no")},
          {QStringLiteral("posta"), true, QStringLiteral("si oppure no")},
          {QStringLiteral("informativa"), true, QStringLiteral("data della firma dell'informativa")}},
         consenso},
        {{donatori, QStringLiteral("verifica-cf")},
         QStringLiteral(
             "elenca i codici fiscali registrati errati, discordi dai dati o ripetuti, con il motivo "
             "(non cambia nulla; uscita 3 se ce ne sono)"),
         {{QStringLiteral("csv"), true, QStringLiteral("file CSV da scrivere invece dell'elenco")}},
         verificaCf},
        {{donatori, QStringLiteral("mostra")},
         QStringLiteral("mostra dati, stato, totali e abilitazioni di un donatore"),
         {opzioneTessera()},
         mostra},
        {{donatori, QStringLiteral("rinumera")},
         QStringLiteral("cambia il n° Tessera di un donatore, con tutte le sue righe"),
         {opzioneTessera(), {QStringLiteral("nuova"), true, QStringLiteral("nuovo n° Tessera")}},
         rinumera},
        {{donatori, QStringLiteral("elimina")},
         QStringLiteral("elimina un donatore"),
         {opzioneTessera()},
         elimina},
        {{donatori, QStringLiteral("verifica")},
         QStringLiteral("segna un donatore come verificato o no"),
         {opzioneTessera(),
          {QStringLiteral("si"), false, QStringLiteral("verificato")},
          {QStringLiteral("no"), false, QStringLiteral("non verificato")}},
         verifica},
        {{donatori, QStringLiteral("sposta")},
         QStringLiteral("sposta un donatore tra gli archivi Donatori e Pensionati"),
         {opzioneTessera(),
          {QStringLiteral("pensionati"), false, QStringLiteral("nell'archivio Pensionati")},
          {QStringLiteral("donatori"), false, QStringLiteral("nell'archivio Donatori")}},
         sposta},
    };
}

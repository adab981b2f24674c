/*
 * Implements the "selezione" command. Options are read into a SelezioneDonatori::Criteri and the
 * requested outputs are checked, all before any connection. Invalid options are thrown as the
 * local UsoErrato struct and turned into kUsoErrato only in seleziona. One selection then feeds
 * the outputs in a fixed order: CSV, SYLK, labels and list or letter PDF, then SMS or storing the
 * reminder date. Outputs sent by post or SMS come from the selection re-run with that channel set,
 * so those who refused it are left out. The CSV and the list PDF use the unfiltered selection.
 */
#include "ComandiSelezione.h"

#include "CaricaImpostazioni.h"
#include "ElencoGiornalini.h"
#include "EsportazioneSylk.h"
#include "EtichetteIndirizzi.h"
#include "FileCsv.h"
#include "FoglioEtichette.h"
#include "GatewaySms.h"
#include "InvioSms.h"
#include "LetteraSollecito.h"
#include "ParametriDaRiga.h"
#include "Report.h"
#include "SelezioneDonatori.h"
#include "Sessione.h"
#include "TDataMod.h"
#include "UscitaReport.h"
#include "ValoriPostazione.h"
#include "VariabiliSessione.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace {

using S = SelezioneDonatori;

// Carries the message of an invalid option. Thrown by the option readers below and caught in
// seleziona.
struct UsoErrato {
    QString messaggio;
};

// An absent option gives the default. A present value that DataDaRiga cannot read throws rather
// than falling back.
QDate data(const Contesto& c, const QString& nome, const QDate& predefinita) {
    if (!c.ha(nome))
        return predefinita;
    const QDate letta = DataDaRiga(c.valore(nome));
    if (letta.isValid())
        return letta;
    throw UsoErrato{QStringLiteral("Data non valida per --%1: \"%2\"").arg(nome, c.valore(nome))};
}

// Only given values are range-checked, from 0 to 36500. An absent option returns the default
// untouched, which is how criteri can pass -1 for --giorni. "-5", "abc" or "40000" throw.
int intero(const Contesto& c, const QString& nome, int predefinito) {
    if (!c.ha(nome))
        return predefinito;
    bool ok = false;
    const int letto = c.valore(nome).toInt(&ok);
    if (!ok || letto < 0 || letto > 36500)
        throw UsoErrato{QStringLiteral("Valore non valido per --%1: \"%2\"").arg(nome, c.valore(nome))};
    return letto;
}

// Exact, case-sensitive lookup of the option value. An unknown value throws and lists the accepted
// keys, in QHash iteration order, which is not fixed.
template <typename E>
E scelta(const Contesto& c, const QString& nome, const QHash<QString, E>& valori, E predefinito) {
    if (!c.ha(nome))
        return predefinito;
    const auto trovato = valori.constFind(c.valore(nome));
    if (trovato == valori.cend())
        throw UsoErrato{
            QStringLiteral("--%1 vuole uno tra: %2").arg(nome, QStringList(valori.keys()).join(", "))};
    return trovato.value();
}

// The state letters, comma-separated: any other letter or word is refused
// rather than read as "all states" or as a state nobody asked for.
QString stati(const QString& valore) {
    static const QString kLettere = QStringLiteral("AESCIXD");
    QString scelti;
    // Each comma-separated part is trimmed and upper-cased, so "a, e" gives "AE". An empty part,
    // as in "A," or an empty value, has size 0 and throws. Repeats are kept, so "A,A" gives "AA".
    for (const QString& parte : valore.split(QLatin1Char(','))) {
        const QString lettera = parte.trimmed().toUpper();
        if (lettera.size() != 1 || !kLettere.contains(lettera))
            throw UsoErrato{
                QStringLiteral("--stati vuole lettere tra %1 separate da virgole (non \"%2\")")
                    .arg(
                        QStringList(kLettere.split(QString(), Qt::SkipEmptyParts)).join(QStringLiteral(", ")),
                        parte.trimmed())};
        scelti += lettera;
    }
    return scelti;
}

S::Criteri criteri(const Contesto& c) {
    S::Criteri k;
    k.modo = c.ha(QStringLiteral("disponibilita")) ? S::Modo::Disponibilita : S::Modo::Selezione;
    // Outside availability mode the person type defaults to Donatori; an unknown word throws
    // through scelta.
    k.tipo = scelta<S::Tipo>(c, QStringLiteral("tipo-donatori"),
                             {{"tutti", S::Tipo::Tutti},
                              {"donatori", S::Tipo::Donatori},
                              {"pensionati", S::Tipo::Pensionati},
                              {"simpatizzanti", S::Tipo::Simpatizzanti}},
                             S::Tipo::Donatori);
    // Without --stati, k.stati keeps whatever Criteri starts with.
    if (c.ha(QStringLiteral("stati")))
        k.stati = stati(c.valore(QStringLiteral("stati")));
    k.citta = c.valore(QStringLiteral("citta"));
    k.ordine = scelta<S::Ordine>(c, QStringLiteral("ordine"),
                                 {{"citta-indirizzo", S::Ordine::CittaIndirizzo},
                                  {"citta-donatore", S::Ordine::CittaDonatore},
                                  {"donatore", S::Ordine::Donatore},
                                  {"ultima", S::Ordine::UltimaDonazione}},
                                 S::Ordine::Donatore);
    // In availability mode --tipo-donatori is overridden to Donatori, and --tipo becomes required.
    if (k.modo == S::Modo::Disponibilita) {
        k.tipo = S::Tipo::Donatori;
        k.tipoDonazione = c.valore(QStringLiteral("tipo")).trimmed().toUpper();
        if (k.tipoDonazione.isEmpty())
            throw UsoErrato{QStringLiteral("Scegliere il tipo di Donazione (--tipo)")};
        // Defaults when absent: today for alla-data, 0 for eta-max, an invalid QDate for
        // non-sollecitati-dal, and -1 for giorni.
        k.allaData = data(c, QStringLiteral("alla-data"), QDate::currentDate());
        k.gruppoSanguigno = c.valore(QStringLiteral("gruppo")).trimmed().toUpper();
        k.rh = c.valore(QStringLiteral("rh")).trimmed();
        // After trimming, --rh may be empty, "+" or "-"; anything else throws.
        if (!k.rh.isEmpty() && k.rh != QLatin1String("+") && k.rh != QLatin1String("-"))
            throw UsoErrato{QStringLiteral("--rh vuole uno tra: +, - (non \"%1\")").arg(k.rh)};
        k.etaMassima = intero(c, QStringLiteral("eta-max"), 0);
        k.nonSollecitatiDal = data(c, QStringLiteral("non-sollecitati-dal"), QDate());
        k.giorniSenzaDonare = intero(c, QStringLiteral("giorni"), -1);
    }
    return k;
}

// Writes the selection's column names and rows through FileCsv.
bool scriviCsv(const QString& percorso, const RigheDati& righe, QString* errore) {
    return FileCsv::Scrivi(percorso, righe.campi, righe.righe, errore);
}

// The confirmation agrees with the label: a label ending in 'a' gets "scritta". "Lettera" gives
// "Lettera scritta in FILE (N pagine)", while "Elenco" and "Foglio di etichette" give "scritto".
bool pdf(Contesto& c, Report& report, const QString& file, const char* cosa) {
    QString errore;
    int pagine = 0;
    if (!UscitaReport::esportaPdf(report, file, &pagine, errore)) {
        c.err << errore << Qt::endl;
        return false;
    }
    c.out << cosa << (QByteArray(cosa).endsWith('a') ? " scritta" : " scritto") << " in " << file << " ("
          << pagine << " pagine)" << Qt::endl;
    return true;
}

// righe: the whole selection (the list); posta: the same without those who
// refused the post (letters and address labels).
bool stampe(Contesto& c, QSqlDatabase db, const S::Criteri& k, const RigheDati& righe,
            const RigheDati& posta) {
    // Session data and the variable provider are set before any report is prepared. variabili is a
    // local whose address goes to FornitoreVariabili::imposta, so it lasts only until stampe
    // returns.
    const bool intestazione = !c.ha(QStringLiteral("senza-intestazione"));
    const DatiStampaSezione sezione = ComponiDatiSezione(db);
    sessione().NomeSezione = sezione.nome;
    sessione().DatiSezione = sezione.datiSezione;
    VariabiliSessione variabili;
    FornitoreVariabili::imposta(&variabili);
    const QString etichette = c.valore(QStringLiteral("etichette"));
    // The label sheet can be asked without --pdf. A non-empty error stops the command. An empty
    // optional with no error falls back to the default INDIRIZZI sheet from nuove.
    if (!etichette.isEmpty()) {
        QString errore;
        const std::optional<ImpostazioniEtichette> foglio =
            ImpostazioniEtichette::leggi(db, ImpostazioniEtichette::kIndirizzi, &errore);
        if (!errore.isEmpty()) {
            c.err << errore << Qt::endl;
            return false;
        }
        Report report;
        // Labels use posta, the list without those who refused the post.
        EtichetteIndirizzi::Prepara(
            report, posta,
            FoglioEtichette(foglio.value_or(ImpostazioniEtichette::nuove(ImpostazioniEtichette::kIndirizzi))),
            c.ha(QStringLiteral("evidenzia")));
        // If the labels are written and the PDF below then fails, the label file stays on disk.
        if (!pdf(c, report, etichette, "Foglio di etichette"))
            return false;
    }
    const QString file = c.valore(QStringLiteral("pdf"));
    if (file.isEmpty())
        return true;
    Report report;
    // With --lettera, the PDF holds the letter for the available people in posta only. Otherwise
    // it holds the list of every row in righe.
    if (c.ha(QStringLiteral("lettera"))) {
        QString errore;
        if (!LetteraSollecito::Prepara(report, S::SoloDisponibili(posta), c.valore(QStringLiteral("lettera")),
                                       intestazione, &errore)) {
            c.err << errore << Qt::endl;
            return false;
        }
        return pdf(c, report, file, "Lettera");
    }
    // Outside availability mode k.tipoDonazione is empty, and it is passed to DescrizioneTipo as
    // it is.
    ElencoGiornalini::Prepara(report, k, righe, ElencoGiornalini::DescrizioneTipo(db, k.tipoDonazione), {},
                              intestazione);
    return pdf(c, report, file, "Elenco");
}

bool sms(Contesto& c, QSqlDatabase db, const RigheDati& selezione, bool memorizza) {
    const RigheDati righe = S::SoloDisponibili(selezione);
    // simplified() collapses whitespace exactly as controllaUscite did, so the 160-character check
    // holds for the text that is sent.
    const QString testo = c.valore(QStringLiteral("sms")).simplified();
    InvioSms invio(GatewaySms::DellaPostazione());
    invio.suRiga = [&c](const QString& riga, InvioSms::Colore) { c.out << riga << Qt::endl; };
    const InvioSms::Conteggi esito =
        invio.invia(S::Cellulari(righe), testo, ValoriPostazione::leggi().mittenteSMS);
    c.out << "Operazione Terminata. Sollecitati " << esito.inviati << " donatori" << Qt::endl;
    if (memorizza) {
        QString errore;
        // Only rows whose mobile numbers are in numeriInviati get today's reminder date. A
        // negative count means failure, with errore set.
        const int n = S::MemorizzaSollecito(db, S::ConCellulari(righe, esito.numeriInviati),
                                            QDate::currentDate(), &errore);
        if (n < 0) {
            c.err << errore << Qt::endl;
            return false;
        }
        c.out << "Data sollecito memorizzata per " << n << " donatori" << Qt::endl;
    }
    // Any failed SMS makes the command fail, even though the others were sent and their dates
    // stored.
    return esito.falliti == 0;
}

// The selection again without those who refused the channel; says how many.
bool senzaRifiuti(Contesto& c, QSqlDatabase db, S::Criteri k, S::Canale canale, RigheDati* righe) {
    // k is taken by value, so setting the channel never changes the caller's criteria.
    k.canale = canale;
    QString errore;
    int esclusi = 0;
    // Re-runs the selection into *righe. esclusi counts those dropped for having refused the
    // channel.
    if (!S::Seleziona(db, k, righe, &errore, &esclusi)) {
        c.err << errore << Qt::endl;
        return false;
    }
    if (esclusi > 0)
        c.out << S::TestoEsclusi(canale, esclusi) << Qt::endl;
    return true;
}

// Checks of the options that need no database: an output, and the letter's
// and SMS's own conditions.
void controllaUscite(const Contesto& c, const S::Criteri& k) {
    const QStringList uscite{QStringLiteral("csv"),       QStringLiteral("pdf"),
                             QStringLiteral("etichette"), QStringLiteral("sylk"),
                             QStringLiteral("sms"),       QStringLiteral("memorizza-sollecito")};
    // At least one of the six output options must be present.
    if (std::none_of(uscite.cbegin(), uscite.cend(), [&c](const QString& u) { return c.ha(u); }))
        throw UsoErrato{QStringLiteral("Indicare un'uscita: --csv FILE, --pdf FILE (elenco, o lettera con "
                                       "--lettera), --etichette FILE.pdf, "
                                       "--sylk FILE, "
                                       "--sms TESTO (o --memorizza-sollecito).")};
    // A letter needs --pdf and availability mode, since it goes only to available donors.
    if (c.ha(QStringLiteral("lettera")) && !c.ha(QStringLiteral("pdf")))
        throw UsoErrato{QStringLiteral("La lettera si stampa in PDF: aggiungere --pdf FILE.")};
    if (c.ha(QStringLiteral("lettera")) && k.modo != S::Modo::Disponibilita)
        throw UsoErrato{
            QStringLiteral("La lettera di sollecito è per i donatori disponibili (--disponibilita).")};
    if (!c.ha(QStringLiteral("sms")))
        return;
    // SMS are allowed only for the types PermetteSms accepts. In availability mode tipo has
    // already been forced to Donatori.
    if (!S::PermetteSms(k.tipo))
        throw UsoErrato{S::kSmsSoloDonatori};
    const QString testo = c.valore(QStringLiteral("sms")).simplified();
    // Length is measured after simplified(): "  Ciao   a tutti " counts as 12 characters.
    if (testo.size() > 160)
        throw UsoErrato{
            QStringLiteral("Testo SMS troppo lungo: %1 caratteri, al massimo 160.").arg(testo.size())};
}

int seleziona(Contesto& c) {
    S::Criteri k;
    try {
        // criteri must run first, because controllaUscite reads k.modo and k.tipo from it.
        k = criteri(c);
        controllaUscite(c, k);
    } catch (const UsoErrato& errore) {
        c.err << errore.messaggio << Qt::endl;
        return kUsoErrato;
    }
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    RigheDati righe;
    QString errore;
    if (!S::Seleziona(dataMod.DB(), k, &righe, &errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    // An empty selection is a failure, and no file is written.
    if (righe.righe.isEmpty()) {
        c.err << "Nessun Donatore Selezionato!" << Qt::endl;
        return kFallito;
    }
    c.out << "Selezionati: " << righe.righe.size() << Qt::endl;
    if (k.modo == S::Modo::Disponibilita)
        c.out << "Disponibili: " << S::SoloDisponibili(righe).righe.size() << Qt::endl;
    const QString csv = c.valore(QStringLiteral("csv"));
    // The CSV carries the whole selection, including people not available and those who refused
    // the post.
    if (!csv.isEmpty() && !scriviCsv(csv, righe, &errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    // What goes by post or SMS leaves out whoever refused that channel.
    RigheDati posta = righe;
    // The post-filtered run happens only for letter, labels or SYLK. Otherwise posta stays a copy
    // of righe, and that copy is what the reminder-date branch below stores.
    if (c.ha(QStringLiteral("lettera")) || c.ha(QStringLiteral("etichette")) ||
        c.ha(QStringLiteral("sylk"))) {
        if (!senzaRifiuti(c, dataMod.DB(), k, S::Canale::Posta, &posta))
            return kFallito;
    }
    const QString sylk = c.valore(QStringLiteral("sylk"));
    // SYLK is written from posta, after the CSV and before any PDF.
    if (!sylk.isEmpty() && !EsportazioneSylk::Scrivi(sylk, posta, &errore)) {
        c.err << "Impossibile scrivere " << sylk << ": " << errore << Qt::endl;
        return kFallito;
    }
    if (!stampe(c, dataMod.DB(), k, righe, posta))
        return kFallito;
    const bool memorizza = c.ha(QStringLiteral("memorizza-sollecito"));
    // With --sms the SMS branch settles the exit code and handles --memorizza-sollecito itself, so
    // the code below runs only without it.
    if (c.ha(QStringLiteral("sms"))) {
        RigheDati perSms;
        if (!senzaRifiuti(c, dataMod.DB(), k, S::Canale::Sms, &perSms))
            return kFallito;
        return sms(c, dataMod.DB(), perSms, memorizza) ? kRiuscito : kFallito;
    }
    // Without SMS, the reminder date is stored only in availability mode. --memorizza-sollecito
    // elsewhere ends with success and does nothing.
    if (!memorizza || k.modo != S::Modo::Disponibilita)
        return kRiuscito;
    // Nobody is taken as reminded by a letter he refused to receive.
    const int sollecitati = S::MemorizzaSollecito(dataMod.DB(), posta, QDate::currentDate(), &errore);
    if (sollecitati < 0) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    c.out << "Operazione Terminata. Sollecitati " << sollecitati << " donatori" << Qt::endl;
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiSelezione() {
    // Builds an option from C strings: the name as Latin-1 and the help as UTF-8, which keeps
    // accented help text intact.
    const auto o = [](const char* nome, bool valore, const char* aiuto) {
        return OpzioneComando{QLatin1String(nome), valore, QString::fromUtf8(aiuto)};
    };
    return {
        {{QStringLiteral("selezione")},
         QStringLiteral("donatori, pensionati o simpatizzanti come la stampa Indirizzi/Disponibilità: CSV, "
                        "elenco, lettera, SYLK, SMS"),
         {o("disponibilita", false, "donatori disponibili a un tipo di donazione a una data"),
          o("tipo", true, "tipo di donazione (con --disponibilita)"),
          o("alla-data", true, "data della disponibilità (oggi se manca)"),
          o("gruppo", true, "gruppo sanguigno"),
          o("rh", true, "+ o -"),
          o("eta-max", true, "età massima in anni compiuti"),
          o("non-sollecitati-dal", true, "non sollecitati da quella data"),
          o("giorni", true, "che non donano da almeno N giorni"),
          o("tipo-donatori", true, "tutti, donatori, pensionati o simpatizzanti"),
          o("stati", true, "stati, per esempio A,E (Attivi, Esami)"),
          o("citta", true, "solo una città"),
          o("ordine", true, "citta-indirizzo, citta-donatore, donatore o ultima"),
          o("csv", true, "file CSV da scrivere (UTF-8, virgole, date AAAA-MM-GG)"),
          o("pdf", true, "elenco in PDF (la lettera con --lettera)"),
          o("lettera", true, "lettera di sollecito RTF da unire ai disponibili (con --pdf)"),
          o("senza-intestazione", false, "senza il riquadro d'intestazione della sezione"),
          o("etichette", true, "etichette indirizzi dei disponibili sul foglio INDIRIZZI, in PDF"),
          o("evidenzia", false, "con --etichette: nome e CAP in grassetto"),
          o("sylk", true, "indirizzi per le etichette in un foglio di calcolo SYLK (.xls)"),
          o("sms", true, "invia questo SMS di sollecito ai cellulari della selezione"),
          o("memorizza-sollecito", false,
            "memorizza oggi come data di sollecito dei disponibili (con --sms: di quelli raggiunti)")},
         seleziona},
    };
}

/*
 * Defines the "stampa ..." commands, each writing one list as a PDF, and CreaApplicazione, which
 * picks the kind of Qt application. Every command is built by comando, which appends
 * --senza-intestazione and --pdf and wraps a Composizione in stampa. stampa checks --pdf,
 * connects, runs the composer, sets the section data in the session, prepares the report with
 * ReportElenco and exports it. Composers throw UsoErrato for bad options, which become kUsoErrato.
 * Several options are checked against the database (types, group, milestones, city length), so
 * option parsing happens after connecting.
 */
#include "ComandiStampa.h"

#include "Accesso.h"
#include "CaricaImpostazioni.h"
#include "CriteriElenco.h"
#include "ElencoBenemerenze.h"
#include "ElencoDonazioni.h"
#include "ElencoDonazioniPeriodo.h"
#include "ElencoNuoviDonatori.h"
#include "ElencoTraguardi.h"
#include "FiltroDati.h"
#include "LunghezzeColonne.h"
#include "ParametriDaRiga.h"
#include "Report.h"
#include "ReportElenco.h"
#include "Sessione.h"
#include "StampaDonatori.h"
#include "TDataMod.h"
#include "UscitaReport.h"
#include "VariabiliSessione.h"

#include <QApplication>
#include <QDate>
#include <QGuiApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <limits>
#include <optional>

using namespace CriteriElenco;

namespace {

// Dates on the command line must match this pattern exactly: four-digit year, month, day, with
// dashes. A day-first form is refused.
const QString kFormatoData = QStringLiteral("yyyy-MM-dd");

// A wrong option: the message, then the usage exit code.
struct UsoErrato {
    QString messaggio;
};

// Only an option given with a value counts (c.valori), and a given but unreadable date throws
// instead of taking the default.
QDate data(const Contesto& c, const QString& nome, const QDate& predefinita) {
    if (!c.valori.contains(nome))
        return predefinita;
    const QDate letta = QDate::fromString(c.valore(nome), kFormatoData);
    if (!letta.isValid())
        throw UsoErrato{
            QStringLiteral("Data non valida per --%1: \"%2\" (usare AAAA-MM-GG)").arg(nome, c.valore(nome))};
    return letta;
}

// Bounds are inclusive and apply only to given values. The default is returned unchecked, so
// gruppo can use 0 as "no group" with a minimum of 1.
int intero(const Contesto& c, const QString& nome, int predefinito, int minimo, int massimo) {
    if (!c.valori.contains(nome))
        return predefinito;
    bool ok = false;
    const int letto = c.valore(nome).toInt(&ok);
    if (!ok || letto < minimo || letto > massimo)
        throw UsoErrato{QStringLiteral("Valore non valido per --%1: \"%2\" (da %3 a %4)")
                            .arg(nome, c.valore(nome))
                            .arg(minimo)
                            .arg(massimo)};
    return letto;
}

Ordine ordine(const Contesto& c) {
    // Case-insensitive; "tessera" when absent.
    const QString scelto = c.valore(QStringLiteral("ordine"), QStringLiteral("tessera")).toLower();
    if (scelto != QLatin1String("tessera") && scelto != QLatin1String("donatore"))
        throw UsoErrato{QStringLiteral("Ordine non valido: \"%1\" (tessera o donatore)").arg(scelto)};
    return scelto == QLatin1String("tessera") ? Ordine::Tessera : Ordine::Donatore;
}

// The types named by --tipi, in the order of the list; all when not given.
QList<TipoDonazione> tipi(const Contesto& c, QSqlDatabase db) {
    // The result follows the order of TipiDonazione, not the typed order: "B,A" yields A then B
    // when the database lists A first.
    const QList<TipoDonazione> tutti = TipiDonazione(db);
    if (!c.valori.contains(QStringLiteral("tipi")))
        return tutti;
    QStringList codici;
    for (const QString& codice : c.valore(QStringLiteral("tipi")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        codici << codice.trimmed().toUpper();
    QList<TipoDonazione> scelti;
    for (const TipoDonazione& tipo : tutti)
        if (codici.removeAll(tipo.codice) > 0)
            scelti << tipo;
    if (!codici.isEmpty() || scelti.isEmpty())
        throw UsoErrato{
            QStringLiteral("Tipi di donazione non validi in --tipi: \"%1\"").arg(c.valore("tipi"))};
    return scelti;
}

QString stato(const Contesto& c) {
    // One letter, case-insensitive, "T" when absent. An empty or multi-letter value fails the size
    // test before the lookup.
    const QString scelto = c.valore(QStringLiteral("stato"), QStringLiteral("T")).toUpper();
    if (scelto.size() != 1 || !QStringLiteral("TAESCIXD").contains(scelto))
        throw UsoErrato{QStringLiteral("Stato non valido: \"%1\" (T, A, E, S, C, I, X o D)").arg(scelto)};
    return scelto;
}

GruppoSezione gruppo(const Contesto& c, QSqlDatabase db) {
    // Absent gives 0 and an empty GruppoSezione, meaning no filter. A given number must be at
    // least 1 and name a group of the current section, or it is a usage error.
    const int id = intero(c, QStringLiteral("gruppo"), 0, 1, std::numeric_limits<int>::max());
    if (id == 0)
        return {};
    const std::optional<QString> nome = NomeGruppo(db, id, Accesso::IdSezione(db));
    if (!nome)
        throw UsoErrato{QStringLiteral("Gruppo della sezione sconosciuto: %1").arg(id)};
    return {id, *nome};
}

// A milestone given by its number of donations; by default the first or the last one.
int traguardo(const Contesto& c, const QString& nome, const QList<ElencoTraguardi::Traguardo>& traguardi,
              bool primo) {
    // By default the donation count of the first or last milestone, or 0 when none are defined.
    const int predefinito =
        traguardi.isEmpty() ? 0 : (primo ? traguardi.first() : traguardi.last()).donazioni;
    return intero(c, nome, predefinito, 0, std::numeric_limits<int>::max());
}

using Composizione = std::function<StampaElenco(const Contesto&, QSqlDatabase, bool intestazione)>;

int stampa(Contesto& c, const Composizione& componi) {
    const QString pdf = c.valore(QStringLiteral("pdf"));
    // Checked before connecting: without --pdf nothing is opened.
    if (pdf.isEmpty()) {
        c.err << "Indicare il file da scrivere con --pdf FILE: da riga di comando gli elenchi si stampano "
                 "solo in PDF."
              << Qt::endl;
        return kUsoErrato;
    }
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    StampaElenco elenco;
    try {
        // The header box is printed unless the --senza-intestazione flag is present.
        elenco = componi(c, dataMod.DB(), !c.flag.contains(QStringLiteral("senza-intestazione")));
    } catch (const UsoErrato& errore) {
        c.err << errore.messaggio << Qt::endl;
        return kUsoErrato;
    }
    // Section data and the variable provider are set before Prepara. variabili is local but
    // outlives the export, since both happen in this function.
    const DatiStampaSezione sezione = ComponiDatiSezione(dataMod.DB());
    sessione().NomeSezione = sezione.nome;
    sessione().DatiSezione = sezione.datiSezione;
    VariabiliSessione variabili;
    FornitoreVariabili::imposta(&variabili);

    Report report;
    // A failed Prepara ends with kFallito and prints nothing here.
    if (!ReportElenco::Prepara(elenco, dataMod.DB(), report))
        return kFallito;
    QString errore;
    int pagine = 0;
    if (!UscitaReport::esportaPdf(report, pdf, &pagine, errore)) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    c.out << "Elenco scritto in " << pdf << " (" << pagine << " pagine)" << Qt::endl;
    return kRiuscito;
}

const OpzioneComando kPdf{QStringLiteral("pdf"), true, QStringLiteral("file PDF da scrivere (obbligatorio)")};
const OpzioneComando kSenzaIntestazione{QStringLiteral("senza-intestazione"), false,
                                        QStringLiteral("senza il riquadro d'intestazione della sezione")};
const OpzioneComando kGruppo{QStringLiteral("gruppo"), true,
                             QStringLiteral("solo i donatori di quel gruppo della sezione (numero)")};
const OpzioneComando kTipi{
    QStringLiteral("tipi"), true,
    QStringLiteral("codici dei tipi di donazione separati da virgole (predefinito: tutti)")};
const OpzioneComando kOrdine{QStringLiteral("ordine"), true,
                             QStringLiteral("tessera (predefinito) o donatore")};

// Help text for a date option that names its default, for example "oggi".
OpzioneComando dataOpzione(const QString& nome, const QString& predefinita) {
    return {nome, true, QStringLiteral("data AAAA-MM-GG (predefinita: %1)").arg(predefinita)};
}

StampaElenco donazioni(const Contesto& c, QSqlDatabase db, bool intestazione) {
    ElencoDonazioni::Opzioni o;
    // Default is today to today, so a bare "stampa donazioni" lists only the current day.
    o.dal = data(c, QStringLiteral("dal"), QDate::currentDate());
    o.al = data(c, QStringLiteral("al"), QDate::currentDate());
    o.ordine = ordine(c);
    o.tipi = tipi(c, db);
    o.gruppo = gruppo(c, db);
    o.intestazione = intestazione;
    return ElencoDonazioni::Componi(o);
}

StampaElenco donazioniPeriodo(const Contesto& c, QSqlDatabase db, bool intestazione) {
    ElencoDonazioniPeriodo::Opzioni o;
    o.dal = data(c, QStringLiteral("dal"), QDate::currentDate());
    o.al = data(c, QStringLiteral("al"), QDate::currentDate());
    o.ordine = ordine(c);
    o.stato = stato(c);
    // Minimum number of donations, 1 to 999, default 1.
    o.minimo = intero(c, QStringLiteral("minimo"), 1, 1, 999);
    o.dettaglio = c.flag.contains(QStringLiteral("dettaglio"));
    o.tipi = tipi(c, db);
    o.gruppo = gruppo(c, db);
    o.intestazione = intestazione;
    return ElencoDonazioniPeriodo::Componi(o);
}

StampaElenco nuoviDonatori(const Contesto& c, QSqlDatabase, bool intestazione) {
    // Defaults cover the current calendar year, 1 January to 31 December.
    const int anno = QDate::currentDate().year();
    return ElencoNuoviDonatori::Componi({data(c, QStringLiteral("dal"), QDate(anno, 1, 1)),
                                         data(c, QStringLiteral("al"), QDate(anno, 12, 31)), intestazione});
}

StampaElenco traguardi(const Contesto& c, QSqlDatabase db, bool intestazione) {
    const int anno = QDate::currentDate().year();
    const QList<ElencoTraguardi::Traguardo> elenco = ElencoTraguardi::Traguardi(db);
    ElencoTraguardi::Opzioni o;
    o.da = traguardo(c, QStringLiteral("da"), elenco, true);
    o.a = traguardo(c, QStringLiteral("a"), elenco, false);
    o.dal = data(c, QStringLiteral("dal"), QDate(anno, 1, 1));
    o.al = data(c, QStringLiteral("al"), QDate(anno, 12, 31));
    o.citta = c.valore(QStringLiteral("citta"));
    // The city may not exceed the length of the SCITTA column. When LunghezzeColonne reports 0 or
    // less, no limit is applied.
    const int massimo = LunghezzeColonne(db, QStringLiteral("TB_DONATORI")).massimo(QStringLiteral("SCITTA"));
    if (massimo > 0 && o.citta.size() > massimo)
        throw UsoErrato{
            QStringLiteral("Città troppo lunga in --citta: al massimo %1 caratteri.").arg(massimo)};
    o.gruppo = gruppo(c, db);
    o.intestazione = intestazione;
    return ElencoTraguardi::Componi(o);
}

StampaElenco benemerenze(const Contesto&, QSqlDatabase, bool intestazione) {
    return ElencoBenemerenze::Componi({intestazione});
}

StampaElenco scheda(const Contesto& c, QSqlDatabase db, bool intestazione) {
    // --tessera is required. The card is then looked up, and a missing donor or a failed query is
    // a usage error.
    if (!c.valori.contains(QStringLiteral("tessera")))
        throw UsoErrato{QStringLiteral("Indicare la tessera del donatore con --tessera N.")};
    StampaDonatori::Opzioni o;
    o.tessera = intero(c, QStringLiteral("tessera"), 0, 1, std::numeric_limits<int>::max());
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT IDSTATO FROM TB_DONATORI WHERE ITESSERA = ?"));
    q.addBindValue(o.tessera);
    if (!q.exec() || !q.next())
        throw UsoErrato{QStringLiteral("Donatore con tessera n° %1 non trovato.").arg(o.tessera)};
    // The card belongs to the pensioners' archive when its trimmed IDSTATO is "P".
    o.pensionati = q.value(0).toString().trimmed() == QLatin1String("P");
    o.intestazione = intestazione;
    return StampaDonatori::Componi(o);
}

// The print filter's fields as options: a value ("ROS*" for "starts with")
// or, for the card number, a range.
const QList<QPair<QString, QString>> kFiltriDonatori{
    {QStringLiteral("cognome"), QStringLiteral("SCOGNOME")},
    {QStringLiteral("nome"), QStringLiteral("SNOME")},
    {QStringLiteral("citta"), QStringLiteral("SCITTA")},
    {QStringLiteral("cap"), QStringLiteral("SCAP")},
    {QStringLiteral("provincia"), QStringLiteral("SPROVINCIA")},
    {QStringLiteral("sesso"), QStringLiteral("SSESSO")},
    {QStringLiteral("stato"), QStringLiteral("IDSTATO")},
    {QStringLiteral("gruppo-sanguigno"), QStringLiteral("IDSGRUPPO")},
    {QStringLiteral("rh"), QStringLiteral("SRH")}};

StampaElenco donatori(const Contesto& c, QSqlDatabase db, bool intestazione) {
    StampaDonatori::Opzioni o;
    o.scelta = StampaDonatori::kElenco;
    o.pensionati = c.flag.contains(QStringLiteral("pensionati"));
    o.gruppo = gruppo(c, db);
    o.intestazione = intestazione;
    const QString scelto = c.valore(QStringLiteral("ordine"), QStringLiteral("tessera")).toLower();
    // Case-insensitive choice of order among four keys, "tessera" when absent.
    const QMap<QString, StampaDonatori::Ordine> ordini{
        {QStringLiteral("tessera"), StampaDonatori::Ordine::Tessera},
        {QStringLiteral("codice"), StampaDonatori::Ordine::Codice},
        {QStringLiteral("nominativo"), StampaDonatori::Ordine::Nominativo},
        {QStringLiteral("gruppo"), StampaDonatori::Ordine::Gruppo}};
    if (!ordini.contains(scelto))
        throw UsoErrato{
            QStringLiteral("Ordine non valido: \"%1\" (tessera, codice, nominativo o gruppo)").arg(scelto)};
    o.ordine = ordini.value(scelto);
    // The card range comes from --tessera-da and --tessera-a and is added only when not empty.
    CriterioFiltro tessere{QStringLiteral("ITESSERA"),
                           {},
                           c.valore(QStringLiteral("tessera-da")),
                           c.valore(QStringLiteral("tessera-a"))};
    if (!tessere.vuoto())
        o.criteri << tessere;
    // Each filter option given adds a criterion on its column. FiltroDati then builds o.condizione
    // from the TB_DONATORI record and the driver, and any error text it returns becomes a usage
    // error.
    for (const auto& [opzione, campo] : kFiltriDonatori)
        if (c.valori.contains(opzione))
            o.criteri << CriterioFiltro{campo, c.valore(opzione), {}, {}};
    QString errore;
    if (!FiltroDati::condizione(db.record(QStringLiteral("TB_DONATORI")), o.criteri, db.driver(),
                                &o.condizione, &errore))
        throw UsoErrato{errore};
    return StampaDonatori::Componi(o);
}

Comando comando(const QString& elenco, const QString& descrizione, QList<OpzioneComando> opzioni,
                const Composizione& componi) {
    // The common options are appended last, so they follow the specific ones. The lambda copies
    // componi, so the returned command owns it.
    opzioni << kSenzaIntestazione << kPdf;
    return {{QStringLiteral("stampa"), elenco}, descrizione, opzioni, [componi](Contesto& c) {
                return stampa(c, componi);
            }};
}

QList<OpzioneComando> opzioniDonatori() {
    QList<OpzioneComando> opzioni{{QStringLiteral("pensionati"), false,
                                   QStringLiteral("l'archivio dei pensionati invece dei donatori")},
                                  {QStringLiteral("ordine"), true,
                                   QStringLiteral("tessera (predefinito), codice, nominativo o gruppo")},
                                  kGruppo,
                                  {QStringLiteral("tessera-da"), true, QStringLiteral("dalla tessera")},
                                  {QStringLiteral("tessera-a"), true, QStringLiteral("alla tessera")}};
    // The help names the column, for example "solo SCOGNOME uguale al valore".
    for (const auto& [opzione, campo] : kFiltriDonatori)
        opzioni << OpzioneComando{
            opzione, true,
            QStringLiteral("solo %1 uguale al valore (\"VAL*\": che inizia con VAL)").arg(campo)};
    return opzioni;
}

} // namespace

QList<Comando> ComandiStampa() {
    const QString oggi = QStringLiteral("oggi");
    const QString inizioAnno = QStringLiteral("1 gennaio dell'anno in corso");
    const QString fineAnno = QStringLiteral("31 dicembre dell'anno in corso");
    return {
        comando(QStringLiteral("donazioni"),
                QStringLiteral("elenco delle donazioni di un giorno o di un periodo"),
                {dataOpzione(QStringLiteral("dal"), oggi), dataOpzione(QStringLiteral("al"), oggi), kTipi,
                 kOrdine, kGruppo},
                donazioni),
        comando(QStringLiteral("donazioni-periodo"),
                QStringLiteral("donatori con le donazioni di un periodo, per stato e numero minimo"),
                {dataOpzione(QStringLiteral("dal"), oggi),
                 dataOpzione(QStringLiteral("al"), oggi),
                 kTipi,
                 {QStringLiteral("stato"), true,
                  QStringLiteral("solo donatori nello stato T (tutti, predefinito), A, E, S, C, I, X o D")},
                 {QStringLiteral("minimo"), true, QStringLiteral("numero minimo di donazioni, da 1 a 999")},
                 kOrdine,
                 {QStringLiteral("dettaglio"), false, QStringLiteral("stampa il dettaglio delle donazioni")},
                 kGruppo},
                donazioniPeriodo),
        comando(QStringLiteral("nuovi-donatori"), QStringLiteral("donatori iscritti in un periodo"),
                {dataOpzione(QStringLiteral("dal"), inizioAnno), dataOpzione(QStringLiteral("al"), fineAnno)},
                nuoviDonatori),
        comando(QStringLiteral("traguardi"),
                QStringLiteral("donatori che hanno raggiunto un traguardo nel periodo"),
                {{QStringLiteral("da"), true,
                  QStringLiteral("donazioni del primo traguardo (predefinito: il primo)")},
                 {QStringLiteral("a"), true,
                  QStringLiteral("donazioni dell'ultimo traguardo (predefinito: l'ultimo)")},
                 dataOpzione(QStringLiteral("dal"), inizioAnno),
                 dataOpzione(QStringLiteral("al"), fineAnno),
                 {QStringLiteral("citta"), true, QStringLiteral("solo i donatori di quella città")},
                 kGruppo},
                traguardi),
        comando(QStringLiteral("benemerenze"), QStringLiteral("benemerenze consegnate"), {}, benemerenze),
        comando(QStringLiteral("scheda"), QStringLiteral("scheda di un donatore (orizzontale)"),
                {{QStringLiteral("tessera"), true, QStringLiteral("tessera del donatore (obbligatoria)")}},
                scheda),
        comando(QStringLiteral("donatori"), QStringLiteral("elenco dei donatori o dei pensionati, filtrato"),
                opzioniDonatori(), donatori),
    };
}

// Every argument is compared, not just the first. "luma statistiche" gives a QApplication, "luma
// stampa donazioni" a QGuiApplication, and "luma sms credito" a QCoreApplication. argc is taken by
// reference because Qt application objects keep referring to argc and argv, so both must outlive
// the returned object.
std::unique_ptr<QCoreApplication> CreaApplicazione(int& argc, char** argv) {
    // The charts of the statistics are widgets' graphics: a widgets application.
    bool grafici = false;
    for (int i = 1; i < argc; ++i)
        grafici = grafici || qstrcmp(argv[i], "statistiche") == 0;
    // The commands that lay out pages need fonts, hence a GUI application.
    bool stampa = grafici;
    for (int i = 1; i < argc; ++i)
        for (const char* comando : {"stampa", "selezione", "etichette", "esporta"})
            stampa = stampa || qstrcmp(argv[i], comando) == 0;
    if (!stampa)
        return std::make_unique<QCoreApplication>(argc, argv);
    // With no display and no explicit platform, the offscreen platform is chosen before the
    // application exists, so page layout works headless. A QT_QPA_PLATFORM already set is left
    // alone.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (grafici)
        return std::make_unique<QApplication>(argc, argv);
    return std::make_unique<QGuiApplication>(argc, argv);
}

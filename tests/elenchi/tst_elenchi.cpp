// The list printouts: each list's statement, titles and rows against a
// fixture database, the computed group and state columns, the empty-list
// messages, the print-choice answers, and every list laid out on its template.
#include "ColonneGruppo.h"
#include "CriteriElenco.h"
#include "ElencoBenemerenze.h"
#include "ElencoDonazioni.h"
#include "ElencoDonazioniPeriodo.h"
#include "ElencoNuoviDonatori.h"
#include "ElencoTraguardi.h"
#include "FixtureElenchi.h"
#include "Report.h"
#include "ReportElenco.h"
#include "RisponditoreProva.h"
#include "SceltaStampa.h"
#include "SorgenteDati.h"

#include <QtTest>

using namespace CriteriElenco;

// Lets StampaElenco be used as a QTest data column.
Q_DECLARE_METATYPE(StampaElenco)

namespace {

const QDate kInizio(2024, 1, 1);
const QDate kFine(2024, 12, 31);
const QDate kPrimoMarzo(2024, 3, 1);
const TipoDonazione kIntero{QStringLiteral("D"), QStringLiteral("Sangue Intero")};
const TipoDonazione kPlasma{QStringLiteral("P"), QStringLiteral("Plasmaferesi")};
const TipoDonazione kEsami{QStringLiteral("E"), QStringLiteral("Esami")};
// Group 1 named "Centro"; lists filtered on it get " - Centro" added to their title.
const GruppoSezione kCentro{1, QStringLiteral("Centro")};

// Builds the options for the donations list. The default order is by card, and with the
// default-constructed group the expected titles carry no group suffix.
ElencoDonazioni::Opzioni donazioni(QDate dal, QDate al, QList<TipoDonazione> tipi,
                                   Ordine ordine = Ordine::Tessera, GruppoSezione gruppo = {}) {
    ElencoDonazioni::Opzioni o;
    o.dal = dal;
    o.al = al;
    o.tipi = std::move(tipi);
    o.ordine = ordine;
    o.gruppo = gruppo;
    return o;
}

// Builds the options for the period list. State "T" leaves out any state condition, as
// statoTuttiSenzaCondizione checks, and the minimum defaults to 1.
ElencoDonazioniPeriodo::Opzioni periodo(QDate dal, QDate al, QList<TipoDonazione> tipi, QString stato = "T",
                                        int minimo = 1, GruppoSezione gruppo = {}) {
    ElencoDonazioniPeriodo::Opzioni o;
    o.dal = dal;
    o.al = al;
    o.tipi = std::move(tipi);
    o.stato = std::move(stato);
    o.minimo = minimo;
    o.gruppo = gruppo;
    return o;
}

// Builds the milestones options for the range da..a, with the period always fixed to 2024.
ElencoTraguardi::Opzioni traguardi(int da, int a, QString citta = {}, GruppoSezione gruppo = {}) {
    ElencoTraguardi::Opzioni o;
    o.da = da;
    o.a = a;
    o.dal = kInizio;
    o.al = kFine;
    o.citta = std::move(citta);
    o.gruppo = gruppo;
    return o;
}

} // namespace

class TstElenchi : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Finds the named data set and reads it through ReportElenco::Sorgente against the fixture
    // database with empty parameters. A missing set or a failing query ends the whole test program
    // through qFatal, printing the error and the SQL.
    RigheDati leggi(const StampaElenco& elenco, const QString& nome = QStringLiteral("sqlStampa")) {
        RigheDati righe;
        QString errore;
        const StampaElenco::Dati* dati = elenco.trova(nome);
        if (!dati)
            qFatal("data set %s missing", qPrintable(nome));
        if (!ReportElenco::Sorgente(*dati, m_db->db())->leggi({}, righe, errore))
            qFatal("%s\n%s", qPrintable(errore), qPrintable(dati->sql));
        return righe;
    }

    // Looks up the column by name and returns that cell. Nothing checks the row, so callers test
    // the row count first.
    static QVariant campo(const RigheDati& righe, int riga, const QString& nome) {
        return righe.righe.at(riga).at(righe.indice(nome));
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(FixtureElenchi::Riempi(*m_db));
        // The build copies the templates beside the test programs too.
        QVERIFY(QFile::exists(Report::percorsoModello(QStringLiteral("ElencoDonazioni"))));
    }
    void cleanupTestCase() { m_db.reset(); }

    // righe is the row count of sqlStampa. righeTotali is compared only when the list has a
    // sqlStampaTotali set. primaTessera is ITESSERA of the first row, and a list without a title
    // is expected to give an empty one.
    void elenchi_data() {
        QTest::addColumn<StampaElenco>("elenco");
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("righeTotali");
        QTest::addColumn<int>("primaTessera");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("sottotitolo");

        const QString donazioniTitolo = QStringLiteral("ELENCO DONAZIONI");
        QTest::newRow("donazioni del giorno, solo D")
            << ElencoDonazioni::Componi(donazioni(kPrimoMarzo, kPrimoMarzo, {kIntero})) << 2 << 1 << 1
            << donazioniTitolo << "Del Giorno 01/03/2024 - Tipo Sangue Intero - Ordinati per Tessera";
        // The same two rows as the row above, but ordering by donor puts card 2 first instead of
        // card 1.
        QTest::newRow("donazioni del giorno per donatore")
            << ElencoDonazioni::Componi(donazioni(kPrimoMarzo, kPrimoMarzo, {kIntero}, Ordine::Donatore)) << 2
            << 1 << 2 << donazioniTitolo
            << "Del Giorno 01/03/2024 - Tipo Sangue Intero - Ordinati per Donatore";
        // The subtitle lists types in the order they are passed: kPlasma, kIntero gives
        // "Plasmaferesi,Sangue Intero". Row 394 passes them the other way round and gets "Sangue
        // Intero,Plasmaferesi".
        QTest::newRow("donazioni dell'anno, D e P")
            << ElencoDonazioni::Componi(donazioni(kInizio, kFine, {kPlasma, kIntero})) << 6 << 5 << 3
            << donazioniTitolo
            << "Periodo dal 01/01/2024 al 31/12/2024 - Tipo Plasmaferesi,Sangue Intero - Ordinati per "
               "Tessera";
        // The group filter cuts the year's 6 rows to 4 and the 5 total rows to 4, and adds " -
        // Centro" to the title.
        QTest::newRow("donazioni di un gruppo della sezione")
            << ElencoDonazioni::Componi(
                   donazioni(kInizio, kFine, {kPlasma, kIntero}, Ordine::Tessera, kCentro))
            << 4 << 4 << 3 << "ELENCO DONAZIONI - Centro"
            << "Periodo dal 01/01/2024 al 31/12/2024 - Tipo Plasmaferesi,Sangue Intero - Ordinati per "
               "Tessera";

        const QString tipoIntero = QStringLiteral("Tipo Sangue Intero - Ordinati per Tessera");
        const QString anno = QStringLiteral("DONAZIONI EFFETTUATE dal 01/01/2024 al 31/12/2024");
        // A one-day period changes the title to "nel Giorno 01/03/2024".
        QTest::newRow("periodo di un giorno")
            << ElencoDonazioniPeriodo::Componi(periodo(kPrimoMarzo, kPrimoMarzo, {kIntero})) << 2 << 0 << 1
            << "DONAZIONI EFFETTUATE nel Giorno 01/03/2024" << tipoIntero;
        QTest::newRow("periodo, stato Tutti")
            << ElencoDonazioniPeriodo::Componi(periodo(kInizio, kFine, {kIntero, kPlasma})) << 6 << 0 << 1
            << anno << "Tipo Sangue Intero,Plasmaferesi - Ordinati per Tessera";
        // Keeping only state "A" halves the 6 rows to 3.
        QTest::newRow("periodo, solo attivi")
            << ElencoDonazioniPeriodo::Componi(periodo(kInizio, kFine, {kIntero, kPlasma}, "A")) << 3 << 0
            << 1 << anno << "Tipo Sangue Intero,Plasmaferesi - Ordinati per Tessera";
        QTest::newRow("periodo, minimo 2")
            << ElencoDonazioniPeriodo::Componi(periodo(kInizio, kFine, {kIntero}, "T", 2)) << 4 << 0 << 1
            << anno << tipoIntero;
        // With only Sangue Intero nobody reaches 3 donations. Adding Esami in the next row brings
        // 3 donors in, card 2 first, so exams count toward the minimum only when selected.
        QTest::newRow("periodo, minimo 3: gli esami non contano")
            << ElencoDonazioniPeriodo::Componi(periodo(kInizio, kFine, {kIntero}, "T", 3)) << 0 << 0 << 0
            << anno << tipoIntero;
        QTest::newRow("periodo, minimo 3 con gli esami")
            << ElencoDonazioniPeriodo::Componi(periodo(kInizio, kFine, {kIntero, kEsami}, "T", 3)) << 3 << 0
            << 2 << anno << "Tipo Sangue Intero,Esami - Ordinati per Tessera";
        QTest::newRow("periodo di un gruppo")
            << ElencoDonazioniPeriodo::Componi(periodo(kInizio, kFine, {kIntero, kPlasma}, "T", 1, kCentro))
            << 4 << 0 << 1 << anno + " - Centro"
            << "Tipo Sangue Intero,Plasmaferesi - Ordinati per Tessera";

        QTest::newRow("nuovi donatori dell'anno")
            << ElencoNuoviDonatori::Componi({kInizio, kFine, true}) << 2 << 0 << 1 << QString()
            << "Periodo dal 01/01/2024 al 31/12/2024";

        const QString periodoAnno = QStringLiteral("Periodo dal 01/01/2024 al 31/12/2024");
        QTest::newRow("traguardi da 2 a 3")
            << ElencoTraguardi::Componi(traguardi(2, 3)) << 4 << 0 << 2 << QString() << periodoAnno;
        // The city " cassino " comes back trimmed and upper-cased as "CASSINO" in the subtitle,
        // narrowing 4 rows to 2.
        QTest::newRow("traguardi, città scritta minuscola")
            << ElencoTraguardi::Componi(traguardi(2, 3, " cassino ")) << 2 << 0 << 1 << QString()
            << periodoAnno + " Città di CASSINO";
        QTest::newRow("traguardi di un gruppo") << ElencoTraguardi::Componi(traguardi(2, 3, {}, kCentro)) << 3
                                                << 0 << 1 << QString() << periodoAnno + " - Centro";
        // Composing still succeeds with no rows; elencoVuoto shows that Prepara refuses such a
        // list.
        QTest::newRow("traguardo che nessuno ha raggiunto")
            << ElencoTraguardi::Componi(traguardi(10, 10)) << 0 << 0 << 0 << QString() << periodoAnno;

        // Benemerenze carry neither a title nor a subtitle.
        QTest::newRow("benemerenze consegnate")
            << ElencoBenemerenze::Componi({true}) << 2 << 0 << 2 << QString() << QString();
    }
    void elenchi() {
        QFETCH(StampaElenco, elenco);
        QFETCH(int, righe);
        QFETCH(int, righeTotali);
        QFETCH(int, primaTessera);
        QFETCH(QString, titolo);
        QFETCH(QString, sottotitolo);

        const RigheDati lette = leggi(elenco);
        QCOMPARE(lette.righe.size(), righe);
        if (righe > 0)
            QCOMPARE(campo(lette, 0, QStringLiteral("ITESSERA")).toInt(), primaTessera);
        // Only lists that define a totals set have their total rows compared.
        if (elenco.trova(QStringLiteral("sqlStampaTotali")))
            QCOMPARE(leggi(elenco, QStringLiteral("sqlStampaTotali")).righe.size(), righeTotali);
        // An absent title compares as an empty string.
        QCOMPARE(elenco.titolo.value_or(QString()), titolo);
        QCOMPARE(elenco.sottotitolo, sottotitolo);
        // Outside values reach the database only as parameters.
        for (const StampaElenco::Dati& d : elenco.dati)
            QVERIFY2(!d.sql.contains(QLatin1Char('\'')) || d.sql.contains(QLatin1String("= 'S'")),
                     qPrintable(d.sql));
    }

    // On 1 March the totals row counts 2, matching the two rows of the list. The description is
    // trimmed before comparing, so padding does not matter.
    void totaliDelGiorno() {
        const StampaElenco elenco = ElencoDonazioni::Componi(donazioni(kPrimoMarzo, kPrimoMarzo, {kIntero}));
        const RigheDati totali = leggi(elenco, QStringLiteral("sqlStampaTotali"));
        QCOMPARE(campo(totali, 0, QStringLiteral("TOTALE")).toInt(), 2);
        QCOMPARE(campo(totali, 0, QStringLiteral("SDESCRIZIONE")).toString().trimmed(),
                 QStringLiteral("Sangue Intero"));
    }

    // With state "T" the SQL has no state condition at all.
    void statoTuttiSenzaCondizione() {
        // Returns the SQL of the first data set, with the minimum set to 3.
        const auto sql = [](const QString& stato) {
            return ElencoDonazioniPeriodo::Componi(periodo(kInizio, kFine, {kIntero}, stato, 3))
                .dati.first()
                .sql;
        };
        QCOMPARE(sql(QStringLiteral("T")).count(QStringLiteral("IDSTATO = :STATO")), 0);
        // The list and each count of the donor's donations keep to the state.
        const QString attivi = sql(QStringLiteral("A"));
        QCOMPARE(attivi.count(QStringLiteral("IDSTATO = :STATO")),
                 attivi.count(QStringLiteral("FROM TB_DONAZIONI")));
    }

    // Each row gives a donor's card and the exact texts expected in StaStGruppo1, StaGruppo and
    // StaStato. Trailing spaces are part of what is compared.
    void colonneCalcolate_data() {
        QTest::addColumn<int>("tessera");
        QTest::addColumn<QString>("stStGruppo1");
        QTest::addColumn<QString>("gruppo");
        QTest::addColumn<QString>("stato");
        QTest::newRow("gruppo completo") << 1 << "Cc"
                                         << "A Rh + Cc K-  "
                                         << "(Attivo)";
        QTest::newRow("senza gruppo") << 2 << ""
                                      << ""
                                      << "(Esami)";
        QTest::newRow("senza Rh") << 3 << ""
                                  << "0    "
                                  << "(Sospeso)";
    }
    // The period starts in 2023 and takes all three types so that every donor named in the data
    // rows is listed. The loop checks the first row for the card and returns; a card never found
    // fails the test.
    void colonneCalcolate() {
        QFETCH(int, tessera);
        QFETCH(QString, stStGruppo1);
        QFETCH(QString, gruppo);
        QFETCH(QString, stato);
        const RigheDati righe = leggi(ElencoDonazioniPeriodo::Componi(
            periodo(kInizio.addYears(-1), kFine, {kIntero, kPlasma, kEsami})));
        for (int r = 0; r < righe.righe.size(); ++r) {
            if (campo(righe, r, QStringLiteral("ITESSERA")).toInt() != tessera)
                continue;
            QCOMPARE(campo(righe, r, QStringLiteral("StaStGruppo1")).toString(), stStGruppo1);
            QCOMPARE(campo(righe, r, QStringLiteral("StaGruppo")).toString(), gruppo);
            QCOMPARE(campo(righe, r, QStringLiteral("StaStato")).toString(), stato);
            return;
        }
        QFAIL("donor not listed");
    }

    // Each state letter maps to a word in brackets; "P" and the empty letter give an empty string.
    void statiInParole() {
        const QStringList lettere{"A", "E", "X", "S", "C", "I", "D", "P", ""};
        QStringList parole;
        for (const QString& l : lettere)
            parole << ColonneGruppo::StatoInParole(l);
        QCOMPARE(parole, (QStringList{"(Attivo)", "(Esami)", "(Ex)", "(Sospeso)", "(Candidato)", "(Inattivo)",
                                      "(Deceduto)", "", ""}));
    }

    // 2022 has no new donors. Milestones 4 to 9 find nobody, even though donations exist in the
    // period.
    void elencoVuoto_data() {
        QTest::addColumn<StampaElenco>("elenco");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("nessun nuovo donatore")
            << ElencoNuoviDonatori::Componi({QDate(2022, 1, 1), QDate(2022, 12, 31), true})
            << "Nessun Nuovo Donatore Trovato!";
        QTest::newRow("nessun traguardo nell'intervallo, pur con donazioni")
            << ElencoTraguardi::Componi(traguardi(4, 9))
            << "Nessun Donatore con traguardi raggiunti Trovato!";
    }
    // Prepara returns false and raises a single warning whose title is the list's didascalia.
    void elencoVuoto() {
        QFETCH(StampaElenco, elenco);
        QFETCH(QString, messaggio);
        // The responder must exist before Prepara so the warning is recorded.
        RisponditoreProva risponditore;
        Report r;
        QVERIFY(!ReportElenco::Prepara(elenco, m_db->db(), r));
        QCOMPARE(risponditore.testi(), QStringList{messaggio});
        QCOMPARE(risponditore.richieste().first().icona, Icona::Avviso);
        QCOMPARE(risponditore.richieste().first().titolo, elenco.didascalia);
    }

    // testo must appear in the laid-out document. The period list is built with dettaglio on, and
    // expects "Sangue Intero".
    void suModello_data() {
        QTest::addColumn<StampaElenco>("elenco");
        QTest::addColumn<QString>("testo");
        QTest::newRow("donazioni") << ElencoDonazioni::Componi(donazioni(kInizio, kFine, {kIntero, kPlasma}))
                                   << "Totali per giorno e tipo";
        auto dettaglio = periodo(kInizio, kFine, {kIntero});
        dettaglio.dettaglio = true;
        QTest::newRow("periodo") << ElencoDonazioniPeriodo::Componi(dettaglio) << "Sangue Intero";
        QTest::newRow("nuovi donatori") << ElencoNuoviDonatori::Componi({kInizio, kFine, false}) << "VERDI";
        QTest::newRow("traguardi") << ElencoTraguardi::Componi(traguardi(2, 3)) << "Argento";
        QTest::newRow("benemerenze") << ElencoBenemerenze::Componi({true}) << "BIANCHI";
    }
    // Prepara loads the list and r.prepara() lays it out, yielding no document on failure, with
    // the reason in r.errore(). The title and subtitle must also appear in the laid-out text.
    void suModello() {
        QFETCH(StampaElenco, elenco);
        QFETCH(QString, testo);
        Report r;
        QVERIFY(ReportElenco::Prepara(elenco, m_db->db(), r));
        const std::optional<DocumentoReport> documento = r.prepara();
        QVERIFY2(documento, qPrintable(r.errore()));
        QString tutto;
        for (const auto& pagina : documento->pagine)
            for (const auto& elemento : pagina.elementi)
                tutto += elemento.oggetto.testo + QLatin1Char('\n');
        QVERIFY2(tutto.contains(testo), qPrintable(tutto));
        QVERIFY(tutto.contains(elenco.titolo.value_or(QString())));
        QVERIFY(tutto.contains(elenco.sottotitolo));
    }

    // risultato is the raw result given to Valuta with 3 choices. Results 1 to 3 pass through
    // unchanged, and 9 counts as cancel, giving 0 silently. 0 and 4, which is beyond the 3
    // choices, also give 0 but raise the message.
    void sceltaStampa_data() {
        QTest::addColumn<int>("risultato");
        QTest::addColumn<int>("scelta");
        QTest::addColumn<QStringList>("messaggi");
        QTest::newRow("prima") << 1 << 1 << QStringList();
        QTest::newRow("terza") << 3 << 3 << QStringList();
        QTest::newRow("annulla") << 9 << 0 << QStringList();
        QTest::newRow("nessuna") << 0 << 0 << QStringList{"Nessun Report di Stampa Selezionato!"};
        QTest::newRow("oltre le scelte") << 4 << 0 << QStringList{"Nessun Report di Stampa Selezionato!"};
    }
    // Every message raised must carry the title "Selezione Stampa".
    void sceltaStampa() {
        QFETCH(int, risultato);
        QFETCH(int, scelta);
        QFETCH(QStringList, messaggi);
        RisponditoreProva risponditore;
        QCOMPARE(SceltaStampa::Valuta(risultato, 3), scelta);
        QCOMPARE(risponditore.testi(), messaggi);
        for (const RichiestaMessaggio& r : risponditore.richieste())
            QCOMPARE(r.titolo, QStringLiteral("Selezione Stampa"));
    }
};

QTEST_MAIN(TstElenchi)
#include "tst_elenchi.moc"

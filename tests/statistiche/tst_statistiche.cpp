// The yearly figures on a small section whose every number is worked out by
// hand (year 2025): through the core, and through `luma statistiche` as CSV
// and JSON.
#include "DatabaseDiProva.h"
#include "Fotografia.h"
#include "ProcessoLuma.h"
#include "RisponditoreProva.h"
#include "StatisticheAnno.h"
#include "TfrStatistiche.h"

#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QComboBox>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One donor of the worked section, with the registry fields that initTestCase binds in the
// INSERT's column order, followed by the donations to insert for that card.
struct Donatore {
    int tessera;
    const char* cognome;
    const char* sesso;
    const char* nato;
    const char* gruppo;
    const char* rh;
    const char* stato;
    // Bound to IDONAZIONI_INI, the donations counted before the register: Franco's 5 plus his
    // January 2025 donation make his sixth, which is the single "Sesta" milestone reached in the
    // year.
    int iniziali;
    // Bound to IDGRUPPOSEZIONE: 1 and 2 are the "Centro" and "Frazione" rows of TB_SEZ_GRUPPI,
    // while calcola's 0 stands for the whole section.
    int gruppoSezione;
    QList<QPair<const char*, const char*>> donazioni; // date, type
};

// Anna: active 2024 and 2025. Bruno: new in 2025. Carla: lapsed in 2025.
// Dario: not in 2025 but "Ex", so not lapsed. Elena: returning (last gave in
// 2022). Franco: returning (donations before the register, none in 2024),
// suspended in March. Gina: a candidate. Piero: a pensioner, not lapsed.
const QList<Donatore> kSezione{
    {1, "Anna", "F", "1990-05-10", "0", "+", "A", 0, 1, {{"2024-03-01", "D"}, {"2025-02-10", "D"}, {"2025-07-15", "P"}}},
    {2, "Bruno", "M", "1980-01-20", "A", "+", "A", 0, 1, {{"2025-04-05", "D"}}},
    {3, "Carla", "F", "2000-11-30", "B", "-", "A", 0, 2, {{"2024-06-01", "D"}}},
    {4, "Dario", "M", "1970-06-06", "0", "-", "X", 0, 2, {{"2024-05-05", "D"}}},
    {5, "Elena", "F", "1985-03-03", "A", "+", "A", 0, 1, {{"2022-09-09", "D"}, {"2025-10-10", "D"}}},
    {6, "Franco", "M", "1960-12-31", "AB", "+", "S", 5, 2, {{"2025-01-20", "D"}, {"2025-03-01", "S"}}},
    {7, "Gina", "F", "1995-01-01", "0", "+", "C", 0, 1, {}},
    {8, "Piero", "M", "1950-02-02", "A", "-", "P", 0, 2, {{"2024-02-02", "D"}}},
};

} // namespace

class TstStatistiche : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Computes the 2025 summary for one group, 0 for the whole section. On failure it only warns
    // and returns a default Riepilogo, so the comparisons that follow fail instead of the test
    // stopping here.
    StatisticheAnno::Riepilogo calcola(int gruppo = 0) {
        StatisticheAnno::Riepilogo r;
        QString errore;
        if (!StatisticheAnno::Calcola(m_db->db(), {2025, gruppo}, &r, &errore))
            qWarning("%s", qPrintable(errore));
        return r;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // Each donor gets a fresh prepared query with nine placeholders and BVERIFICATO fixed to
        // 'S'; the QVariantList below must keep the same order as the column list.
        for (const Donatore& d : kSezione) {
            QSqlQuery q(m_db->db());
            q.prepare(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SSESSO, DNATO_IL, IDSGRUPPO, SRH, "
                                     "IDSTATO, IDONAZIONI_INI, IDGRUPPOSEZIONE, BVERIFICATO) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'S')"));
            for (const QVariant& v : QVariantList{d.tessera, d.cognome, d.sesso, QDate::fromString(d.nato, Qt::ISODate),
                                                  d.gruppo, d.rh, d.stato, d.iniziali, d.gruppoSezione})
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            // Donations of the same card follow the donor row, one INSERT each; their dates are
            // parsed from ISO text and bound as QDate.
            for (const auto& [data, tipo] : d.donazioni) {
                QSqlQuery n(m_db->db());
                n.prepare(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (?, ?, ?)"));
                n.addBindValue(d.tessera);
                n.addBindValue(QDate::fromString(data, Qt::ISODate));
                n.addBindValue(QString::fromLatin1(tipo));
                QVERIFY2(n.exec(), qPrintable(n.lastError().text()));
            }
        }
        // The doubled quote is SQL's escape inside a literal, so the stored names read Sant'Elia
        // and LUMA Sant'Elia, the company name that the PDF check in schermata looks for.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZIONI (SSEZIONE, SCITTA) VALUES ('Sant''Elia', 'X')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('LUMA Sant''Elia', 1)")));
        // Group 0 'Tutti' plus the two groups the donors belong to; the screen's group combo lists
        // these three rows.
        for (const char* gruppo : {"(1, 0, 'Tutti')", "(1, 1, 'Centro')", "(1, 2, 'Frazione')"})
            QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SEZ_GRUPPI (IDSEZIONE, IDGRUPPO, SGRUPPOSEZIONE) VALUES %1")
                                     .arg(QLatin1String(gruppo))));
        // Existing milestones are cleared so that only the two below count: reaching a 2nd and a
        // 6th donation.
        QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM TB_TRAGUARDI")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Seconda', 2)")));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Sesta', 6)")));
        // Anna's 'Seconda' is delivered in 2025 and counts; Elena's, delivered in 2024, does not,
        // so benemerenzeConsegnate holds only Seconda 1.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, "
                                            "DCONSEGNA, SBENEMERENZA) VALUES (1, 1, 'S', '2025-05-05', 'Seconda')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, "
                                            "DCONSEGNA, SBENEMERENZA) VALUES (5, 1, 'S', '2024-05-05', 'Seconda')")));
    }
    void cleanupTestCase() { m_db.reset(); }

    // The turnover of the year, for the section and for one of its groups.
    void andamento_data() {
        QTest::addColumn<int>("gruppo");
        QTest::addColumn<QList<int>>("attesi"); // attivi, nuovi, persi, rientrati, donazioni
        // Section: Anna, Bruno, Elena and Franco gave in 2025 (4); Bruno is new; Carla, who gave
        // only in 2024, is lost; Elena and Franco return; donations are Anna 2, Bruno 1, Elena 1,
        // Franco 1 = 5, his March suspension entry not counted.
        QTest::newRow("sezione") << 0 << QList<int>{4, 1, 1, 2, 5};
        // Group 1 (Anna, Bruno, Elena, Gina): 3 active, Bruno new, nobody lost, Elena returning, 2
        // + 1 + 1 = 4 donations.
        QTest::newRow("gruppo 1") << 1 << QList<int>{3, 1, 0, 1, 4};
        // Group 2 (Carla, Dario, Franco, Piero): only Franco gives, and he returns; Carla is lost,
        // while Dario and Piero are not; one donation.
        QTest::newRow("gruppo 2") << 2 << QList<int>{1, 0, 1, 1, 1};
    }
    void andamento() {
        QFETCH(int, gruppo);
        QFETCH(QList<int>, attesi);
        const StatisticheAnno::Andamento a = calcola(gruppo).anno;
        QCOMPARE((QList<int>{a.attivi, a.nuovi, a.persi, a.rientrati, a.donazioni}), attesi);
    }

    void suddivisioni() {
        const StatisticheAnno::Riepilogo r = calcola();
        // 5 donations over 4 active donors gives 1.25.
        QCOMPARE(r.anno.indice(), 1.25);
        QCOMPARE(r.perTipo.value("D").donazioni, 4);
        QCOMPARE(r.perTipo.value("P").donazioni, 1);
        // Women: Anna's 2 and Elena's 1 give 3 donations from 2 donors; the men, Bruno and Franco,
        // give 2.
        QCOMPARE(r.perSesso.value("F").donazioni, 3);
        QCOMPARE(r.perSesso.value("F").donatori, 2);
        QCOMPARE(r.perSesso.value("M").donazioni, 2);
        // Counts by type and month, January first: D in January (Franco), February (Anna), April
        // (Bruno) and October (Elena); P in July (Anna).
        QCOMPARE(r.perMese.value("D"), (QList<int>{1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0}));
        QCOMPARE(r.perMese.value("P"), (QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
        // The year before, 2024, for type D: Piero in February, Anna in March, Dario in May, Carla
        // in June.
        QCOMPARE(r.perMesePrecedente.value("D"), (QList<int>{0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
        // Five-year age bands of the active donors, keyed by the lower bound, each holding a (men,
        // women) pair: Anna 35 and Elena 40 are women, Bruno 45 and Franco 65 are men. Franco,
        // born 31 December 1960, is 65 only when age is taken as reached within 2025.
        QCOMPARE(r.piramide.keys(), (QList<int>{35, 40, 45, 65}));
        QCOMPARE(r.piramide.value(35), qMakePair(0, 1));
        QCOMPARE(r.piramide.value(40), qMakePair(0, 1));
        QCOMPARE(r.piramide.value(45), qMakePair(1, 0));
        QCOMPARE(r.piramide.value(65), qMakePair(1, 0));
        // Blood group and Rh are joined into one key, and only active donors count: Anna 0+, Bruno
        // and Elena A+, Franco AB+.
        QCOMPARE(r.gruppiSanguigni, (QMap<QString, int>{{"0+", 1}, {"A+", 2}, {"AB+", 1}}));
        // Reached in 2025: Anna's and Elena's second donations and Franco's sixth; of these, only
        // Anna's was delivered this year.
        QCOMPARE(r.benemerenzeRaggiunte, (QMap<QString, int>{{"Seconda", 2}, {"Sesta", 1}}));
        QCOMPARE(r.benemerenzeConsegnate, (QMap<QString, int>{{"Seconda", 1}}));
        // Gina is the one candidate, and Franco's March entry is the one suspension.
        QCOMPARE(r.candidati, 1);
        QCOMPARE(r.sospensioni, 1);
        // Ten years ending with 2025, so 2016 comes first and index 8 is 2024. There Anna, Carla,
        // Dario and Piero all give for the first time in the register, and since nobody gave in
        // 2023, no one is lost or returns.
        QCOMPARE(r.storico.size(), 10);
        QCOMPARE(r.storico.first().anno, 2016);
        const StatisticheAnno::Andamento a2024 = r.storico.at(8);
        QCOMPARE(a2024.anno, 2024);
        QCOMPARE((QList<int>{a2024.attivi, a2024.nuovi, a2024.persi, a2024.rientrati}), (QList<int>{4, 4, 0, 0}));
        QCOMPARE(r.storico.at(6).nuovi, 1); // Elena, 2022
        QCOMPARE(r.storico.at(7).persi, 1); // Elena, 2023
    }

    // The screen: the year and the group chosen at the top, a tab per chart
    // with its table; a chart saved as PNG and SVG, the report in PDF.
    void schermata() {
        RisponditoreProva risposte;
        TfrStatistiche schermata(m_db->db());
        schermata.resize(1280, 760);
        schermata.show();
        // The short waits give the screen time to recompute after each change before its label is
        // read.
        schermata.seAnno->setValue(2025);
        QTest::qWait(50);
        QVERIFY2(schermata.lbCifre->text().contains(QStringLiteral("attivi 4 · nuovi 1 · persi 1 · rientrati 2")),
                 qPrintable(schermata.lbCifre->text()));
        // Five chart tabs, and the group combo holds the three TB_SEZ_GRUPPI rows.
        QCOMPARE(schermata.pcGrafici->count(), 5);
        QCOMPARE(schermata.cbGruppo->count(), 3);
        fotografa(&schermata, QStringLiteral("statistiche"));
        schermata.cbGruppo->setCurrentIndex(1);
        QTest::qWait(50);
        // Index 1 is Centro, whose 3 active donors match the group 1 row of andamento. The
        // trailing space stops a larger number starting with 3 from matching.
        QVERIFY2(schermata.lbCifre->text().contains(QStringLiteral("attivi 3 ")), qPrintable(schermata.lbCifre->text()));
        schermata.pcGrafici->setCurrentIndex(1);
        fotografa(&schermata, QStringLiteral("statistiche-piramide"));

        QTemporaryDir cartella;
        QString errore;
        // The same salvaGrafico call writes PNG or SVG, the file name's extension being the only
        // difference. Each file is read back to prove it holds an image or SVG markup.
        QVERIFY2(schermata.salvaGrafico(cartella.filePath("grafico.png"), &errore), qPrintable(errore));
        QVERIFY(!QImage(cartella.filePath("grafico.png")).isNull());
        QVERIFY2(schermata.salvaGrafico(cartella.filePath("grafico.svg"), &errore), qPrintable(errore));
        QFile svg(cartella.filePath("grafico.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly) && svg.readAll().contains("<svg"));
        const QString pdf = cartella.filePath("statistiche.pdf");
        QVERIFY2(schermata.stampaPdf(pdf, &errore), qPrintable(errore));
        QProcess testo;
        // pdftotext is started by name and writes the layout text to stdout ("-"). That text must
        // show the company, the year, the group still chosen, the six pages and the index.
        testo.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(testo.waitForFinished());
        const QString letto = QString::fromUtf8(testo.readAllStandardOutput());
        for (const char* atteso : {"LUMA Sant'Elia", "Statistiche dell'anno 2025", "Gruppo: Centro", "Donatori attivi",
                                   "Pagina 6 di 6", "Indice di donazione"})
            QVERIFY2(letto.contains(QString::fromUtf8(atteso)), atteso);
        // The responder must have recorded no text during the whole sequence.
        QVERIFY(risposte.testi().isEmpty());
    }

    // The same figures from the command line, for a spreadsheet and a script.
    void rigaDiComando() {
        QTemporaryDir cartella;
        const QString csv = cartella.filePath("statistiche.csv");
        const QString json = cartella.filePath("statistiche.json");
        // One run writes both files; a nonzero exit code shows the run's stderr.
        const EsitoLuma esito = EseguiLumaSu(*m_db, {"statistiche", "--anno", "2025", "--csv", csv, "--json", json});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QFile fileJson(json);
        QVERIFY(fileJson.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(fileJson.readAll()).object();
        QCOMPARE(o.value("attivi").toInt(), 4);
        QCOMPARE(o.value("nuovi").toInt(), 1);
        QCOMPARE(o.value("persi").toInt(), 1);
        QCOMPARE(o.value("rientrati").toInt(), 2);
        QCOMPARE(o.value("donazioni").toInt(), 5);
        // The index per sex in JSON: women, 3 donations over 2 donors = 1.5.
        QCOMPARE(o.value("indice_donazione").toDouble(), 1.25);
        QCOMPARE(o.value("per_sesso").toObject().value("F").toObject().value("indice_donazione").toDouble(), 1.5);
        QFile fileCsv(csv);
        QVERIFY(fileCsv.open(QIODevice::ReadOnly));
        const QString testo = QString::fromUtf8(fileCsv.readAll());
        // CSV rows are voce, dettaglio and valore with CRLF ends. Monthly counts are keyed by type
        // and two-digit month, so Anna's July P is "P 07", and 2024's four first-time donors
        // appear under storico nuovi.
        for (const char* riga : {"voce,dettaglio,valore\r\n", "attivi,,4\r\n", "indice_donazione,,1.25\r\n",
                                 "donazioni per mese,P 07,1\r\n", "gruppo sanguigno,A+,2\r\n",
                                 "storico nuovi,2024,4\r\n"})
            QVERIFY2(testo.contains(QLatin1String(riga)), riga);

        // A run without --anno, or without any output file, is a usage error with exit code 2.
        const EsitoLuma senzaAnno = EseguiLumaSu(*m_db, {"statistiche", "--csv", csv});
        QCOMPARE(senzaAnno.codice, 2);
        const EsitoLuma senzaUscita = EseguiLumaSu(*m_db, {"statistiche", "--anno", "2025"});
        QCOMPARE(senzaUscita.codice, 2);
    }
};

QTEST_MAIN(TstStatistiche)
#include "tst_statistiche.moc"

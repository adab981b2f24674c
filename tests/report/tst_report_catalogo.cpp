// Every template of the catalogue loads, takes the objects the printouts
// fill, and prepares over sample rows; page 1 is drawn to PNG to look at.
#include "DatiMemoria.h"
#include "DisegnatorePagina.h"
#include "ModelliProva.h"
#include "Report.h"
#include "UscitaReport.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

namespace {

/// Sample rows for every data set a template names, with every field it reads;
/// the fields in lunghi get that value on every row.
void registraCampioni(Report& r, const QString& xml, const QHash<QString, QString>& lunghi = {}) {
    // Maps each lower-cased data set name to the fields referenced in the XML as name."FIELD" or
    // name.&quot;FIELD&quot;, each field listed once. For example, sqlStampa.&quot;SCOGNOME&quot;
    // adds SCOGNOME under sqlstampa.
    QHash<QString, QStringList> campi;
    static const QRegularExpression riferimento(QStringLiteral("(\\w+)\\.(?:&quot;|\")(\\w+)(?:&quot;|\")"));
    for (auto it = riferimento.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!campi[m.captured(1).toLower()].contains(m.captured(2)))
            campi[m.captured(1).toLower()] << m.captured(2);
    }
    // For each dataset attribute, the part after the dot picks the fields:
    // dataset="frProva.sqlStampa" uses those found under sqlstampa. ITESSERA is always appended,
    // and 60 rows are built.
    static const QRegularExpression dataset(QStringLiteral("dataset=\"([\\w.]+)\""));
    for (auto it = dataset.globalMatch(xml); it.hasNext();) {
        const QString qualificato = it.next().captured(1);
        RigheDati righe;
        righe.campi = campi.value(qualificato.section(QLatin1Char('.'), 1).toLower());
        righe.campi << QStringLiteral("ITESSERA");
        for (int n = 1; n <= 60; ++n) {
            QVariantList riga;
            for (const QString& campo : righe.campi)
                riga << (lunghi.contains(campo) ? QVariant(lunghi.value(campo))
                         : campo.startsWith(QLatin1Char('D')) || campo == QLatin1String("SDATA")
                             ? QVariant(QDate(2024, 3, 1).addDays(n))
                         : campo.startsWith(QLatin1Char('I')) || campo == QLatin1String("CONTA")
                             ? QVariant(campo == QLatin1String("CONTA") ? 1 : n)
                             : QVariant(QStringLiteral("%1 %2").arg(campo.mid(1).toLower()).arg(n)));
            righe.righe << riga;
        }
        // Registered under the full qualified name the template uses.
        r.registraDati(qualificato, std::make_shared<DatiMemoria>(righe));
    }
}

} // namespace

// Works on the templates copied beside the program under LUMA_BIN_DIR/Reports, with the test
// variables installed. Pictures are saved only when LUMA_SCREENSHOT_DIR is set.
class TstReportCatalogo : public QObject {
    Q_OBJECT
    ModelliProva::VariabiliProva m_variabili;

private slots:
    // From here on, Sede, Dati and Data answer fixed values for every template.
    void initTestCase() { FornitoreVariabili::imposta(&m_variabili); }

    // Each row names a template and the objects the printouts fill in it. lista and listaDonatori
    // differ only in Sottotitolo versus SottoTitolo, as the templates spell it.
    void modelloPronto_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("oggetti");
        const QStringList lista{QStringLiteral("Dati"), QStringLiteral("BandIntesta"),
                                QStringLiteral("Titolo"), QStringLiteral("Sottotitolo")};
        const QStringList listaDonatori{QStringLiteral("Dati"), QStringLiteral("BandIntesta"),
                                        QStringLiteral("Titolo"), QStringLiteral("SottoTitolo")};
        // Memo1 to Memo18, the objects filled in the forms.
        QStringList moduli;
        for (int i = 1; i <= 18; ++i)
            moduli << QStringLiteral("Memo%1").arg(i);
        for (const char* n :
             {"TipiDonazioni", "Intervalli", "Gruppi", "SottoGruppo_1", "SottoGruppo_3", "SottoGruppo_4",
              "Traguardi", "Consegne", "ElencoDonazioni", "ElencoNuoviDonatori", "Benemerenze"})
            QTest::newRow(n) << QString::fromLatin1(n) << lista;
        QTest::newRow("ElencoDonazioniPeriodo")
            << QStringLiteral("ElencoDonazioniPeriodo") << lista + QStringList{QStringLiteral("Donazioni")};
        QTest::newRow("ElencoConsegne")
            << QStringLiteral("ElencoConsegne")
            << lista + QStringList{QStringLiteral("Memo1"), QStringLiteral("Memo9")};
        for (const char* n :
             {"ElencoDonatori", "SchedaDonatore", "ElencoSimpatizzanti", "SchedaSimpatizzante"})
            QTest::newRow(n) << QString::fromLatin1(n) << listaDonatori;
        for (const char* n : {"ElencoDonatoriDispo", "ElencoDonatoriDispoSoll"})
            QTest::newRow(n) << QString::fromLatin1(n)
                             << listaDonatori + QStringList{QStringLiteral("Recapito")};
        for (const char* n : {"Permesso", "PermessoTot", "Donazione", "Esami"})
            QTest::newRow(n) << QString::fromLatin1(n) << moduli;
        QTest::newRow("Etichetta") << QStringLiteral("Etichetta") << QStringList{QStringLiteral("Codice")};
        QTest::newRow("Giornalini") << QStringLiteral("Giornalini")
                                    << QStringList{QStringLiteral("Indirizzo")};
        QTest::newRow("Giornalino") << QStringLiteral("Giornalino")
                                    << QStringList{QStringLiteral("Indirizzo")};
        QTest::newRow("LetteraSollecito") << QStringLiteral("LetteraSollecito")
                                          << QStringList{QStringLiteral("Dati"), QStringLiteral("Testo")};
    }
    void modelloPronto() {
        QFETCH(QString, nome);
        QFETCH(QStringList, oggetti);
        Report r;
        // The build copies Reports/ beside the program; the tests read that copy.
        const QString percorso = qEnvironmentVariable("LUMA_BIN_DIR") + QStringLiteral("/Reports/") + nome;
        // The name is given without extension; r.percorso() then yields the file actually loaded,
        // whose text feeds registraCampioni.
        QVERIFY2(r.carica(percorso), qPrintable(r.errore()));
        QFile file(r.percorso());
        QVERIFY(file.open(QIODevice::ReadOnly));
        registraCampioni(r, QString::fromUtf8(file.readAll()));
        // BandIntesta and Donazioni are only made visible. Every other object gets a text: Dati
        // the three lines of the variables, Titolo a title, Testo rich text, and the rest their
        // own name. A false return, shown with r.errore(), fails the row.
        for (const QString& oggetto : oggetti)
            if (oggetto != QLatin1String("BandIntesta") && oggetto != QLatin1String("Donazioni"))
                QVERIFY2(r.impostaTesto(
                             oggetto, oggetto == QLatin1String("Dati")
                                          ? QStringLiteral("LUMA Sant'Elia\nVia Roma 1\nTel. 0123 456789")
                                      : oggetto == QLatin1String("Titolo") ? QStringLiteral("ELENCO DI PROVA")
                                      : oggetto == QLatin1String("Testo")
                                          ? QStringLiteral("<p>Gentile donatore, <b>grazie</b>.</p>")
                                          : QStringLiteral("%1").arg(oggetto)),
                         qPrintable(r.errore()));
            else
                QVERIFY2(r.impostaVisibile(oggetto, true), qPrintable(r.errore()));
        const std::optional<DocumentoReport> d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
        // Preparing must give at least one page.
        QVERIFY(!d->pagine.isEmpty());
        const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR");
        // The folder is created when missing, and page 1 is saved as the template's name with
        // .png.
        if (!cartella.isEmpty() && QDir().mkpath(cartella))
            UscitaReport::immagine(*d, 0, 80).save(QDir(cartella).filePath(nome + QStringLiteral(".png")));
    }

    // ElencoDonazioni over the sample rows must put the list's heading exactly on the pages that
    // hold list rows, and the totals heading on each totals page. It must also have more than one
    // totals page, so the totals run across a page break.
    void totaliDelleDonazioniConLaLoroIntestazione() {
        Report r;
        const QString percorso =
            qEnvironmentVariable("LUMA_BIN_DIR") + QStringLiteral("/Reports/ElencoDonazioni");
        QVERIFY2(r.carica(percorso), qPrintable(r.errore()));
        QFile file(r.percorso());
        QVERIFY(file.open(QIODevice::ReadOnly));
        registraCampioni(r, QString::fromUtf8(file.readAll()));
        const std::optional<DocumentoReport> d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
        // Tells whether the given page holds an element with this name.
        const auto ha = [&d](int pagina, const char* nome) {
            for (const ElementoPagina& e : d->pagine[pagina].elementi)
                if (e.oggetto.nome == QLatin1String(nome))
                    return true;
            return false;
        };
        int pagineTotali = 0;
        for (int p = 0; p < d->pagine.size(); ++p) {
            const bool elenco = ha(p, "Val1");
            const bool totali = ha(p, "ValTot1");
            // Col3, the list's heading, must appear on a page exactly when Val1, a list value,
            // does.
            QCOMPARE(ha(p, "Col3"), elenco);
            if (totali) {
                ++pagineTotali;
                QVERIFY(ha(p, "TitoloTotali"));
                QVERIFY(ha(p, "ColTot3"));
            }
            if (!elenco)
                QVERIFY2(!ha(p, "Col3"), "the list's heading on a totals page");
        }
        QVERIFY(pagineTotali > 1);
        // Pictures go to the first and last page and to the first page of each run of totals
        // pages. p == 0 is tested first, so ha never looks at page −1.
        const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR");
        if (!cartella.isEmpty() && QDir().mkpath(cartella))
            for (int p = 0; p < d->pagine.size(); ++p)
                if (p == 0 || p == d->pagine.size() - 1 || (ha(p, "ValTot1") && !ha(p - 1, "ValTot1")))
                    UscitaReport::immagine(*d, p, 80).save(
                        QDir(cartella).filePath(QStringLiteral("ElencoDonazioni-pagina-%1.png").arg(p + 1)));
    }

    // ElencoDonazioniPeriodo gets hand-made rows: 3 donors × 40 donations = 120 rows, grouped by
    // donor, each with a description that names its donor.
    void periodoConDettaglioSottoIlDonatore() {
        Report r;
        QVERIFY2(r.carica(qEnvironmentVariable("LUMA_BIN_DIR") +
                          QStringLiteral("/Reports/ElencoDonazioniPeriodo")),
                 qPrintable(r.errore()));
        RigheDati righe;
        righe.campi = QStringList{
            QStringLiteral("ITESSERA"),     QStringLiteral("ICODICE"),        QStringLiteral("SCOGNOME"),
            QStringLiteral("SNOME"),        QStringLiteral("StaGruppo"),      QStringLiteral("StaStato"),
            QStringLiteral("NEL_PERIODO"),  QStringLiteral("IDONAZIONI_TOT"), QStringLiteral("SDATA"),
            QStringLiteral("SDESCRIZIONE"), QStringLiteral("CONTA")};
        // Three donors of 40 donations each, which run across page breaks.
        for (int donatore = 1; donatore <= 3; ++donatore)
            for (int n = 1; n <= 40; ++n)
                righe.righe << QVariantList{donatore,
                                            100 + donatore,
                                            QStringLiteral("ROSSI%1").arg(donatore),
                                            QStringLiteral("MARIO"),
                                            QStringLiteral("A Rh+"),
                                            QStringLiteral("(Attivo)"),
                                            40,
                                            40,
                                            QDate(2024, 1, 1).addDays(n),
                                            QStringLiteral("Donazione di ROSSI%1").arg(donatore),
                                            1};
        r.registraDati(QStringLiteral("frTipoStampaDonazioniPeriodo.sqlStampa"),
                       std::make_shared<DatiMemoria>(righe));
        const std::optional<DocumentoReport> d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
        // The 120 rows must run past the first page.
        QVERIFY(d->pagine.size() > 1);
        int donazioni = 0;
        // donatore holds the last donor line seen on the page, and each Val2 must name that donor.
        // A page that opens in the middle of a donor must therefore repeat the donor's line before
        // the donations.
        for (const PaginaReport& pagina : d->pagine) {
            QString donatore;
            for (const ElementoPagina& e : pagina.elementi) {
                if (e.oggetto.nome == QLatin1String("Don3"))
                    donatore = e.oggetto.testo;
                if (e.oggetto.nome == QLatin1String("Val2")) {
                    // Each donation under its own donor's line, on the same page.
                    QCOMPARE(e.oggetto.testo, QStringLiteral("Donazione di ") + donatore);
                    ++donazioni;
                }
            }
        }
        // Each of the 120 donations is printed exactly once, with none lost or repeated at the
        // page breaks.
        QCOMPARE(donazioni, 120);
        const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR");
        if (!cartella.isEmpty() && QDir().mkpath(cartella))
            for (int p = 0; p < 2; ++p)
                UscitaReport::immagine(*d, p, 80).save(QDir(cartella).filePath(
                    QStringLiteral("ElencoDonazioniPeriodo-dettaglio-%1.png").arg(p + 1)));
    }

    // In every shipped template, a column aligned right (a number) never
    // ends where the next one, aligned left, starts: "Codice" and "Cognome"
    // would read as one word.
    void colonneNonAttaccate() {
        const QDir cartella(qEnvironmentVariable("LUMA_BIN_DIR") + QStringLiteral("/Reports"));
        const QStringList modelli = cartella.entryList({QStringLiteral("*.lrx")}, QDir::Files);
        // More than 20 templates must be found, so an empty or wrong folder cannot pass.
        QVERIFY(modelli.size() > 20);
        QStringList attaccate;
        // Each template is loaded by its base name, and every ordered pair of objects in a band is
        // checked. A right-aligned object and a left-aligned one with the same top (within 0.01
        // mm) are listed when the gap between them, either way, is under 1.5 mm. A right edge at
        // 50 with the next left at 51 is listed; at 52 it is not.
        for (const QString& file : modelli) {
            Report r;
            QVERIFY2(r.carica(cartella.filePath(QFileInfo(file).completeBaseName())), qPrintable(r.errore()));
            for (const BandaModello& b : r.modello().bande)
                for (const OggettoModello& destra : b.oggetti)
                    for (const OggettoModello& sinistra : b.oggetti)
                        if ((destra.allineamento & Qt::AlignRight) &&
                            (sinistra.allineamento & Qt::AlignLeft) &&
                            qAbs(destra.area.top() - sinistra.area.top()) < 0.01 &&
                            qAbs(sinistra.area.left() - destra.area.right()) < 1.5)
                            attaccate
                                << file + QLatin1Char(':') + destra.nome + QLatin1Char('/') + sinistra.nome;
        }
        QVERIFY2(attaccate.isEmpty(), qPrintable(attaccate.join(QStringLiteral(", "))));
    }

    // An empty object list means the test picks the objects itself.
    void colonneSenzaTagli_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("oggetti");
        QTest::newRow("ElencoDonazioni") << QStringLiteral("ElencoDonazioni")
                                         << QStringList{QStringLiteral("Val4"), QStringLiteral("Val5"),
                                                        QStringLiteral("Val6"), QStringLiteral("Val7")};
        QTest::newRow("ElencoDonazioniPeriodo")
            << QStringLiteral("ElencoDonazioniPeriodo")
            << QStringList{QStringLiteral("Don2"), QStringLiteral("Don3"), QStringLiteral("Don4"),
                           QStringLiteral("Don5"), QStringLiteral("Don6")};
        QTest::newRow("ElencoNuoviDonatori")
            << QStringLiteral("ElencoNuoviDonatori")
            << QStringList{QStringLiteral("Val3"), QStringLiteral("Val4"), QStringLiteral("Val5"),
                           QStringLiteral("Val6"), QStringLiteral("Val7"), QStringLiteral("Val8")};
        // The other lists: every object showing a name, a street or a city.
        for (const char* nome : {"ElencoDonatori", "ElencoDonatoriDispo", "ElencoDonatoriDispoSoll",
                                 "ElencoSimpatizzanti", "ElencoConsegne", "Benemerenze", "Traguardi"})
            QTest::newRow(nome) << QString::fromLatin1(nome) << QStringList();
    }
    void colonneSenzaTagli() {
        QFETCH(QString, nome);
        QFETCH(QStringList, oggetti);
        Report r;
        QVERIFY2(r.carica(qEnvironmentVariable("LUMA_BIN_DIR") + QStringLiteral("/Reports/") + nome),
                 qPrintable(r.errore()));
        QFile file(r.percorso());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The longest values the columns hold.
        registraCampioni(r, QString::fromUtf8(file.readAll()),
                         {{QStringLiteral("SCOGNOME"), QStringLiteral("Bevilacqua Dell'Anguillara Ciò")},
                          {QStringLiteral("SNOME"), QStringLiteral("Maria Assunta Immacolata Gioia")},
                          {QStringLiteral("SCITTA"), QStringLiteral("San Giovanni in Persiceto Alto")},
                          {QStringLiteral("SINDIRIZZO"), QStringLiteral("Via Vittorio Emanuele II 1234/B")},
                          {QStringLiteral("ICODICE"), QStringLiteral("9999999")},
                          {QStringLiteral("StaStato"), QStringLiteral("(Candidato)")},
                          {QStringLiteral("StaGruppo"),
                           QStringLiteral("ZRO Rh- Ospedale Maggiore Ufficio Tecnico Turno B")}});
        // With no list given, every memo is checked that sits in a band printing data rows and
        // whose text quotes SCOGNOME, SNOME, SCITTA or SINDIRIZZO.
        if (oggetti.isEmpty())
            for (const BandaModello& b : r.modello().bande)
                for (const OggettoModello& o : b.oggetti)
                    if (b.datiRighe() && o.tipo == OggettoModello::Tipo::Memo &&
                        QRegularExpression(QStringLiteral("\"(SCOGNOME|SNOME|SCITTA|SINDIRIZZO)\""))
                            .match(o.testo)
                            .hasMatch())
                        oggetti << o.nome;
        // A row with nothing to check fails.
        QVERIFY(!oggetti.isEmpty());
        const std::optional<DocumentoReport> d = r.prepara();
        QVERIFY2(d, qPrintable(r.errore()));
        // Measured as the layout measures, at print resolution.
        QImage misura(1, 1, QImage::Format_Mono);
        // 47244 dots per metre is 1200 dpi (1200/0.0254), matching perMm ≈ 47.24 pixels per mm.
        misura.setDotsPerMeterX(47244);
        misura.setDotsPerMeterY(47244);
        const double perMm = 1200 / 25.4;
        for (const QString& oggetto : oggetti) {
            const ElementoPagina* e = nullptr;
            // Only page 1 is searched; if a name is placed more than once, the last element found
            // is checked.
            for (const ElementoPagina& candidato : d->pagine.first().elementi)
                if (candidato.oggetto.nome == oggetto)
                    e = &candidato;
            QVERIFY2(e, qPrintable(oggetto));
            const OggettoModello& o = e->oggetto;
            // The font comes from carattereTesto, given the object's width less 1 mm in print
            // pixels. An object allowed to shrink is thus measured with the font chosen for it.
            const QFontMetricsF metriche(
                DisegnatorePagina::carattereTesto(o, (o.area.width() - 1) * perMm, &misura), &misura);
            // The text is laid in a box as wide as the object and 1e7 pixels tall, with the
            // object's alignment, and word wrap when aCapo is set. Overflow then shows in the
            // width when a line cannot break, and in the height when wrapping adds lines.
            const QRectF serve = metriche.boundingRect(
                QRectF(0, 0, o.area.width() * perMm, 1e7),
                static_cast<int>(o.allineamento) | (o.aCapo ? Qt::TextWordWrap : 0), o.testo);
            // Width and height, converted back to mm, may exceed the object's by at most 0.01 mm.
            QVERIFY2(serve.width() / perMm <= o.area.width() + 0.01,
                     qPrintable(QStringLiteral("%1: \"%2\" is cut").arg(oggetto, o.testo)));
            QVERIFY2(serve.height() / perMm <= o.area.height() + 0.01,
                     qPrintable(QStringLiteral("%1: \"%2\" is cut at the foot").arg(oggetto, o.testo)));
        }
        const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR");
        // With the long values in place, page 1 is saved as the template's name plus
        // -nomi-lunghi.png.
        if (!cartella.isEmpty() && QDir().mkpath(cartella))
            UscitaReport::immagine(*d, 0, 80).save(
                QDir(cartella).filePath(nome + QStringLiteral("-nomi-lunghi.png")));
    }
};

QTEST_MAIN(TstReportCatalogo)
#include "tst_report_catalogo.moc"

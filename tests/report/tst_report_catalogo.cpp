// Every template of the catalogue loads, takes the objects the printouts
// fill, and prepares over sample rows; page 1 is drawn to PNG to look at.
#include "DatiMemoria.h"
#include "ModelliProva.h"
#include "Report.h"
#include "UscitaReport.h"

#include <QDate>
#include <QRegularExpression>
#include <QtTest>

namespace {

/// Sample rows for every data set a template names, with every field it reads.
void registraCampioni(Report& r, const QString& xml) {
    QHash<QString, QStringList> campi;
    static const QRegularExpression riferimento(QStringLiteral("(\\w+)\\.(?:&quot;|\")(\\w+)(?:&quot;|\")"));
    for (auto it = riferimento.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!campi[m.captured(1).toLower()].contains(m.captured(2)))
            campi[m.captured(1).toLower()] << m.captured(2);
    }
    static const QRegularExpression dataset(QStringLiteral("dataset=\"([\\w.]+)\""));
    for (auto it = dataset.globalMatch(xml); it.hasNext();) {
        const QString qualificato = it.next().captured(1);
        RigheDati righe;
        righe.campi = campi.value(qualificato.section(QLatin1Char('.'), 1).toLower());
        righe.campi << QStringLiteral("ITESSERA");
        for (int n = 1; n <= 60; ++n) {
            QVariantList riga;
            for (const QString& campo : righe.campi)
                riga << (campo.startsWith(QLatin1Char('D')) || campo == QLatin1String("SDATA")
                             ? QVariant(QDate(2024, 3, 1).addDays(n))
                         : campo.startsWith(QLatin1Char('I')) || campo == QLatin1String("CONTA")
                             ? QVariant(campo == QLatin1String("CONTA") ? 1 : n)
                             : QVariant(QStringLiteral("%1 %2").arg(campo.mid(1).toLower()).arg(n)));
            righe.righe << riga;
        }
        r.registraDati(qualificato, std::make_shared<DatiMemoria>(righe));
    }
}

} // namespace

class TstReportCatalogo : public QObject {
    Q_OBJECT
    ModelliProva::VariabiliProva m_variabili;

private slots:
    void initTestCase() { FornitoreVariabili::imposta(&m_variabili); }

    void modelloPronto_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("oggetti");
        const QStringList lista{QStringLiteral("Dati"), QStringLiteral("BandIntesta"),
                                QStringLiteral("Titolo"), QStringLiteral("Sottotitolo")};
        const QStringList listaDonatori{QStringLiteral("Dati"), QStringLiteral("BandIntesta"),
                                        QStringLiteral("Titolo"), QStringLiteral("SottoTitolo")};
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
        QTest::newRow("Etichetta") << QStringLiteral("Etichetta") << QStringList{QStringLiteral("Indirizzo")};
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
        QVERIFY2(r.carica(percorso), qPrintable(r.errore()));
        QFile file(r.percorso());
        QVERIFY(file.open(QIODevice::ReadOnly));
        registraCampioni(r, QString::fromUtf8(file.readAll()));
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
        QVERIFY(!d->pagine.isEmpty());
        const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR");
        if (!cartella.isEmpty() && QDir().mkpath(cartella))
            UscitaReport::immagine(*d, 0, 80).save(QDir(cartella).filePath(nome + QStringLiteral(".png")));
    }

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
    }
};

QTEST_MAIN(TstReportCatalogo)
#include "tst_report_catalogo.moc"

// The import of the old program's dBASE registers, from files the test
// writes itself, into a real database.
#include "DatabaseDiProva.h"
#include "ImportazioneDati.h"
#include "MappaturaLegacy.h"
#include "ProcessoLuma.h"
#include "RegistriDiProva.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using namespace RegistriDiProva;

// Cuts a file in the middle of its records.
void tronca(const QString& percorso) {
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() - 60));
}

QStringList righeFile(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TstImportazione : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    QTemporaryDir m_cartella;
    QString m_registri;
    QString m_donazioni;

    QVariant valore(const QString& sql) { return m_db->valore(sql); }
    qint64 conta(const QString& tabella) { return valore("SELECT COUNT(*) FROM " + tabella).toLongLong(); }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(
            m_db->esegui("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Bronzo', 8)"));
        QVERIFY(
            m_db->esegui("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Argento', 16)"));
        m_registri = m_cartella.filePath("registri");
        m_donazioni = m_cartella.filePath("DONAZIONI");
        QVERIFY(QDir().mkpath(m_registri));
        QVERIFY(scriviRegistri(m_registri));
        QVERIFY(scriviDonazioni(m_donazioni));
    }
    void cleanupTestCase() { m_db.reset(); }

    void mappatura_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("ingresso");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("gruppo 6") << "gruppo"
                                  << "6"
                                  << "0";
        QTest::newRow("gruppo 3") << "gruppo"
                                  << "3"
                                  << "A2B";
        QTest::newRow("gruppo vuoto") << "gruppo"
                                      << ""
                                      << "<null>";
        QTest::newRow("gruppo 9") << "gruppo"
                                  << "9"
                                  << "<null>";
        QTest::newRow("sottogruppo +-+-+") << "sottogruppo1"
                                           << "+-+-+"
                                           << "1+ 2- 3+ 4- 5+";
        QTest::newRow("sottogruppo di tre") << "sottogruppo1"
                                            << "+-+"
                                            << "<null> <null> <null> <null> <null>";
        QTest::newRow("indice 0 stato P") << "stato"
                                          << "0 P"
                                          << "P";
        QTest::newRow("indice 12 stato X") << "stato"
                                           << "12 X"
                                           << "A";
        QTest::newRow("indice 0 stato vuoto") << "stato"
                                              << "0 "
                                              << "S";
        QTest::newRow("indice 3 stato E") << "stato"
                                          << "3 E"
                                          << "E";
    }
    void mappatura() {
        QFETCH(QString, campo);
        QFETCH(QString, ingresso);
        QFETCH(QString, atteso);
        const auto testo = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("<null>") : v.toString();
        };
        QString ottenuto;
        if (campo == "gruppo") {
            ottenuto = testo(MappaturaLegacy::Gruppo(ingresso));
        } else if (campo == "sottogruppo1") {
            QStringList parti;
            for (const QVariant& v : MappaturaLegacy::SottoGruppo1(ingresso))
                parti << testo(v);
            ottenuto = parti.join(' ');
        } else {
            ottenuto = MappaturaLegacy::Stato(ingresso.section(' ', 0, 0).toInt(), ingresso.section(' ', 1));
        }
        QCOMPARE(ottenuto, atteso);
    }

    void donatori() {
        ImportazioneDati importazione(m_db->db());
        QList<int> avanzamento;
        importazione.suAvanzamento = [&avanzamento](int valore, int) { avanzamento << valore; };
        const EsitoImportazione esito = importazione.ImportaDonatori(m_registri);
        QVERIFY2(esito.riuscita, qPrintable(esito.problemi.join('\n')));
        QCOMPARE(esito.importati, 3);
        QCOMPARE(avanzamento, (QList<int>{1, 2, 3}));
        QCOMPARE(conta("TB_DONATORI"), 3);

        QSqlQuery q(m_db->db());
        QVERIFY(q.exec("SELECT ITESSERA, ICODICE, SCOGNOME, SNOME, SIN, IDSGRUPPO, SRH, IDSTATO, SSOTTOGR2, "
                       "SSOTTOGR3, IDONAZIONI_INI, IINDDONAZIONI, DNATO_IL, SNATO_A, SCODFISC, BVERIFICATO "
                       "FROM TB_DONATORI ORDER BY ITESSERA"));
        QVERIFY(q.next());
        QCOMPARE(q.value(2).toString(), "D'Angelo");
        QCOMPARE(q.value(3).toString(), "Niccolò");
        QCOMPARE(q.value(5).toString(), "A");
        QCOMPARE(q.value(7).toString(), "A");
        QCOMPARE(q.value(8).toString(), "CPCPDPDPEPEP");
        QCOMPARE(q.value(9).toString(), "");
        QCOMPARE(q.value(10).toInt(), 5);
        QCOMPARE(q.value(12).toDate(), QDate(1980, 3, 15));
        QCOMPARE(q.value(13).toString(), "Città di Castello");
        QCOMPARE(q.value(14).toString(), "");
        QCOMPARE(q.value(15).toString(), "N");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 102);
        QCOMPARE(q.value(4).toString(), "Verdi");
        QVERIFY2(q.value(5).isNull(), "an empty group after a donor with a group stays null");
        QCOMPARE(q.value(7).toString(), "P");
        QVERIFY(q.value(12).isNull());
        QVERIFY(q.next());
        QCOMPARE(q.value(5).toString(), "0");
        QCOMPARE(q.value(7).toString(), "A");
        QCOMPARE(q.value(9).toString(), "AGGL. > 1/200");

        // Sub-group 1 signs point at the rows of their positions.
        QVERIFY(q.exec("SELECT S.IPOSIZIONE, S.SDESCRIZIONE FROM TB_DONATORI D JOIN TB_SOTTOGRUPPI1 S ON "
                       "S.ISOTTOGRUPPO1 IN (D.IDSOTTOGR1_1, D.IDSOTTOGR1_2, D.IDSOTTOGR1_3, D.IDSOTTOGR1_4, "
                       "D.IDSOTTOGR1_5) WHERE D.ITESSERA = 101 ORDER BY S.IPOSIZIONE"));
        QString codice;
        while (q.next())
            codice += q.value(0).toString() + q.value(1).toString();
        QCOMPARE(codice, "1+2-3+4-5+");
        QVERIFY(valore("SELECT IDSOTTOGR1_1 FROM TB_DONATORI WHERE ITESSERA = 102").isNull());

        QCOMPARE(valore("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE IDTIPODONAZ = 'D' AND BABILITATO = 'S'")
                     .toInt(),
                 3);
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE IDTIPODONAZ = 'P' AND BABILITATO = 'N'")
                     .toInt(),
                 3);
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE IDTIPODONAZ IN ('E', 'S')").toInt(), 0);
        QCOMPARE(conta("TB_BENEMERENZE"), 6);
        QCOMPARE(valore("SELECT GEN_ID(GEN_TB_DONATORI_ID, 0) FROM RDB$DATABASE").toInt(), 103);
    }

    void donazioni() {
        const QString log = m_cartella.filePath("ExportDonaz.log");
        ImportazioneDati importazione(m_db->db());
        const EsitoImportazione esito = importazione.ImportaDonazioni(m_donazioni, log);
        QVERIFY2(esito.riuscita, qPrintable(esito.problemi.join('\n')));
        QCOMPARE(esito.importati, 3);
        QCOMPARE(righeFile(log),
                 (QStringList{"Apertura file 1.DBF", "TESSERA 101: DONAZIONI IMPORTATE CON SUCCESSO",
                              "Apertura file 2.DBF", "TESSERA 102: DONAZIONI IMPORTATE CON SUCCESSO"}));
        QCOMPARE(valore("SELECT IDONAZIONI_NEW FROM TB_DONATORI WHERE ITESSERA = 101").toInt(), 2);
        QCOMPARE(valore("SELECT IDONAZIONI_TOT FROM TB_DONATORI WHERE ITESSERA = 101").toInt(), 7);
        QCOMPARE(valore("SELECT MAX(IICREMENTALE) FROM TB_DONAZIONI WHERE ITESSERA = 101").toInt(), 7);
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_DONAZIONI WHERE BINCREMENTA = 'S'").toInt(), 3);
    }

    void simpatizzanti() {
        ImportazioneDati importazione(m_db->db());
        const EsitoImportazione esito = importazione.ImportaSimpatizzanti(m_registri);
        QVERIFY2(esito.riuscita, qPrintable(esito.problemi.join('\n')));
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec("SELECT ICODICE, SCOGNOME, SCITTA FROM TB_SIMPATIZZANTI ORDER BY ICODICE"));
        QStringList righe;
        while (q.next())
            righe << q.value(0).toString() + ' ' + q.value(1).toString() + ' ' + q.value(2).toString();
        QCOMPARE(righe, (QStringList{"0 anselmi ", "1 Bruno ", "2 Conti Città"}));
        QCOMPARE(valore("SELECT GEN_ID(GEN_TB_SIMPATIZZANTI_ID, 0) FROM RDB$DATABASE").toInt(), 2);
    }

    // Anything wrong stops the import and leaves the registers as they were.
    void fallimentiSenzaEffetti_data() {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("DATIDON mancante") << "senza DATIDON"
                                          << "File DATIDON.DBF non trovato";
        QTest::newRow("DONATORI troncato") << "DONATORI troncato"
                                           << "non si legge dal record";
        QTest::newRow("data di nascita errata") << "data errata"
                                                << "datidon.dbf, record 2, campo NATO_IL";
        QTest::newRow("tessera ripetuta") << "tessera ripetuta"
                                          << "la tessera 101 è già";
        QTest::newRow("data di donazione errata") << "donazione errata"
                                                  << "1.DBF, record 2, campo DONAZIONE";
        QTest::newRow("cartella donazioni mancante") << "senza cartella"
                                                     << "Cartella DONAZIONI non trovata!";
    }
    void fallimentiSenzaEffetti() {
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        QVERIFY(scriviRegistri(cartella.path()));
        QVERIFY(scriviDonazioni(dir.filePath("DONAZIONI")));
        if (guasto == "senza DATIDON")
            QVERIFY(QFile::remove(dir.filePath("datidon.dbf")));
        else if (guasto == "DONATORI troncato")
            tronca(dir.filePath("DONATORI.DBF"));
        else if (guasto == "data errata" || guasto == "tessera ripetuta")
            QVERIFY(ScriviDbf(dir.filePath("datidon.dbf"), kDatiDon,
                              {{"1", "101", "M", "19800315"},
                               {"2", guasto == "data errata" ? "102" : "101", "F",
                                guasto == "data errata" ? "19803115" : ""}}));
        else if (guasto == "donazione errata")
            QVERIFY(ScriviDbf(dir.filePath("DONAZIONI/1.DBF"), kDonazioni,
                              {{"20200110", "D"}, {"2020011", "D"}}));

        const qint64 donatori = conta("TB_DONATORI");
        const qint64 donazioni = conta("TB_DONAZIONI");
        const QVariant nome = valore("SELECT SNOME FROM TB_DONATORI WHERE ITESSERA = 101");
        ImportazioneDati importazione(m_db->db());
        const EsitoImportazione esito =
            guasto == "donazione errata" ? importazione.ImportaDonazioni(dir.filePath("DONAZIONI"), {})
            : guasto == "senza cartella" ? importazione.ImportaDonazioni(dir.filePath("ALTROVE"), {})
                                         : importazione.ImportaDonatori(cartella.path());
        QVERIFY(!esito.riuscita);
        QVERIFY2(esito.problemi.join('\n').contains(messaggio), qPrintable(esito.problemi.join('\n')));
        QCOMPARE(conta("TB_DONATORI"), donatori);
        QCOMPARE(conta("TB_DONAZIONI"), donazioni);
        QCOMPARE(valore("SELECT SNOME FROM TB_DONATORI WHERE ITESSERA = 101"), nome);
    }

    // A donation file that cannot be read is logged and skipped; the others go in.
    void fileDonazioniIlleggibile() {
        QTemporaryDir cartella;
        QVERIFY(scriviDonazioni(cartella.path()));
        tronca(QDir(cartella.path()).filePath("1.DBF"));
        QStringList righe;
        ImportazioneDati importazione(m_db->db());
        importazione.suRigaLog = [&righe](const QString& riga) { righe << riga; };
        const EsitoImportazione esito = importazione.ImportaDonazioni(cartella.path(), {});
        QVERIFY2(esito.riuscita, qPrintable(esito.problemi.join('\n')));
        QCOMPARE(righe.value(0), "Apertura file 1.DBF");
        QCOMPARE(righe.value(1), "Fallita apertura file 1.DBF");
        QVERIFY(righe.contains("TESSERA 102: DONAZIONI IMPORTATE CON SUCCESSO"));
        QCOMPARE(conta("TB_DONAZIONI"), 1);
        QCOMPARE(valore("SELECT IDONAZIONI_NEW FROM TB_DONATORI WHERE ITESSERA = 101").toInt(), 0);
    }

    // The same files imported again give the same register.
    void secondaImportazione() {
        ImportazioneDati importazione(m_db->db());
        QVERIFY(importazione.ImportaDonatori(m_registri).riuscita);
        QVERIFY(importazione.ImportaDonazioni(m_donazioni, {}).riuscita);
        QVERIFY(importazione.ImportaDonatori(m_registri).riuscita);
        QVERIFY(importazione.ImportaDonazioni(m_donazioni, {}).riuscita);
        QCOMPARE(conta("TB_DONATORI"), 3);
        QCOMPARE(conta("TB_DONAZIONI"), 3);
        QCOMPARE(conta("TB_ABILITAZIONI"), 6);
        QCOMPARE(conta("TB_BENEMERENZE"), 6);
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_SOTTOGRUPPI1").toInt(), 5);
        QCOMPARE(valore("SELECT SUM(IDONAZIONI_TOT) FROM TB_DONATORI").toInt(), 5 + 2 + 1);
    }

    // The command line: a trial writes nothing, a filled register is not
    // replaced without being told, and the counts match "db info".
    void rigaDiComando() {
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        QVERIFY(scriviRegistri(cartella.path()));
        QVERIFY(scriviDonazioni(dir.filePath("donazioni")));
        QVERIFY(ScriviDbf(dir.filePath("donazioni/2.dbf"), kDonazioni, {{"20210301", "P"}, {"2021", "P"}}));
        const qint64 donazioni = conta("TB_DONAZIONI");

        EsitoLuma esito = EseguiLumaSu(*m_db, {"importa", "--cartella", cartella.path(), "--prova"});
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains("2.dbf, record 2, campo DONAZIONE"), qPrintable(esito.err));
        QVERIFY2(esito.out.contains("Prova donatori: 3 record letti, 0 problemi."), qPrintable(esito.out));
        QCOMPARE(conta("TB_DONAZIONI"), donazioni);

        esito = EseguiLumaSu(*m_db, {"importa", "--cartella", cartella.path(), "--solo", "donatori"});
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains("--sostituisci"), qPrintable(esito.err));

        QVERIFY(ScriviDbf(dir.filePath("donazioni/2.dbf"), kDonazioni, {{"20210301", "P"}}));
        esito = EseguiLumaSu(*m_db, {"importa", "--cartella", cartella.path(), "--sostituisci"});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QVERIFY2(esito.out.contains("Importazione simpatizzanti eseguita: 3 record."), qPrintable(esito.out));
        esito = EseguiLumaSu(*m_db, {"db", "info"});
        QVERIFY2(esito.out.contains("Righe TB_DONATORI: 3"), qPrintable(esito.out));
        QVERIFY2(esito.out.contains("Righe TB_DONAZIONI: 3"), qPrintable(esito.out));
        QVERIFY2(esito.out.contains("Righe TB_BENEMERENZE: 6"), qPrintable(esito.out));

        esito = EseguiLumaSu(*m_db, {"importa", "--solo", "tutto", "--cartella", cartella.path()});
        QCOMPARE(esito.codice, 2);
    }
};

QTEST_GUILESS_MAIN(TstImportazione)
#include "tst_importazione.moc"

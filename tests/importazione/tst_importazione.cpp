// The import of the old program's dBASE registers, from files the test
// writes itself, into a real database.
#include "DatabaseDiProva.h"
#include "ImportazioneDati.h"
#include "MappaturaLegacy.h"
#include "ProcessoLuma.h"
#include "RegistriDiProva.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QElapsedTimer>
#include <QtTest>

namespace {

using namespace RegistriDiProva;

// Cuts a file in the middle of its records.
void tronca(const QString& percorso) {
    // A QVERIFY inside this void helper only returns from the helper; the calling test records the
    // failure and goes on.
    QFile file(percorso);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Cutting 60 bytes removes the end of the last records, so the file holds less than its header
    // counts.
    QVERIFY(file.resize(file.size() - 60));
}

// What the combined import would change, in one row.
const QString kFotografia =
    "SELECT (SELECT LIST(ITESSERA || ':' || SNOME) FROM TB_DONATORI), (SELECT COUNT(*) FROM TB_DONAZIONI), "
    "(SELECT COUNT(*) FROM TB_ABILITAZIONI), (SELECT COUNT(*) FROM TB_BENEMERENZE), (SELECT COUNT(*) FROM "
    "TB_SIMPATIZZANTI), GEN_ID(GEN_TB_DONATORI_ID, 0) FROM RDB$DATABASE";

// Returns the file's non-empty lines decoded as UTF-8; a file that cannot be opened gives an empty
// list, so a missing log fails the comparison instead of stopping the test.
QStringList righeFile(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // SkipEmptyParts drops the empty piece that follows the final newline.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Slots run in declaration order on one database, so they build on each other: donazioni needs the
// donors imported by donatori, and every slot after them finds the registers already filled.
class TstImportazione : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // The folder is removed with the object, together with the files written into it.
    QTemporaryDir m_cartella;
    // Folder holding DONATORI, DATIDON and the other registers that scriviRegistri writes.
    QString m_registri;
    // Folder of the per-donor donation files written by scriviDonazioni.
    QString m_donazioni;

    QVariant valore(const QString& sql) { return m_db->valore(sql); }
    // The table name is joined into the SQL text, so conta is only called with the fixed names in
    // this file.
    qint64 conta(const QString& tabella) { return valore("SELECT COUNT(*) FROM " + tabella).toLongLong(); }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        // The milestones are inserted before any import, so every later slot sees the same two
        // rows.
        QVERIFY(
            m_db->esegui("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Bronzo', 8)"));
        QVERIFY(
            m_db->esegui("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Argento', 16)"));
        m_registri = m_cartella.filePath("registri");
        m_donazioni = m_cartella.filePath("DONAZIONI");
        QVERIFY(QDir().mkpath(m_registri));
        // The shared files are written once; slots that damage files write their own copies in
        // temporary folders, so these stay intact.
        QVERIFY(scriviRegistri(m_registri));
        QVERIFY(scriviDonazioni(m_donazioni));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Each row gives the field, the input and the expected text; "<null>" stands for a null
    // QVariant, and for stato the input holds the index and the letter separated by a space.
    void mappatura_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("ingresso");
        QTest::addColumn<QString>("atteso");
        // The group code is mapped, not copied: 6 gives "0" and 3 gives "A2B", while an empty code
        // or 9 gives null.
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
        // Each of the five signs becomes its position followed by the sign.
        QTest::newRow("sottogruppo +-+-+") << "sottogruppo1"
                                           << "+-+-+"
                                           << "1+ 2- 3+ 4- 5+";
        // A sign string shorter than five gives five nulls, not a partial mapping.
        QTest::newRow("sottogruppo di tre") << "sottogruppo1"
                                            << "+-+"
                                            << "<null> <null> <null> <null> <null>";
        QTest::newRow("indice 0 stato P") << "stato"
                                          << "0 P"
                                          << "P";
        QTest::newRow("indice 12 stato X") << "stato"
                                           << "12 X"
                                           << "A";
        // An empty letter with index 0 still gives a state, "S".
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
        // Turns a null QVariant into "<null>", so null and empty text differ when compared.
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
            // section(' ', 0, 0) takes the index before the space and section(' ', 1) takes the
            // rest, so "0 " passes an empty letter.
            ottenuto = MappaturaLegacy::Stato(ingresso.section(' ', 0, 0).toInt(), ingresso.section(' ', 1));
        }
        QCOMPARE(ottenuto, atteso);
    }

    // Imports the donors from the shared files and checks the columns; the fourth DONATORI record
    // has no DATIDON row and ends up in esito.avvisi, while the import still succeeds.
    void donatori() {
        ImportazioneDati importazione(m_db->db());
        QList<int> avanzamento;
        // One value is recorded per call and the second argument is ignored; {1, 2, 3} shows one
        // call for each of the three imported donors.
        importazione.suAvanzamento = [&avanzamento](int valore, int) { avanzamento << valore; };
        const EsitoImportazione esito = importazione.ImportaDonatori(m_registri);
        QVERIFY2(esito.riuscita, qPrintable(esito.problemi.join('\n')));
        QCOMPARE(esito.importati, 3);
        QCOMPARE(avanzamento, (QList<int>{1, 2, 3}));
        QCOMPARE(conta("TB_DONATORI"), 3);

        QSqlQuery q(m_db->db());
        // The q.value indices below follow this column list: 2 SCOGNOME, 3 SNOME, 5 IDSGRUPPO, 7
        // IDSTATO, 8 SSOTTOGR2, 9 SSOTTOGR3, 12 DNATO_IL, 13 SNATO_A, 15 BVERIFICATO; rows come in
        // ITESSERA order, starting with 101.
        QVERIFY(q.exec("SELECT ITESSERA, ICODICE, SCOGNOME, SNOME, SIN, IDSGRUPPO, SRH, IDSTATO, SSOTTOGR2, "
                       "SSOTTOGR3, IDONAZIONI_INI, IINDDONAZIONI, DNATO_IL, SNATO_A, SCODFISC, BVERIFICATO "
                       "FROM TB_DONATORI ORDER BY ITESSERA"));
        QVERIFY(q.next());
        QCOMPARE(q.value(2).toString(), "D'Angelo");
        // Accented letters and the apostrophe check that the file's code page is decoded and that
        // quoting survives the insert.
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
        QVERIFY2(!q.value(8).isNull() && q.value(8).toString().isEmpty(), "an empty flag is an empty text");
        QCOMPARE(q.value(7).toString(), "P");
        QVERIFY(q.value(12).isNull());
        // The third donor, tessera 103.
        QVERIFY(q.next());
        QCOMPARE(q.value(5).toString(), "0");
        QCOMPARE(q.value(7).toString(), "A");
        QCOMPARE(q.value(9).toString(), "AGGL. > 1/200");

        // Sub-group 1 signs point at the rows of their positions.
        QVERIFY(q.exec("SELECT S.IPOSIZIONE, S.SDESCRIZIONE FROM TB_DONATORI D JOIN TB_SOTTOGRUPPI1 S ON "
                       "S.ISOTTOGRUPPO1 IN (D.IDSOTTOGR1_1, D.IDSOTTOGR1_2, D.IDSOTTOGR1_3, D.IDSOTTOGR1_4, "
                       "D.IDSOTTOGR1_5) WHERE D.ITESSERA = 101 ORDER BY S.IPOSIZIONE"));
        // Joins each linked sub-group row as position then sign; donor 101 gives "1+2-3+4-5+", the
        // same as the "+-+-+" mappatura row.
        QString codice;
        while (q.next())
            codice += q.value(0).toString() + q.value(1).toString();
        QCOMPARE(codice, "1+2-3+4-5+");
        // Donor 102 has no sub-group 1 link, so its first slot stays null.
        QVERIFY(valore("SELECT IDSOTTOGR1_1 FROM TB_DONATORI WHERE ITESSERA = 102").isNull());

        // Each donor gets one enabled 'D' row and one disabled 'P' row, and no 'E' or 'S' row: 3 +
        // 3 = 6 in all, as secondaImportazione counts.
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE IDTIPODONAZ = 'D' AND BABILITATO = 'S'")
                     .toInt(),
                 3);
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE IDTIPODONAZ = 'P' AND BABILITATO = 'N'")
                     .toInt(),
                 3);
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_ABILITAZIONI WHERE IDTIPODONAZ IN ('E', 'S')").toInt(), 0);
        QCOMPARE(conta("TB_BENEMERENZE"), 6);
        // Reading GEN_ID with step 0 does not move the generator; it stands at 103, the highest
        // imported tessera.
        QCOMPARE(valore("SELECT GEN_ID(GEN_TB_DONATORI_ID, 0) FROM RDB$DATABASE").toInt(), 103);
        // Mended: empty texts of the old files were stored as NULL.
        QCOMPARE(
            valore("SELECT COUNT(*) FROM TB_DONATORI WHERE SINDIRIZZO IS NULL OR SCAP IS NULL OR SCITTA "
                   "IS NULL OR SNATO_A IS NULL OR STELEFONO IS NULL OR SPROFESSIONE IS NULL OR SSESSO IS "
                   "NULL OR SRH IS NULL OR SIN IS NULL OR SSOTTOGR2 IS NULL OR SSOTTOGR3 IS NULL")
                .toInt(),
            0);
        // The only warning is the DONATORI record without a DATIDON row.
        QCOMPARE(
            esito.avvisi,
            QStringList{"DONATORI.DBF, record 4, campo CODICE: il codice 4 non è in DATIDON: donatore non "
                        "importato."});
    }

    // Runs after donatori, whose donors it needs; the log path is given, so each log line is
    // written to that file.
    void donazioni() {
        const QString log = m_cartella.filePath("ExportDonaz.log");
        ImportazioneDati importazione(m_db->db());
        const EsitoImportazione esito = importazione.ImportaDonazioni(m_donazioni, log);
        QVERIFY2(esito.riuscita, qPrintable(esito.problemi.join('\n')));
        QCOMPARE(esito.importati, 3);
        // Each file gets an "Apertura" line and then a success line for its tessera; only 1.DBF
        // and 2.DBF exist.
        QCOMPARE(righeFile(log),
                 (QStringList{"Apertura file 1.DBF", "TESSERA 101: DONAZIONI IMPORTATE CON SUCCESSO",
                              "Apertura file 2.DBF", "TESSERA 102: DONAZIONI IMPORTATE CON SUCCESSO"}));
        // Donor 101 started with 5 donations and gets 2 new ones from 1.DBF: 5 + 2 = 7 in total,
        // and its last donation's counter is 7.
        QCOMPARE(valore("SELECT IDONAZIONI_NEW FROM TB_DONATORI WHERE ITESSERA = 101").toInt(), 2);
        QCOMPARE(valore("SELECT IDONAZIONI_TOT FROM TB_DONATORI WHERE ITESSERA = 101").toInt(), 7);
        QCOMPARE(valore("SELECT MAX(IICREMENTALE) FROM TB_DONAZIONI WHERE ITESSERA = 101").toInt(), 7);
        // All three imported donations are marked as counting toward the totals.
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_DONAZIONI WHERE BINCREMENTA = 'S'").toInt(), 3);
    }

    // Reads the SIMPATIZ register from the shared folder; each row is printed as code, surname and
    // town.
    void simpatizzanti() {
        ImportazioneDati importazione(m_db->db());
        const EsitoImportazione esito = importazione.ImportaSimpatizzanti(m_registri);
        QVERIFY2(esito.riuscita, qPrintable(esito.problemi.join('\n')));
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec("SELECT ICODICE, SCOGNOME, SCITTA FROM TB_SIMPATIZZANTI ORDER BY ICODICE"));
        QStringList righe;
        while (q.next())
            righe << q.value(0).toString() + ' ' + q.value(1).toString() + ' ' + q.value(2).toString();
        // Surnames keep their case as written, and an empty town prints as nothing after the
        // trailing space.
        QCOMPARE(righe, (QStringList{"0 anselmi ", "1 Bruno ", "2 Conti Città"}));
        // The generator stands at 2, the highest imported code.
        QCOMPARE(valore("SELECT GEN_ID(GEN_TB_SIMPATIZZANTI_ID, 0) FROM RDB$DATABASE").toInt(), 2);
    }

    // Anything wrong stops the import and leaves the registers as they were.
    void fallimentiSenzaEffetti_data() {
        // Each row names the damage made to fresh files and a piece of the expected problem text.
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
    // Each case writes its own files, damages them, and then checks that the import fails and that
    // the counts and donor 101's name are the same as before.
    void fallimentiSenzaEffetti() {
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        QVERIFY(scriviRegistri(cartella.path()));
        QVERIFY(scriviDonazioni(dir.filePath("DONAZIONI")));
        // Lower-case name, as scriviRegistri writes it; the expected message also shows
        // "datidon.dbf".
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

        // Counts and a name taken before the import, compared after it.
        const qint64 donatori = conta("TB_DONATORI");
        const qint64 donazioni = conta("TB_DONAZIONI");
        const QVariant nome = valore("SELECT SNOME FROM TB_DONATORI WHERE ITESSERA = 101");
        ImportazioneDati importazione(m_db->db());
        // The donation cases pass an empty log path; "ALTROVE" is never created, so that folder
        // does not exist.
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
        // suRigaLog collects the log lines in memory, since no log file is given.
        importazione.suRigaLog = [&righe](const QString& riga) { righe << riga; };
        const EsitoImportazione esito = importazione.ImportaDonazioni(cartella.path(), {});
        QVERIFY2(esito.riuscita, qPrintable(esito.problemi.join('\n')));
        QCOMPARE(righe.value(0), "Apertura file 1.DBF");
        QCOMPARE(righe.value(1), "Fallita apertura file 1.DBF");
        // The cut file is named in fileSaltati, and its donor's warning comes first in avvisi.
        QCOMPARE(esito.fileSaltati, QStringList{"1.DBF"});
        QVERIFY(
            esito.avvisi.value(0).startsWith("1.DBF saltato, la tessera 101 resta senza le sue donazioni"));
        QVERIFY(!esito.avvisi.isEmpty());
        QVERIFY(righe.contains("TESSERA 102: DONAZIONI IMPORTATE CON SUCCESSO"));
        // The donation register is replaced: the 3 rows from donazioni are gone, only the one
        // donation from 2.DBF goes in, and donor 101's new count drops from 2 to 0.
        QCOMPARE(conta("TB_DONAZIONI"), 1);
        QCOMPARE(valore("SELECT IDONAZIONI_NEW FROM TB_DONATORI WHERE ITESSERA = 101").toInt(), 0);
    }

    // The same files imported again give the same register.
    void secondaImportazione() {
        // Two rounds of both imports over the shared files; every count must match what one round
        // gives.
        ImportazioneDati importazione(m_db->db());
        QVERIFY(importazione.ImportaDonatori(m_registri).riuscita);
        QVERIFY(importazione.ImportaDonazioni(m_donazioni, {}).riuscita);
        QVERIFY(importazione.ImportaDonatori(m_registri).riuscita);
        QVERIFY(importazione.ImportaDonazioni(m_donazioni, {}).riuscita);
        QCOMPARE(conta("TB_DONATORI"), 3);
        QCOMPARE(conta("TB_DONAZIONI"), 3);
        QCOMPARE(conta("TB_ABILITAZIONI"), 6);
        QCOMPARE(conta("TB_BENEMERENZE"), 6);
        // Five sub-group 1 rows, one per position, none added twice.
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_SOTTOGRUPPI1").toInt(), 5);
        // The sum matches the totals after donazioni (101's 5 initial plus 2 new, plus one more),
        // so the second round added nothing.
        QCOMPARE(valore("SELECT SUM(IDONAZIONI_TOT) FROM TB_DONATORI").toInt(), 5 + 2 + 1);
    }

    // Mended: the trial said "0 problemi" and exit 0 over files it would
    // skip and records it would drop or change. Each bad file is named with
    // its record and field, and the trial ends non-zero.
    void problemiDellaProva_data() {
        // codice is luma's expected exit status: 1 for the header that lies, 3 for every case that
        // only drops or changes records.
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("codice");
        QTest::newRow("intestazione che conta meno record")
            << "intestazione corta"
            << "Il file DONATORI.DBF contiene 4 record ma la sua intestazione ne conta 3" << 1;
        // An empty guasto leaves the files as written; the fourth DONATORI record already has no
        // DATIDON row.
        QTest::newRow("donatore solo in DONATORI")
            << ""
            << "DONATORI.DBF, record 4, campo CODICE: il codice 4 non è in DATIDON: donatore non importato."
            << 3;
        QTest::newRow("donatore solo in DATIDON")
            << "solo in DATIDON"
            << "datidon.dbf, record 4, campo CODICE: il codice 9 non è in DONATORI" << 3;
        QTest::newRow("CODICE ripetuto in DATIDON")
            << "codice ripetuto"
            << "datidon.dbf, record 4, campo CODICE: il codice 1 ripete quello di datidon.dbf, record 1: "
               "record non importato."
            << 3;
        QTest::newRow("byte di controllo")
            << "controllo"
            << "DONATORI.DBF, record 1, campo COGNOME: 1 caratteri di controllo tolti." << 3;
        QTest::newRow("byte non definito nella codifica")
            << "indefinito"
            << "datidon.dbf, record 1, campo NATO_A: 1 byte non definiti nella codifica CP1252" << 3;
        QTest::newRow("NUL che tronca il testo")
            << "nul"
            << "DONATORI.DBF, record 2, campo NOME: un byte NUL tronca il testo dopo 3 caratteri." << 3;
        QTest::newRow("gruppo sconosciuto")
            << "gruppo"
            << "datidon.dbf, record 1, campo GRUPPO: gruppo «9» sconosciuto" << 3;
        QTest::newRow("file delle donazioni illeggibile")
            << "donazioni troncate"
            << "1.DBF saltato, la tessera 101 resta senza le sue donazioni" << 3;
        QTest::newRow("file delle donazioni con intestazione corta")
            << "donazioni intestazione"
            << "Il file 2.dbf contiene 1 record ma la sua intestazione ne conta 0" << 3;
    }
    // Runs luma as a separate process with --prova on fresh, damaged files; the donor count must
    // not change.
    void problemiDellaProva() {
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        QFETCH(int, codice);
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        QVERIFY(scriviRegistri(cartella.path()));
        QVERIFY(scriviDonazioni(dir.filePath("DONAZIONI")));
        const QString datiDon = dir.filePath("datidon.dbf");
        // Three DATIDON records that the cases extend or change; ScriviDbf writes the fields
        // beyond a row's length as empty.
        const QList<RigaDbf> base{{"1", "101", "M", "19800315", "Cassino", "", "", "1", "+"},
                                  {"2", "102", "F", "", "", "", "", "", "-"},
                                  {"3", "103", "M", "", "", "", "", "6", "+"}};
        if (guasto == "intestazione corta")
            QVERIFY(IntestazioneCorta(dir.filePath("DONATORI.DBF"), 3));
        else if (guasto == "solo in DATIDON")
            QVERIFY(ScriviDbf(datiDon, kDatiDon, base + QList<RigaDbf>{{"9", "109", "M"}}, "LDID/87"));
        else if (guasto == "codice ripetuto")
            QVERIFY(ScriviDbf(datiDon, kDatiDon, base + QList<RigaDbf>{{"1", "110", "M"}}, "LDID/87"));
        else if (guasto == "controllo")
            QVERIFY(SostituisciByte(dir.filePath("DONATORI.DBF"), "Bianchi",
                                    "Bia\x07"
                                    "chi"));
        else if (guasto == "indefinito")
            QVERIFY(SostituisciByte(datiDon, "Castello", "Castell\x81"));
        else if (guasto == "nul")
            QVERIFY(SostituisciByte(dir.filePath("DONATORI.DBF"), "Niccol", QByteArray("Nic\0ol", 6)));
        else if (guasto == "gruppo")
            QVERIFY(ScriviDbf(datiDon, kDatiDon,
                              {{"1", "101", "M", "19800315", "", "", "", "9", "+"}, base.at(1), base.at(2)},
                              "LDID/87"));
        else if (guasto == "donazioni troncate")
            tronca(dir.filePath("DONAZIONI/1.DBF"));
        else if (guasto == "donazioni intestazione")
            QVERIFY(IntestazioneCorta(dir.filePath("DONAZIONI/2.dbf"), 0));

        const qint64 donatori = conta("TB_DONATORI");
        const EsitoLuma esito = EseguiLumaSu(*m_db, {"importa", "--cartella", cartella.path(), "--prova"});
        // Exit status first, then the text on standard error.
        QVERIFY2(esito.codice == codice, qPrintable(QString::number(esito.codice) + '\n' + esito.err));
        QVERIFY2(esito.err.contains(messaggio), qPrintable(esito.err));
        // The last line of standard error is the summary, which starts with "Prova: ".
        QVERIFY2(esito.err.section('\n', -1).startsWith("Prova: "), qPrintable(esito.err));
        if (guasto.startsWith("donazioni"))
            QVERIFY2(esito.err.section('\n', -1).contains("file saltati: "), qPrintable(esito.err));
        QCOMPARE(conta("TB_DONATORI"), donatori);
    }

    // Mended: the combined import committed the donors (and deleted every
    // donation) before the donations failed, and said nothing had changed.
    void importazioneCombinataFallita() {
        // The donors are valid and 2.dbf has a bad second date, so the donors would import and the
        // donations would fail.
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        QVERIFY(scriviRegistri(cartella.path()));
        QVERIFY(scriviDonazioni(dir.filePath("DONAZIONI")));
        QVERIFY(ScriviDbf(dir.filePath("DONAZIONI/2.dbf"), kDonazioni, {{"20210301", "P"}, {"2021", "P"}}));
        // A name that differs from the files makes any committed donor import show up in the
        // snapshot.
        QVERIFY(m_db->esegui("UPDATE TB_DONATORI SET SNOME = 'Prima' WHERE ITESSERA = 101"));
        // One row holding names, counts and the generator, taken before luma runs.
        const QStringList prima = m_db->righe(kFotografia);
        QVERIFY(conta("TB_DONAZIONI") > 0);
        const EsitoLuma esito =
            EseguiLumaSu(*m_db, {"importa", "--cartella", cartella.path(), "--sostituisci"});
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains("2.dbf, record 2, campo DONAZIONE"), qPrintable(esito.err));
        // The last line says the database was left as it was, and the snapshot below checks it.
        QCOMPARE(esito.err.section('\n', -1), "Importazione non eseguita: il database è rimasto com'era.");
        QVERIFY2(esito.err.contains("Importazione donatori annullata con le altre: 3 record letti, nessuno "
                                    "scritto."),
                 qPrintable(esito.err));
        QVERIFY(!esito.out.contains("eseguita"));
        QCOMPARE(m_db->righe(kFotografia), prima);
    }

    // Stopped while its donations go in: killed, or asked to end by SIGTERM
    // (shutdown, `systemctl stop`). The donors written just before go with
    // them, since nothing is committed until the end; asked, luma ends within
    // two seconds and says so.
    void importazioneCombinataInterrotta_data() {
        // false sends kill and true sends terminate, which is SIGTERM.
        QTest::addColumn<bool>("sigterm");
        QTest::newRow("kill -9") << false;
        QTest::newRow("SIGTERM") << true;
    }
    // 1500 donors with two donation files each keep the donation phase running long enough for the
    // signal to arrive during it.
    void importazioneCombinataInterrotta() {
        QFETCH(bool, sigterm);
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        QVERIFY(QDir().mkpath(dir.filePath("DONAZIONI")));
        QList<RigaDbf> anagrafiche;
        QList<RigaDbf> dati;
        for (int i = 1; i <= 1500; ++i) {
            const QByteArray n = QByteArray::number(i);
            anagrafiche << RigaDbf{n, "Cognome " + n, "Nome"};
            dati << RigaDbf{n, QByteArray::number(5000 + i), "M", "19800101"};
            QVERIFY(ScriviDbf(dir.filePath(QStringLiteral("DONAZIONI/%1.DBF").arg(i)), kDonazioni,
                              {{"20200110", "D"}, {"20210110", "D"}}));
        }
        QVERIFY(ScriviDbf(dir.filePath("DONATORI.DBF"), kDonatori, anagrafiche));
        QVERIFY(ScriviDbf(dir.filePath("DATIDON.DBF"), kDatiDon, dati));
        QVERIFY(ScriviDbf(dir.filePath("SIMPATIZ.DBF"), kSimpatiz, {}));
        const QStringList prima = m_db->righe(kFotografia);

        // The test's own connection is closed while luma runs and opened again once the process is
        // gone.
        m_db->dataMod().Disconnetti();
        QProcess luma;
        luma.setWorkingDirectory(cartella.path());
        // The binary is taken from LUMA_BIN_DIR, and the process gets the same database path and
        // server as the test.
        luma.start(qEnvironmentVariable("LUMA_BIN_DIR") + "/luma",
                   {"importa", "--cartella", cartella.path(), "--sostituisci", "--database",
                    m_db->parametri().percorsoDB, "--server=" + m_db->parametri().nomeServer});
        const bool avviata = luma.waitForStarted();
        // The log of the donations is started once the donors are in.
        const QString log = dir.filePath("ExportDonaz.log");
        // Polls every 2 ms until the log appears, which marks the start of the donations, or until
        // luma ends by itself.
        while (avviata && !QFileInfo::exists(log) && luma.state() == QProcess::Running)
            QThread::msleep(2);
        // True only if luma was still running when the signal was sent; otherwise the check below
        // fails, since the stop did not land during the import.
        const bool interrotta = luma.state() == QProcess::Running;
        QElapsedTimer tempo;
        tempo.start();
        if (sigterm)
            luma.terminate();
        else
            luma.kill();
        // Waits up to 5 s; a process still running is then killed, so none outlives the test.
        const bool finita = luma.waitForFinished(5000);
        const qint64 millisecondi = tempo.elapsed();
        if (!finita) {
            luma.kill();
            luma.waitForFinished();
        }
        // The connection is restored before any QVERIFY, so an early return does not leave the
        // database disconnected for the later slots.
        QVERIFY(m_db->dataMod().Connetti(m_db->parametri()));
        QVERIFY(avviata);
        QVERIFY2(interrotta, "the import ended before its donations began");
        // Nothing is committed before the end, so the donors written just before the stop are gone
        // as well.
        QCOMPARE(m_db->righe(kFotografia), prima);
        if (!sigterm)
            return;
        QVERIFY2(finita && millisecondi < 2000, qPrintable(QString::number(millisecondi)));
        // 128 + 15 = 143: 128 plus SIGTERM's signal number.
        QCOMPARE(luma.exitCode(), 128 + 15);
        QVERIFY(QString::fromUtf8(luma.readAllStandardError()).contains("Interrotto da un segnale"));
    }

    // Mended: a donation file that could not be read was skipped while the
    // import said it had succeeded.
    void importazioneConFileSaltato() {
        // 1.DBF is cut, so only 2.DBF's single donation can go in.
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        QVERIFY(scriviRegistri(cartella.path()));
        QVERIFY(scriviDonazioni(dir.filePath("DONAZIONI")));
        tronca(dir.filePath("DONAZIONI/1.DBF"));
        const EsitoLuma esito =
            EseguiLumaSu(*m_db, {"importa", "--cartella", cartella.path(), "--sostituisci"});
        // Status 3: the import ran but skipped a file, and the summary names that file.
        QCOMPARE(esito.codice, 3);
        QVERIFY2(esito.err.section('\n', -1).contains("file saltati: 1.DBF."), qPrintable(esito.err));
        QVERIFY(esito.out.contains("Importazione donazioni eseguita: 1 record."));
        QCOMPARE(conta("TB_DONAZIONI"), 1);
    }

    // The command line: a trial writes nothing, a filled register is not
    // replaced without being told, and the counts match "db info".
    void rigaDiComando() {
        // Lower-case "donazioni" folder; 2.dbf has a second date of only four digits.
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        QVERIFY(scriviRegistri(cartella.path()));
        QVERIFY(scriviDonazioni(dir.filePath("donazioni")));
        QVERIFY(ScriviDbf(dir.filePath("donazioni/2.dbf"), kDonazioni, {{"20210301", "P"}, {"2021", "P"}}));
        const qint64 donazioni = conta("TB_DONAZIONI");

        // The trial reports the bad donation date with status 1 and writes no donation.
        EsitoLuma esito = EseguiLumaSu(*m_db, {"importa", "--cartella", cartella.path(), "--prova"});
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains("2.dbf, record 2, campo DONAZIONE"), qPrintable(esito.err));
        QVERIFY2(esito.out.contains("Prova donatori: 3 record letti, 0 problemi, 1 avvisi."),
                 qPrintable(esito.out));
        QCOMPARE(conta("TB_DONAZIONI"), donazioni);

        // The register is already filled, so without --sostituisci even a donors-only import is
        // refused and the message names the option.
        esito = EseguiLumaSu(*m_db, {"importa", "--cartella", cartella.path(), "--solo", "donatori"});
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains("--sostituisci"), qPrintable(esito.err));

        // 2.dbf rewritten with only its valid record, so the full import can succeed.
        QVERIFY(ScriviDbf(dir.filePath("donazioni/2.dbf"), kDonazioni, {{"20210301", "P"}}));
        esito = EseguiLumaSu(*m_db, {"importa", "--cartella", cartella.path(), "--sostituisci"});
        // The donor of DONATORI without DATIDON is left out, and said so.
        QVERIFY2(esito.codice == 3, qPrintable(esito.err));
        QCOMPARE(esito.err.section('\n', -1),
                 "Importazione eseguita con 1 avvisi (record lasciati fuori o cambiati).");
        QVERIFY2(esito.out.contains("Importazione simpatizzanti eseguita: 3 record."), qPrintable(esito.out));
        // db info reports the same counts as the import: 3 donors, 3 donations and 6 benemerenze.
        esito = EseguiLumaSu(*m_db, {"db", "info"});
        QVERIFY2(esito.out.contains("Righe TB_DONATORI: 3"), qPrintable(esito.out));
        QVERIFY2(esito.out.contains("Righe TB_DONAZIONI: 3"), qPrintable(esito.out));
        QVERIFY2(esito.out.contains("Righe TB_BENEMERENZE: 6"), qPrintable(esito.out));

        // Without --sostituisci on the now filled registers, the full import ends with status 2.
        esito = EseguiLumaSu(*m_db, {"importa", "--solo", "tutto", "--cartella", cartella.path()});
        QCOMPARE(esito.codice, 2);
    }

    // Mended: a number field declared with decimals writes "6.00", which
    // gave every donor a null blood group and lost the codes' files.
    void decimaliNeiCampiNumerici() {
        QTemporaryDir cartella;
        const QDir dir(cartella.path());
        // A copy of kDatiDon in which the code, group, sub-group 2 and initial-donation fields
        // become numbers with two decimals, so values are written like "6.00".
        QList<CampoDbf> datiDon = kDatiDon;
        for (CampoDbf& campo : datiDon) {
            if (QByteArray(campo.nome) == "CODICE" || QByteArray(campo.nome) == "GRUPPO" ||
                QByteArray(campo.nome) == "SOTTOGR2" || QByteArray(campo.nome) == "DON_INI")
                campo = {campo.nome, 'N', 8, 2};
        }
        QList<CampoDbf> donatori = kDonatori;
        donatori[0] = {"CODICE", 'N', 8, 2};
        QVERIFY(ScriviDbf(dir.filePath("DONATORI.DBF"), donatori,
                          {{"7.00", "Neri", "Anna"}, {"8.00", "Gialli", "Bruno"}}));
        QVERIFY(
            ScriviDbf(dir.filePath("DATIDON.DBF"), datiDon,
                      {{"7.00", "701", "F", "19900101", "", "", "", "6.00", "+", "", "1.00", "", "2.00", "1"},
                       {"8.00", "702", "M", "19910101", "", "", "", "2.00", "-", "", "0.00", "", "", "0"}}));
        QVERIFY(QDir().mkpath(dir.filePath("DONAZIONI")));
        QVERIFY(ScriviDbf(dir.filePath("DONAZIONI/7.DBF"), kDonazioni, {{"20230105", "D"}}));
        ImportazioneDati importazione(m_db->db());
        // Importa takes several registers at once and returns one result per register in the order
        // asked for: donors, then donations.
        const QList<EsitoImportazione> esiti = importazione.Importa(
            {ImportazioneDati::Registro::Donatori, ImportazioneDati::Registro::Donazioni}, cartella.path(),
            dir.filePath("DONAZIONI"), {});
        QCOMPARE(esiti.size(), 2);
        QVERIFY2(esiti.at(0).riuscita && esiti.at(0).avvisi.isEmpty(),
                 qPrintable(esiti.at(0).problemi.join('\n') + esiti.at(0).avvisi.join('\n')));
        QVERIFY2(esiti.at(1).riuscita && esiti.at(1).avvisi.isEmpty(),
                 qPrintable(esiti.at(1).problemi.join('\n') + esiti.at(1).avvisi.join('\n')));
        QCOMPARE(
            m_db->righe("SELECT ITESSERA, ICODICE, IDSGRUPPO, SSOTTOGR2, IDONAZIONI_INI FROM TB_DONATORI "
                        "ORDER BY ITESSERA"),
            (QStringList{"701|7|0|CPCPDPDPEPEP|2", "702|8|AB||0"}));
        // 7.DBF is matched to code 7, whose tessera is 701; its date 20230105 becomes 2023-01-05.
        QCOMPARE(m_db->righe("SELECT ITESSERA, SDATA FROM TB_DONAZIONI"), QStringList{"701|2023-01-05"});
    }
};

QTEST_GUILESS_MAIN(TstImportazione)
#include "tst_importazione.moc"

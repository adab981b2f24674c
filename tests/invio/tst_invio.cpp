// Sending the journal to the provincial office, against a real FTP server on
// loopback (pyftpdlib), plain and with TLS, and through "luma invio".
#include "CertificatoDiProva.h"
#include "ContoFtp.h"
#include "DatabaseDiProva.h"
#include "GiornaleEsportazioni.h"
#include "InvioDati.h"
#include "ProcessoLuma.h"
#include "ServerFtpDiProva.h"
#include "SessioneFtp.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// In these tests, thirty "1"s mark rows held in a batch by a run that did not finish. Thirty "0"s
// mark rows never sent; rows already sent hold their file name.
const QString kBatch = QString(30, '1');
const QString kPendente = QString(30, '0');

} // namespace

// Drives InvioDati against a fresh server in each test. The helpers insert journal rows and store
// the FTP account in the test database, then collect the log as text lines.
class TstInvio : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    QTemporaryDir m_lavoro;
    // The export folder handed to each run. After a successful run it must not exist, and after
    // some failures it must remain.
    QString m_esportazioni;

    bool esegui(const QString& sql) { return m_db->esegui(sql); }
    QVariant valore(const QString& sql) { return m_db->valore(sql); }
    // Stores the account for this port through ContoFtp::Scrivi. The defaults match the user,
    // password and folder the server is started with. On failure it logs the error and returns
    // false, so the caller's QVERIFY fails.
    bool configura(int porta, const QString& password = "segreta", const QString& cartella = "in") {
        QString errore;
        const bool scritto =
            ContoFtp{"127.0.0.1", porta, "luma", password, cartella}.Scrivi(m_db->db(), &errore);
        if (!scritto)
            qWarning() << errore;
        return scritto;
    }
    // Inserts one section-7 journal row. Values are bound in placeholder order: STIPO, IDDON,
    // IDESPORTAZIONE, SINVIATO. With no batch given, a typed null int is bound, so IDESPORTAZIONE
    // is NULL.
    bool riga(const QString& stipo, int iddon, const QString& inviato, const QVariant& lotto = {}) {
        QSqlQuery q(m_db->db());
        q.prepare(
            "INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, IDESPORTAZIONE, SDATA, SSESSO, "
            "SSTATO, SGRUPPO, SRH, SOPERAZ, SINVIATO) VALUES (7, 0, ?, ?, ?, '2024-02-01', 'M', 'A', '0', "
            "'+', "
            "'I', ?)");
        q.addBindValue(stipo);
        q.addBindValue(iddon);
        q.addBindValue(lotto.isValid() ? lotto : QVariant(QMetaType::fromType<int>()));
        q.addBindValue(inviato);
        return q.exec();
    }
    // Runs one send and returns its log. Each line is indented five spaces per level, and red
    // lines end in " [R]": a red line at level 1 reads "     text [R]". The outcome goes to esito
    // only when a pointer is passed.
    QStringList invia(SessioneFtp& sessione, InvioDati::Esito* esito = nullptr, int sezione = 7,
                      const std::function<QDateTime()>& orologio = {},
                      const std::function<void(qint64, qint64)>& suInvio = {}) {
        QStringList righe;
        InvioDati invio(m_db->db(), sezione, m_esportazioni, sessione);
        // The default fixed clock of 2024-03-02 09:05:03 with section 7 gives the file name
        // 20240302090503_007.avs expected throughout.
        invio.orologio = orologio ? orologio : [] { return QDateTime(QDate(2024, 3, 2), QTime(9, 5, 3)); };
        invio.suInvio = suInvio;
        invio.suRiga = [&righe](const InvioDati::Riga& r) {
            righe << QString(r.rientro * 5, ' ') + r.testo +
                         (r.colore == InvioDati::Colore::Rosso ? " [R]" : "");
        };
        const InvioDati::Esito ottenuto = invio.esegui();
        if (esito)
            *esito = ottenuto;
        return righe;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        m_esportazioni = m_lavoro.filePath("Exports");
        QVERIFY(esegui("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('LUMA Cassino', 7)"));
    }
    // QTest calls this before every test function and every data row, so each starts with an empty
    // journal. Donors and the export folder are not reset here, so tests that touch them clean up
    // themselves.
    void init() { QVERIFY(esegui("DELETE FROM TB_ESPORTAZIONI")); }
    void cleanupTestCase() { m_db.reset(); }

    // The section is padded to at least three digits: 7 becomes 007, and 1234 is kept whole.
    void nomeFile_data() {
        QTest::addColumn<int>("sezione");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("tre cifre") << 7 << "20240302090503_007.avs";
        QTest::newRow("quattro cifre") << 1234 << "20240302090503_1234.avs";
    }
    void nomeFile() {
        QFETCH(int, sezione);
        QFETCH(QString, atteso);
        QCOMPARE(InvioDati::NomeFile(QDateTime(QDate(2024, 3, 2), QTime(9, 5, 3)), sezione), atteso);
    }

    // CR LF, ";" as written, NULL as nothing, Windows-1252 text, dd/mm/yyyy.
    void byteDelFile() {
        // One row with most fields NULL. Its text holds an apostrophe (doubled for SQL), a ";" and
        // an accented letter, to check each conversion.
        QVERIFY(esegui(
            "INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, IDESPORTAZIONE, SDATA, "
            "STIPODONAZIONE, SSESSO, SSTATO, SDATANASCITA, SGRUPPO, SRH, DDATAULTIMA, DDATAPRIMA, SOPERAZ, "
            "SINVIATO, SPRESIDENTE, SCELLULARE) VALUES (7, 2, 'P', 0, 4, '2024-03-02', NULL, NULL, NULL, "
            "NULL, NULL, NULL, NULL, NULL, 'I', '" +
            kBatch + "', 'D''Angelo; Città', '347')"));
        // The database fills IPROGESPORTAZIONE, so it is read back to build the first expected
        // field.
        const QString numero = valore("SELECT IPROGESPORTAZIONE FROM TB_ESPORTAZIONI").toString();
        const QString percorso = m_lavoro.filePath("prova.avs");
        QString errore;
        QVERIFY2(InvioDati::ScriviFile(m_db->db(), percorso, {}, &errore), qPrintable(errore));
        QFile file(percorso);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Between the date and "I" come nine ";" for the eight NULL fields. 2024-03-02 becomes
        // 02/03/2024, "à" is the single byte 0xE0, and the ";" inside the text is written
        // unquoted.
        const QByteArray atteso = numero.toLatin1() + ";7;2;P;0;4;02/03/2024;;;;;;;;;I;" + kBatch.toLatin1() +
                                  ";D'Angelo; Citt\xE0;347\r\n";
        QCOMPARE(file.readAll(), atteso);
    }

    void nienteDaInviare() {
        ServerFtp server;
        QVERIFY2(server.pronto(), qPrintable(server.uscita()));
        QVERIFY(configura(server.porta()));
        // The only row already carries a file name, so there is nothing to send.
        QVERIFY(riga("T", 1, "20230101000000_007.avs", 1));
        SessioneFtp sessione;
        InvioDati::Esito esito;
        QCOMPARE(invia(sessione, &esito), (QStringList{"---------- INIZIO PROCEDURA ----------",
                                                       "     inizio preparazione dati per invio ...",
                                                       "     nessuna dato da esportare presente! [R]",
                                                       InvioDati::kAnnullata + " [R]"}));
        QCOMPARE(esito, InvioDati::Esito::NienteDaInviare);
        QVERIFY(server.fileRicevuti().isEmpty());
        // The export folder is never created when the run stops before writing.
        QVERIFY(!QDir(m_esportazioni).exists());
    }

    // Rows left in a batch by a failed run go out with the new ones; each
    // keeps its batch number, the new ones take the next.
    void invioCompleto() {
        ServerFtp server;
        QVERIFY2(server.pronto(), qPrintable(server.uscita()));
        QVERIFY(configura(server.porta()));
        // This row is already sent and must stay out of the file. It still holds batch 5, the
        // highest number present.
        QVERIFY(riga("T", 1, "20230101000000_007.avs", 5));
        // Left in batch 3 by a failed run; it is sent again and keeps 3.
        QVERIFY(riga("T", 2, kBatch, 3));
        QVERIFY(riga("Z", 10, kPendente));
        QVERIFY(riga("Z", 11, kPendente));
        SessioneFtp sessione;
        InvioDati::Esito esito;
        const QStringList righe = invia(sessione, &esito);
        QCOMPARE(esito, InvioDati::Esito::Inviato);
        QCOMPARE(righe.last(), "---------- PROCEDURA TERMINATA CORRETTAMENTE -----------");
        QVERIFY(righe.contains("          connessione NON cifrata (FTP): il server non offre TLS [R]"));
        QVERIFY(righe.contains("     Chiusura connessione al server Sezione Provinciale avvenuta"));
        // Sorted by name with case counted, so ".OK" lists before ".avs".
        QCOMPARE(server.fileRicevuti(), (QStringList{"20240302090503_007.OK", "20240302090503_007.avs"}));
        const QByteArray dati = server.contenuto("20240302090503_007.avs");
        // Three rows: the batch-3 row and the two pending ones, each ending in a line feed.
        QCOMPARE(dati.count('\n'), 3);
        // The confirmation file carries the same bytes as the data file.
        QCOMPARE(server.contenuto("20240302090503_007.OK"), dati);
        QCOMPARE(
            valore("SELECT COUNT(*) FROM TB_ESPORTAZIONI WHERE SINVIATO = '20240302090503_007.avs'").toInt(),
            3);
        QCOMPARE(valore("SELECT IDESPORTAZIONE FROM TB_ESPORTAZIONI WHERE IDDON = 2").toInt(), 3);
        // The new rows take the highest existing batch plus one: 5 + 1 = 6.
        QCOMPARE(valore("SELECT MIN(IDESPORTAZIONE) FROM TB_ESPORTAZIONI WHERE STIPO = 'Z'").toInt(), 6);
        QVERIFY(!QDir(m_esportazioni).exists());
        // A successful run leaves the session closed.
        QVERIFY(!sessione.aperta());
    }

    void primoLotto() {
        ServerFtp server;
        QVERIFY(server.pronto());
        QVERIFY(configura(server.porta()));
        QVERIFY(riga("Z", 10, kPendente));
        SessioneFtp sessione;
        invia(sessione);
        // With no batch number in the journal, the first batch is 1.
        QCOMPARE(valore("SELECT IDESPORTAZIONE FROM TB_ESPORTAZIONI").toInt(), 1);
    }

    // Each failure of the table: what the log says, where the rows stand,
    // what is left in the export folder.
    void fallimenti_data() {
        QTest::addColumn<QStringList>("opzioniServer");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("statoRighe");
        QTest::addColumn<bool>("fileRimasto");
        // The "\r" is part of the logged text. Connection failures leave the rows in the batch and
        // the export file in place.
        const QString connessione =
            "Impossibile connettersi al server Sezione Provinciale!\rPROCEDURA ANNULLATA!";
        const QString invio = "Impossibile inviare il file esportazione dati!";
        QTest::newRow("password errata") << QStringList{} << "sbagliata"
                                         << "in" << connessione << kBatch << true;
        QTest::newRow("cartella mancante") << QStringList{} << "segreta"
                                           << "altrove" << connessione << kBatch << true;
        // The upload fails after connecting: the rows stay in the batch, but the local file is
        // removed.
        QTest::newRow("caricamento rifiutato") << QStringList{"--sola-lettura"} << "segreta"
                                               << "in" << invio << kBatch << false;
        // Here the rows already carry the file name when the ".OK" is refused, because they are
        // marked before the confirmation goes up.
        QTest::newRow(".OK rifiutato") << QStringList{"--rifiuta-ok"} << "segreta"
                                       << "in" << invio << "20240302090503_007.avs" << false;
    }
    void fallimenti() {
        QFETCH(QStringList, opzioniServer);
        QFETCH(QString, password);
        QFETCH(QString, cartella);
        QFETCH(QString, riga);
        QFETCH(QString, statoRighe);
        QFETCH(bool, fileRimasto);
        ServerFtp server(opzioniServer);
        QVERIFY(server.pronto());
        QVERIFY(configura(server.porta(), password, cartella));
        QVERIFY(this->riga("Z", 10, kPendente));
        SessioneFtp sessione;
        // A ten-second limit on the session for these failing cases.
        sessione.limiteSecondi = 10;
        InvioDati::Esito esito;
        const QStringList righe = invia(sessione, &esito);
        QCOMPARE(esito, InvioDati::Esito::Interrotto);
        QVERIFY2(righe.contains("     " + riga + " [R]"), qPrintable(righe.join('\n')));
        // Mended: the reason came after the closing line; now the log ends
        // with the failure, its reason and the verdict.
        QCOMPARE(righe.last(), InvioDati::kInterrotta + " [R]");
        // The log's last three lines are the failure at level 1, a reason line, and the verdict.
        QCOMPARE(righe.at(righe.size() - 3), "     " + riga + " [R]");
        // The reason sits at level 2 (ten spaces) and holds at least six characters of text, so it
        // is more than 15 characters long.
        QVERIFY2(righe.at(righe.size() - 2).startsWith("          ") &&
                     righe.at(righe.size() - 2).size() > 15,
                 qPrintable(righe.join('\n')));
        QCOMPARE(valore("SELECT SINVIATO FROM TB_ESPORTAZIONI").toString(), statoRighe);
        QCOMPARE(QDir(m_esportazioni).exists(), fileRimasto);
        // Each data row expects its own folder state, and init() does not remove the folder.
        QDir(m_esportazioni).removeRecursively();
    }

    // A session left open by a failed upload is closed by the next run, which
    // sends the rows still in their batch together with the new ones.
    void sessioneLasciataAperta() {
        SessioneFtp sessione;
        {
            // The block ends this read-only server while the session is still open to it.
            ServerFtp solaLettura({"--sola-lettura"});
            QVERIFY(solaLettura.pronto());
            QVERIFY(configura(solaLettura.porta()));
            QVERIFY(riga("Z", 10, kPendente));
            invia(sessione);
            // The failed upload leaves the session open, for the next run to deal with.
            QVERIFY(sessione.aperta());
        }
        ServerFtp server;
        QVERIFY(server.pronto());
        QVERIFY(configura(server.porta()));
        QVERIFY(riga("Z", 11, kPendente));
        InvioDati::Esito esito;
        invia(sessione, &esito);
        QCOMPARE(esito, InvioDati::Esito::Inviato);
        // Two lines: row 10, still in its batch, plus the new row 11.
        QCOMPARE(server.contenuto("20240302090503_007.avs").count('\n'), 2);
    }

    // Explicit TLS when the server offers it, with its certificate checked:
    // a certificate that cannot be verified never falls back to clear text.
    void conTls() {
        QString certificato;
        QString pem;
        // Writes a certificate file for the trust variable and a PEM for the server.
        QVERIFY(CreaCertificatoDiProva(m_lavoro, &certificato, &pem));
        ServerFtp server({"--certificato", pem});
        QVERIFY2(server.pronto(), qPrintable(server.uscita()));
        const ContoFtp conto{"127.0.0.1", server.porta(), "luma", "segreta", "in"};
        SessioneFtp sessione;
        QString errore;
        // Without the certificate trusted, opening fails and leaves the session closed, not
        // downgraded to plain FTP.
        QVERIFY2(!sessione.apri(conto, &errore), "an unverifiable certificate is refused");
        QVERIFY(!sessione.aperta());
        // Pointing LUMA_FTP_CAINFO at the test certificate lets verification succeed. It is unset
        // at once so later tests run without it.
        qputenv("LUMA_FTP_CAINFO", certificato.toLocal8Bit());
        const bool aperta = sessione.apri(conto, &errore);
        qunsetenv("LUMA_FTP_CAINFO");
        QVERIFY2(aperta, qPrintable(errore));
        QVERIFY(sessione.cifrata());

        // The same session object is reopened to a server without TLS and reports a plain
        // connection.
        ServerFtp inChiaro;
        QVERIFY(inChiaro.pronto());
        QVERIFY(sessione.apri({"127.0.0.1", inChiaro.porta(), "luma", "segreta", "in"}, &errore));
        QVERIFY(!sessione.cifrata());
    }

    // Mended: section code 0 used to skip everything and report success.
    void sezioneNonImpostata() {
        // No server is started: with section 0 the run must stop before any connection, and the
        // row stays pending.
        QVERIFY(riga("Z", 10, kPendente));
        SessioneFtp sessione;
        InvioDati::Esito esito;
        const QStringList righe = invia(sessione, &esito, 0);
        QCOMPARE(esito, InvioDati::Esito::Interrotto);
        QCOMPARE(righe.last(), InvioDati::kAnnullata + " [R]");
        QCOMPARE(valore("SELECT SINVIATO FROM TB_ESPORTAZIONI").toString(), kPendente);
    }

    // Mended: a donor whose journal row could not be written reaches the office.
    void righeMancantiRecuperate() {
        ServerFtp server;
        QVERIFY(server.pronto());
        QVERIFY(configura(server.porta()));
        // A donor flagged 'S' with no journal row. The run must write the missing row, send it,
        // and clear the flag to 'N'.
        QVERIFY(esegui("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SSESSO, BERRESPORT) VALUES (900, "
                       "'Rossi', 'M', 'S')"));
        const int numero = valore("SELECT INUMDONATORE FROM TB_DONATORI WHERE ITESSERA = 900").toInt();
        SessioneFtp sessione;
        const QStringList righe = invia(sessione);
        QVERIFY(righe.contains("     righe di giornale mancanti recuperate: 1"));
        QCOMPARE(valore("SELECT BERRESPORT FROM TB_DONATORI WHERE ITESSERA = 900").toString(), "N");
        QCOMPARE(
            valore(
                QString("SELECT SINVIATO FROM TB_ESPORTAZIONI WHERE STIPO = 'T' AND IDDON = %1").arg(numero))
                .toString(),
            "20240302090503_007.avs");
        // init() clears only the journal, so the donor is removed here to keep it out of later
        // tests.
        QVERIFY(esegui("DELETE FROM TB_DONATORI WHERE ITESSERA = 900"));
    }

    // Mended: the ASCII upload turned the file's CR LF into CR CR LF on a
    // server that keeps what it receives.
    void byteEsattiSulServer() {
        ServerFtp server({"--grezzo"});
        QVERIFY2(server.pronto(), qPrintable(server.uscita()));
        // Every byte value, then a bare LF, CR CR LF and CRLF. Any line-ending conversion on the
        // way would change the stored bytes.
        QByteArray tutti;
        for (int i = 0; i < 256; ++i)
            tutti += char(i);
        tutti += "riga;\r\naltra\nfine\r\r\n";
        const QString locale = m_lavoro.filePath("tutti-i-byte.avs");
        QFile file(locale);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(tutti);
        file.close();
        SessioneFtp sessione;
        QString errore;
        QVERIFY2(sessione.apri({"127.0.0.1", server.porta(), "luma", "segreta", "in"}, &errore),
                 qPrintable(errore));
        QVERIFY2(sessione.invia(locale, "tutti-i-byte.avs", &errore), qPrintable(errore));
        // After chiudi() the same session is reused by the full send below.
        sessione.chiudi();
        QCOMPARE(server.contenuto("tutti-i-byte.avs"), tutti);

        QVERIFY(configura(server.porta()));
        QVERIFY(riga("Z", 10, kPendente));
        QVERIFY(riga("Z", 11, kPendente));
        InvioDati::Esito esito;
        invia(sessione, &esito);
        QCOMPARE(esito, InvioDati::Esito::Inviato);
        const QByteArray dati = server.contenuto("20240302090503_007.avs");
        // Two journal rows give exactly two CR LF and no extra CR, as a server that keeps raw
        // bytes would show.
        QCOMPARE(dati.count("\r\n"), 2);
        QCOMPARE(dati.count('\r'), 2);
        QCOMPARE(server.contenuto("20240302090503_007.OK"), dati);
    }

    // Mended: a send in the same second as the last one wrote over its file.
    // The second waits for the next second: two files, each row in one.
    void dueInviiNelloStessoSecondo() {
        ServerFtp server;
        QVERIFY(server.pronto());
        QVERIFY(configura(server.porta()));
        const QDateTime adesso(QDate(2024, 3, 2), QTime(9, 5, 3));
        QVERIFY(riga("Z", 10, kPendente));
        SessioneFtp sessione;
        InvioDati::Esito esito;
        invia(sessione, &esito, 7, [adesso] { return adesso; });
        QCOMPARE(esito, InvioDati::Esito::Inviato);
        QVERIFY(riga("Z", 11, kPendente));
        int letture = 0;
        // The first three clock reads give 09:05:03, the second used by the previous send; later
        // reads give 09:05:04, so the run gets a new name only by reading again.
        invia(sessione, &esito, 7, [&letture, adesso] { return adesso.addSecs(++letture > 3 ? 1 : 0); });
        QCOMPARE(esito, InvioDati::Esito::Inviato);
        QCOMPARE(server.fileRicevuti(), (QStringList{"20240302090503_007.OK", "20240302090503_007.avs",
                                                     "20240302090504_007.OK", "20240302090504_007.avs"}));
        QCOMPARE(server.contenuto("20240302090503_007.avs").count('\n'), 1);
        QCOMPARE(server.contenuto("20240302090504_007.avs").count('\n'), 1);
        // Each row went out in exactly one file: row 10 with the first send, row 11 with the
        // second.
        QCOMPARE(m_db->righe("SELECT IDDON, SINVIATO FROM TB_ESPORTAZIONI ORDER BY IDDON"),
                 (QStringList{"10|20240302090503_007.avs", "11|20240302090504_007.avs"}));
    }

    // A name the server already holds (sent from elsewhere, or a journal
    // restored from an older backup) is not written over.
    void nomeGiaSulServer_data() {
        QTest::addColumn<QString>("presente");
        QTest::newRow(".avs") << "20240302090503_007.avs";
        QTest::newRow(".OK") << "20240302090503_007.OK";
    }
    void nomeGiaSulServer() {
        QFETCH(QString, presente);
        ServerFtp server;
        QVERIFY(server.pronto());
        // Plants a file under the name the fixed clock would produce, as if sent by another run.
        server.deposita(presente, "di un altro invio\r\n");
        QVERIFY(configura(server.porta()));
        QVERIFY(riga("Z", 10, kPendente));
        const QDateTime adesso(QDate(2024, 3, 2), QTime(9, 5, 3));
        int letture = 0;
        SessioneFtp sessione;
        InvioDati::Esito esito;
        // Two reads at 09:05:03 and later ones at 09:05:04, so the clashing name is replaced by
        // the :04 name for both files.
        const QStringList righe =
            invia(sessione, &esito, 7, [&letture, adesso] { return adesso.addSecs(++letture > 2 ? 1 : 0); });
        QCOMPARE(esito, InvioDati::Esito::Inviato);
        QVERIFY2(righe.contains("          20240302090503_007.avs è già sul server: il file si chiama "
                                "20240302090504_007.avs"),
                 qPrintable(righe.join('\n')));
        // The planted file is left as it was.
        QCOMPARE(server.contenuto(presente), "di un altro invio\r\n");
        QCOMPARE(valore("SELECT SINVIATO FROM TB_ESPORTAZIONI").toString(), "20240302090504_007.avs");
        QVERIFY(server.fileRicevuti().contains("20240302090504_007.OK"));
    }

    // Sends one after the other on the real clock: never one name twice.
    void inviiInRapidaSuccessione() {
        ServerFtp server;
        QVERIFY(server.pronto());
        QVERIFY(configura(server.porta()));
        SessioneFtp sessione;
        // Three sends in a row on the real clock, each with one new row.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(riga("Z", 20 + i, kPendente));
            InvioDati::Esito esito;
            invia(sessione, &esito, 7, [] { return QDateTime::currentDateTime(); });
            QCOMPARE(esito, InvioDati::Esito::Inviato);
        }
        // Three ".avs" plus three ".OK", so no name was reused.
        QCOMPARE(server.fileRicevuti().size(), 6);
        // Each of the three runs stamped its row with its own file name.
        QCOMPARE(valore("SELECT COUNT(DISTINCT SINVIATO) FROM TB_ESPORTAZIONI").toInt(), 3);
        for (const QString& nome : server.fileRicevuti())
            QCOMPARE(server.contenuto(nome).count('\n'), 1);
    }

    // Mended: the rows were marked only after the ".OK" had gone up, so a
    // send cut off meanwhile sent them again in the next file.
    void righeSegnatePrimaDellaConferma() {
        ServerFtp server;
        QVERIFY(server.pronto());
        QVERIFY(configura(server.porta()));
        QVERIFY(riga("Z", 10, kPendente));
        QStringList statiDuranteInvio;
        SessioneFtp sessione;
        InvioDati::Esito esito;
        // The upload callback reads the row's state on each progress call and records it only when
        // it changes.
        invia(sessione, &esito, 7, {}, [this, &statiDuranteInvio](qint64, qint64) {
            const QString stato = valore("SELECT SINVIATO FROM TB_ESPORTAZIONI").toString();
            if (statiDuranteInvio.isEmpty() || statiDuranteInvio.last() != stato)
                statiDuranteInvio << stato;
        });
        QCOMPARE(esito, InvioDati::Esito::Inviato);
        // The row is still in its batch while the data file uploads, and already carries the file
        // name before the upload ends.
        QCOMPARE(statiDuranteInvio, (QStringList{kBatch, "20240302090503_007.avs"}));
    }

    // The account is stored scrambled, the password read from standard input.
    void rigaDiComando() {
        QVERIFY(riga("Z", 10, kPendente));
        // The embedded engine lets one process hold the file: the server, a
        // child of this process, must not inherit it.
        m_db->dataMod().Disconnetti();
        ServerFtp server;
        QVERIFY(server.pronto());
        QProcess luma;
        // Both commands point at the same test database.
        const QStringList comuni{"--database", m_db->parametri().percorsoDB,
                                 "--server=" + m_db->parametri().nomeServer};
        luma.start(qEnvironmentVariable("LUMA_BIN_DIR") + "/luma",
                   QStringList{"config", "ftp", "--host", QString("127.0.0.1:%1").arg(server.porta()),
                               "--utente", "luma", "--cartella", "in"} +
                       comuni);
        // The password is given on standard input, and the check below makes sure it is not echoed
        // to standard output.
        luma.write("segreta\n");
        luma.closeWriteChannel();
        QVERIFY(luma.waitForFinished(60000));
        QVERIFY2(luma.exitCode() == 0, luma.readAllStandardError().constData());
        QVERIFY(!luma.readAllStandardOutput().contains("segreta"));
        luma.start(qEnvironmentVariable("LUMA_BIN_DIR") + "/luma", QStringList{"invio"} + comuni);
        QVERIFY(luma.waitForFinished(60000));
        const QString uscita = QString::fromUtf8(luma.readAllStandardOutput());
        QVERIFY2(luma.exitCode() == 0, qPrintable(uscita + luma.readAllStandardError()));
        QVERIFY(uscita.contains("PROCEDURA TERMINATA CORRETTAMENTE"));
        // The rows were sent by the first "invio", so this one finds nothing to send and exits
        // with 1.
        luma.start(qEnvironmentVariable("LUMA_BIN_DIR") + "/luma", QStringList{"invio"} + comuni);
        QVERIFY(luma.waitForFinished(60000));
        QCOMPARE(luma.exitCode(), 1);
        QVERIFY(m_db->dataMod().Connetti(m_db->parametri()));
        // Only the first "invio" put files on the server.
        QCOMPARE(server.fileRicevuti().size(), 2);
        // The stored password column does not hold the password in plain text.
        QVERIFY(valore("SELECT P FROM TB_SYS_F").toString() != "segreta");
    }
};

QTEST_GUILESS_MAIN(TstInvio)
#include "tst_invio.moc"

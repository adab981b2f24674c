// The SMS gateway's answers and the sending loop, against a stand-in gateway
// on loopback (HTTP and HTTPS) that the test starts.
#include "CertificatoDiProva.h"
#include "GatewayDiProva.h"
#include "GatewaySms.h"
#include "InvioSms.h"
#include "ProcessoLuma.h"
#include "RisposteSms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using GatewayDiProva::Gateway;
using GatewayDiProva::portaLibera;

class TstSms : public QObject {
    Q_OBJECT

private slots:
    // A tag's value is taken even when it spans several lines, and it is trimmed of spaces. A
    // missing tag gives an empty list, shown as "<nessuno>".
    void leggiTag_data() {
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("una riga") << QStringList{"<R><CODICE>HTTP_18</CODICE></R>"} << "<CODICE>"
                                  << "HTTP_18";
        QTest::newRow("su tre righe") << QStringList{"<CREDITO>", "  12.5  ", "</CREDITO>"} << "<CREDITO>"
                                      << "12.5";
        QTest::newRow("senza tag") << QStringList{"<R>niente</R>"} << "<CODICE>"
                                   << "<nessuno>";
    }
    void leggiTag() {
        QFETCH(QStringList, righe);
        QFETCH(QString, tag);
        QFETCH(QString, atteso);
        const QStringList valori = RisposteSms::LeggiTag(righe, tag);
        QCOMPARE(valori.isEmpty() ? QStringLiteral("<nessuno>") : valori.first(), atteso);
    }

    void testiCodici_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("testo");
        QTest::newRow("inviato") << "HTTP_00"
                                 << "-- Messaggio Inviato senza errori";
        QTest::newRow("troppo lungo") << "HTTP_18"
                                      << "-- Invio Annullato: Testo troppo lungo. Max 160 caratteri";
        QTest::newRow("senza codice") << "KO"
                                      << "-- Invio Annullato: errore generico";
        QTest::newRow("sconosciuto") << "HTTP_99"
                                     << "-- Invio Annullato: Codice Errore :HTTP_99";
    }
    void testiCodici() {
        QFETCH(QString, codice);
        QFETCH(QString, testo);
        QCOMPARE(RisposteSms::TestoCodice(codice), testo);
    }

    // The body is passed to the script as its --credito option, with literal \n sequences. The
    // expected credit is 1.2 times the value in the body: 10.00 gives 12.0 and 12.5 gives 15.0.
    void credito_data() {
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<double>("atteso");
        QTest::newRow("10.00") << "<INFO><CREDITO>10.00</CREDITO></INFO>" << 12.0;
        QTest::newRow("su tre righe") << "<INFO>\\n<CREDITO>\\n12.5\\n</CREDITO>\\n</INFO>" << 15.0;
        QTest::newRow("senza credito") << "<INFO></INFO>" << 0.0;
    }
    void credito() {
        QFETCH(QString, corpo);
        QFETCH(double, atteso);
        Gateway gateway({"--credito", corpo});
        QVERIFY(gateway.pronto());
        QString errore;
        const std::optional<double> credito =
            GatewaySms(gateway.indirizzo(), "prova", "segreta").credito(&errore);
        QVERIFY2(credito, qPrintable(errore));
        QCOMPARE(*credito, atteso);
    }

    void storico() {
        Gateway gateway;
        QVERIFY(gateway.pronto());
        QString errore;
        const std::optional<QStringList> righe =
            GatewaySms(gateway.indirizzo(), "prova", "segreta")
                .storico(QDateTime(QDate(2026, 12, 13), QTime(9, 0)), &errore);
        QVERIFY2(righe, qPrintable(errore));
        QVERIFY(righe->contains("Stato : ERRORE***IMPOSSIBILE INVIARE AL GESTORE TELEFONICO***"));
        QVERIFY(righe->contains("Destinatario : 393471234567"));
        // The history request sends a start date one month before the given moment, written as
        // day.month.year.
        QVERIFY(gateway.registro().contains("('dadata', '13.11.2026')"));
    }

    // Numbers starting with 3 only, sent as 39 and the digits; codes read,
    // a hanging gateway timed out and the loop going on; values encoded.
    void invioAiDonatori() {
        // Each option makes the script answer a number with a given code. NOTAG answers without a
        // code tag, and HANG never answers, so the 2-second limit below is hit.
        Gateway gateway({"--codice", "393471234567=HTTP_00", "--codice", "393330000001=HTTP_18", "--codice",
                         "393330000002=NOTAG", "--codice", "393330000003=HANG", "--codice",
                         "393330000004=HTTP_99"});
        QVERIFY(gateway.pronto());
        GatewaySms sms(gateway.indirizzo(), "prova", "pass&word=1");
        sms.limiteSecondi = 2;
        InvioSms invio(sms);
        QStringList righe;
        invio.suRiga = [&righe](const QString& riga, InvioSms::Colore colore) {
            righe << riga + (colore == InvioSms::Colore::Rosso ? " [R]" : "");
        };
        const InvioSms::Conteggi conteggi = invio.invia(
            {"347 123 4567", "0776 123456", "", "3330000001", "3330000002", "3330000003", "3330000004"},
            "Ti aspettiamo a donare, è ora!", "LUMA");
        // The landline and the empty number are skipped without being counted. The four 333
        // numbers fail with a too-long text, no code, a timeout and an unknown code.
        QCOMPARE(conteggi.inviati, 1);
        QCOMPARE(conteggi.falliti, 4);
        QCOMPARE(conteggi.numeriInviati, QStringList{"347 123 4567"});
        QCOMPARE(righe.value(0), "Invio SMS n° 1 al 347 123 4567");
        QVERIFY(righe.contains("-- Invio Annullato: Testo troppo lungo. Max 160 caratteri [R]"));
        QVERIFY(righe.contains("-- Invio Annullato: errore generico [R]"));
        QVERIFY(righe.contains("### INVIO FALLITO! ### [R]"));
        QVERIFY(righe.contains("-- Invio Annullato: Codice Errore :HTTP_99 [R]"));
        // The three summary lines come just before the last line.
        QCOMPARE(righe.mid(righe.size() - 4, 3),
                 (QStringList{" Invio SMS Terminato:", QString(20, ' ') + "1 SMS inviato",
                              QString(20, ' ') + "4 SMS falliti"}));
        const QString registro = gateway.registro();
        QVERIFY(registro.contains("('numero', '393471234567')"));
        QVERIFY2(registro.contains("('testo', 'Ti aspettiamo a donare, è ora!')"), qPrintable(registro));
        // The script logged the password as sent, "&" and "=" included, so the value was encoded
        // in the request and decoded intact.
        QVERIFY(registro.contains("('password', 'pass&word=1')"));
        QVERIFY(!registro.contains("390776"));
    }

    void gatewayIrraggiungibile() {
        // A freshly freed port has no listener, so the connection is refused. The error text must
        // not contain the password.
        GatewaySms sms(QStringLiteral("http://127.0.0.1:%1").arg(portaLibera()), "prova", "segreta-123");
        QString errore;
        QVERIFY(!sms.credito(&errore));
        QVERIFY(!errore.isEmpty());
        QVERIFY2(!errore.contains("segreta-123"), qPrintable(errore));
        // The reason in words, not one of Qt's error numbers.
        QVERIFY2(errore.endsWith(": connessione rifiutata"), qPrintable(errore));
    }

    void motiviInParole_data() {
        QTest::addColumn<int>("errore");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("pagina mancante")
            << int(QNetworkReply::ContentNotFoundError) << 404 << "pagina non trovata sul server (HTTP 404)";
        QTest::newRow("tempo scaduto")
            << int(QNetworkReply::OperationCanceledError) << 0 << "nessuna risposta entro 20 secondi";
        QTest::newRow("server non trovato")
            << int(QNetworkReply::HostNotFoundError) << 0 << "server non trovato";
        QTest::newRow("errore del server")
            << int(QNetworkReply::InternalServerError) << 500 << "il server ha risposto HTTP 500";
    }
    // The third argument is the timeout in seconds that appears in the timeout message. QTEST
    // compares the result with the motivo column.
    void motiviInParole() {
        QFETCH(int, errore);
        QFETCH(int, stato);
        QTEST(GatewaySms::MotivoErrore(errore, stato, 20), "motivo");
    }

    // An empty address makes the client unconfigured. credito then fails with kNonConfigurato.
    void senzaIndirizzo() {
        QVERIFY(!GatewaySms(QString(), "prova", "segreta").configurato());
        QVERIFY(GatewaySms("https://gateway.example", "prova", "segreta").configurato());
        QString errore;
        QVERIFY(!GatewaySms(QString(), "prova", "segreta").credito(&errore));
        QCOMPARE(errore, GatewaySms::kNonConfigurato);
    }

    // Builds a self-signed certificate and serves the script over HTTPS with it. The same client
    // fails before LUMA_SMS_CAINFO points at the certificate and succeeds after, so the variable
    // is read when each request is made.
    void conHttps() {
        QTemporaryDir cartella;
        QString certificato;
        QString pem;
        QVERIFY(CreaCertificatoDiProva(cartella, &certificato, &pem));
        Gateway gateway({"--certificato", pem});
        QVERIFY(gateway.pronto());
        GatewaySms sms(gateway.indirizzo("https"), "prova", "segreta");
        QString errore;
        QVERIFY2(!sms.credito(&errore), "a certificate nobody vouches for is refused");
        qputenv("LUMA_SMS_CAINFO", certificato.toLocal8Bit());
        const std::optional<double> credito = sms.credito(&errore);
        // Unset straight away, so later tests run without the extra trusted certificate.
        qunsetenv("LUMA_SMS_CAINFO");
        QVERIFY2(credito, qPrintable(errore));
        QCOMPARE(*credito, 12.0);
    }
};

QTEST_GUILESS_MAIN(TstSms)
#include "tst_sms.moc"

// "Verifica funzionalità Invio SMS" against the stand-in gateway, and the
// gateway out of reach switching SMS off for the run.
#include "GatewayDiProva.h"
#include "GatewaySms.h"
#include "RisponditoreProva.h"
#include "Sessione.h"
#include "TfrVerificaSMS.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TstFinestraSms : public QObject {
    Q_OBJECT

private slots:
    // Points the screen's gateway at the local script and runs the check with a click. The report
    // must show the credit, the history heading and a history entry, must end with "Fine
    // Verifica", and must never show the password.
    void verifica() {
        GatewayDiProva::Gateway gateway;
        QVERIFY(gateway.pronto());
        TfrVerificaSMS schermata;
        schermata.gateway = [&gateway] { return GatewaySms(gateway.indirizzo(), "prova", "segreta"); };
        schermata.butVerifica->click();
        const QString testo = schermata.reVerifica->toPlainText();
        QVERIFY2(testo.contains(" Credito Residuo : €.12"), qPrintable(testo));
        QVERIFY(testo.contains("STORICO ULTIMI 30 GIORNI"));
        QVERIFY(testo.contains("Stato : ERRORE***IMPOSSIBILE INVIARE AL GESTORE TELEFONICO***"));
        QVERIFY(testo.endsWith("Fine Verifica"));
        QVERIFY(!testo.contains("segreta"));
    }

    // Nothing listens on a port just freed by portaLibera, so the connection fails.
    void gatewayIrraggiungibile() {
        // SMSAttivo is set first so that the screen turning it off can be seen.
        sessione().SMSAttivo = true;
        TfrVerificaSMS schermata;
        const int porta = GatewayDiProva::portaLibera();
        schermata.gateway = [porta] {
            return GatewaySms(QStringLiteral("http://127.0.0.1:%1").arg(porta), "p", "s");
        };
        RisponditoreProva risposte;
        schermata.butVerifica->click();
        // The only message recorded must be the unreachable notice, titled "Invio SMS". The report
        // must still reach "Fine Verifica".
        QCOMPARE(risposte.testi(), QStringList{TfrVerificaSMS::AvvisoIrraggiungibile()});
        QCOMPARE(risposte.richieste().first().titolo, "Invio SMS");
        QVERIFY(!sessione().SMSAttivo);
        QVERIFY(schermata.reVerifica->toPlainText().endsWith("Fine Verifica"));
    }
};

QTEST_MAIN(TstFinestraSms)
#include "tst_finestra_sms.moc"

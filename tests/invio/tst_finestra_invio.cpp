// The send screen driven as the operator does, against a slow FTP server on
// loopback: the button is off while a run goes, the upload shows how far it
// has gone, and clicks made meanwhile start no second run.
#include "ContoFtp.h"
#include "DatabaseDiProva.h"
#include "Fotografia.h"
#include "ServerFtpDiProva.h"
#include "Sessione.h"
#include "TfrmInvioDati.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TstFinestraInvio : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    QTemporaryDir m_lavoro;

    QStringList registro(const TfrmInvioDati& schermata) const {
        QStringList righe;
        for (int i = 0; i < schermata.lboxStatus->count(); ++i)
            righe << schermata.lboxStatus->item(i)->text();
        return righe;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(m_db->esegui("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('LUMA Cassino', 7)"));
        sessione().IdSezione = 7;
        sessione().LivelloOperatore = 0;
    }
    void cleanupTestCase() { m_db.reset(); }

    // Mended: a click during a run started a second one, and the upload
    // showed nothing for its whole length.
    void invioLentoConDoppioClic() {
        ServerFtp server({"--lento"});
        QVERIFY2(server.pronto(), qPrintable(server.uscita()));
        QString errore;
        const ContoFtp conto{"127.0.0.1", server.porta(), "luma", "segreta", "in"};
        QVERIFY2(conto.Scrivi(m_db->db(), &errore), qPrintable(errore));
        // Enough rows for an upload of a couple of seconds.
        QVERIFY(m_db->esegui(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1500) DO BEGIN "
            "INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, SDATA, SSESSO, SSTATO, SGRUPPO, "
            "SRH, SOPERAZ, SPRESIDENTE) VALUES (7, 0, 'Z', :I, '2024-02-01', 'M', 'A', '0', '+', 'I', "
            "'Presidente della sezione di Cassino'); I = I + 1; END END"));

        TfrmInvioDati schermata(nullptr, m_db->db());
        schermata.cartellaEsportazioni = m_lavoro.filePath("Exports");
        schermata.show();
        QTest::qWait(50);
        QVERIFY(schermata.butInvioDati->isEnabled());

        int avanzamentiVisti = 0;
        bool pulsanteSpento = true;
        bool fotografata = false;
        QTimer sonda;
        sonda.setInterval(100);
        connect(&sonda, &QTimer::timeout, this, [&] {
            const int valore = schermata.pbInvio->value();
            if (valore <= 0 || valore >= schermata.pbInvio->maximum())
                return;
            ++avanzamentiVisti;
            pulsanteSpento = pulsanteSpento && !schermata.butInvioDati->isEnabled();
            // The operator clicks again, impatient.
            QTest::mouseClick(schermata.butInvioDati, Qt::LeftButton);
            if (!fotografata) {
                fotografata = true;
                fotografa(&schermata, "invio-dati-in-corso");
            }
        });
        sonda.start();
        QTest::mouseClick(schermata.butInvioDati, Qt::LeftButton);
        sonda.stop();
        QTest::qWait(100);

        QVERIFY2(avanzamentiVisti > 1, "the upload's progress was shown");
        QVERIFY(pulsanteSpento);
        const QStringList righe = registro(schermata);
        QCOMPARE(righe.count("---------- INIZIO PROCEDURA ----------"), 1);
        QCOMPARE(righe.last(), "---------- PROCEDURA TERMINATA CORRETTAMENTE -----------");
        QCOMPARE(server.fileRicevuti().size(), 2);
        QCOMPARE(schermata.pbInvio->value(), schermata.pbInvio->maximum());
        QVERIFY(schermata.butInvioDati->isEnabled());
        QCOMPARE(m_db->valore("SELECT COUNT(DISTINCT SINVIATO) FROM TB_ESPORTAZIONI").toInt(), 1);

        // The next click, once the run is over, is a run of its own.
        QTest::mouseClick(schermata.butInvioDati, Qt::LeftButton);
        QTest::qWait(50);
        QCOMPARE(registro(schermata).last(), "*********** PROCEDURA ANNULLATA **********");
    }
};

QTEST_MAIN(TstFinestraInvio)
#include "tst_finestra_invio.moc"

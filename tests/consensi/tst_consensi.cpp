// Consent per channel: set on the donor screen and by "luma donatori
// consenso", recorded in the history, and honoured by every output that
// reaches a person, which says how many it left out.
#include "DatabaseDiProva.h"
#include "Fotografia.h"
#include "ProcessoLuma.h"
#include "RisponditoreProva.h"
#include "SceltaConsenso.h"
#include "SelezioneDonatori.h"
#include "Sessione.h"
#include "TfrDonatori.h"

#include <QTabWidget>
#include <QtTest>

using S = SelezioneDonatori;

// Every slot works on the one database that initTestCase fills, and QtTest runs the slots in
// declaration order. So a slot that changes a donor's consents puts them back before it returns,
// leaving the rows as initTestCase wrote them for any slot that reads them later.
class TstConsensi : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    // Read once, when the object is built, so the donation dates written in initTestCase and the
    // selection date used later come from the same day even if the run crosses midnight.
    const QDate m_oggi = QDate::currentDate();

    // A donor able to give "D" today, with his consents (S, N or NULL).
    void donatore(int tessera, const char* sms, const char* email, const char* posta) {
        // Turns a consent letter into a quoted SQL literal, or a null pointer into SQL NULL, so
        // the three states can be stored: 'S', 'N' and NULL for never asked. For example "N" gives
        // 'N' and nullptr gives NULL.
        const auto v = [](const char* c) {
            return c ? QStringLiteral("'%1'").arg(QLatin1String(c)) : QStringLiteral("NULL");
        };
        // A failing QVERIFY returns only from this helper, so initTestCase goes on with the next
        // donor, but the failure is still recorded.
        QVERIFY(m_db->esegui(
            QStringLiteral(
                "INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME, SSESSO, DNATO_IL, BVERIFICATO, "
                "IDGRUPPOSEZIONE, IDSTATO, SCITTA, SINDIRIZZO, SCAP, STELEFONO2, SCONSENSO_SMS, SCONSENSO_EMAIL, "
                "SCONSENSO_POSTA) VALUES (%1, 'Donatore %1', 'N', 'M', '1980-01-01', 'S', 0, 'A', 'Cassino', "
                "'Via %1', '03043', '33300000%1', %2, %3, %4)")
                .arg(tessera)
                .arg(v(sms), v(email), v(posta))));
        // Enables the donor for donation type 'D', the type that selezionePerCanale asks for in
        // its criteria.
        QVERIFY(m_db->esegui(
            QStringLiteral(
                "INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) VALUES (%1, 'D', 'S')")
                .arg(tessera)));
        // The one donation is dated 200 days before m_oggi rather than on a fixed day, so the gap
        // to the selection date is the same on every run.
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (%1, '%2', 'D')")
                .arg(tessera)
                .arg(m_oggi.addDays(-200).toString(Qt::ISODate))));
    }
    // Runs luma on the test database and returns its standard output. The exit code goes to
    // codice, which must not be null, and standard error goes to errore only when a pointer is
    // given.
    QString luma(const QStringList& argomenti, int* codice, QString* errore = nullptr) {
        const EsitoLuma esito = EseguiLumaSu(*m_db, argomenti);
        *codice = esito.codice;
        if (errore)
            *errore = esito.err;
        return esito.out;
    }

private slots:
    // Section 7 goes into TB_AZIENDA, then five donors and two supporters are added whose consents
    // cover every channel in the S, N and NULL states.
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, IDSEZIONE) VALUES ('Sezione', 7)")));
        //          card  SMS   e-mail posta
        donatore(1, "S", "S", "S");
        // In the rows that follow, only an explicit 'N' excludes someone from a channel. Donor 5,
        // with every consent NULL, is kept on every channel in selezionePerCanale_data.
        donatore(2, "N", nullptr, nullptr);
        donatore(3, nullptr, "N", "N");
        donatore(4, "N", "N", "N");
        donatore(5, nullptr, nullptr, nullptr);
        // Supporter 101 refused the post. Supporter 102 below has SCONSENSO_POSTA NULL, so he is
        // the only supporter kept on the post channel.
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SIMPATIZZANTI (ICODICE, ITESSERA, SCOGNOME, "
                                            "IDSTATO, SCONSENSO_POSTA) VALUES (1, 101, 'Amico', 'A', 'N')")));
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_SIMPATIZZANTI (ICODICE, ITESSERA, SCOGNOME, "
                                            "IDSTATO) VALUES (2, 102, 'Amica', 'A')")));
    }
    void cleanupTestCase() { m_db.reset(); }

    // Donors (and supporters) × channels.
    void selezionePerCanale_data() {
        // The enums are carried as int columns and cast back to S::Modo, S::Tipo and S::Canale in
        // selezionePerCanale.
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("canale");
        QTest::addColumn<QList<int>>("tessere");
        QTest::addColumn<int>("esclusi");
        const int sel = int(S::Modo::Selezione);
        const int disp = int(S::Modo::Disponibilita);
        const int don = int(S::Tipo::Donatori);
        // With no channel nobody is filtered, so all five donors stay and the excluded count is 0.
        QTest::newRow("donatori, nessun canale")
            << sel << don << int(S::Canale::Nessuno) << QList<int>{1, 2, 3, 4, 5} << 0;
        // Donors 2 and 4 have SMS 'N', which gives 1, 3 and 5 kept and 2 excluded.
        QTest::newRow("donatori, SMS") << sel << don << int(S::Canale::Sms) << QList<int>{1, 3, 5} << 2;
        // Donors 3 and 4 refused e-mail. Donor 2's NULL does not exclude him.
        QTest::newRow("donatori, e-mail") << sel << don << int(S::Canale::EMail) << QList<int>{1, 2, 5} << 2;
        QTest::newRow("donatori, posta") << sel << don << int(S::Canale::Posta) << QList<int>{1, 2, 5} << 2;
        // The availability mode gives the same channel result as the plain selection for these
        // donors.
        QTest::newRow("disponibili, SMS") << disp << don << int(S::Canale::Sms) << QList<int>{1, 3, 5} << 2;
        QTest::newRow("disponibili, posta")
            << disp << don << int(S::Canale::Posta) << QList<int>{1, 2, 5} << 2;
        // Only supporter 101 has 'N' for the post, so 102 remains and 1 is excluded. Supporters
        // are matched by their ITESSERA value.
        QTest::newRow("simpatizzanti, posta")
            << sel << int(S::Tipo::Simpatizzanti) << int(S::Canale::Posta) << QList<int>{102} << 1;
        // Donors 3 and 4 plus supporter 101 make the 3 excluded; 1, 2, 5 and 102 remain.
        QTest::newRow("tutti, posta")
            << sel << int(S::Tipo::Tutti) << int(S::Canale::Posta) << QList<int>{1, 2, 5, 102} << 3;
    }
    void selezionePerCanale() {
        QFETCH(int, modo);
        QFETCH(int, tipo);
        QFETCH(int, canale);
        QFETCH(QList<int>, tessere);
        QFETCH(int, esclusi);
        S::Criteri c;
        c.modo = S::Modo(modo);
        c.tipo = S::Tipo(tipo);
        c.canale = S::Canale(canale);
        c.tipoDonazione = QStringLiteral("D");
        c.allaData = m_oggi;
        // The state letters "AE" include 'A', the state every donor and supporter here was
        // inserted with.
        c.stati = QStringLiteral("AE");
        RigheDati righe;
        QString errore;
        // Starts at -1, so a Seleziona that never writes the count fails the comparison even for
        // the row that expects 0.
        int lasciati = -1;
        QVERIFY2(S::Seleziona(m_db->db(), c, &righe, &errore, &lasciati), qPrintable(errore));
        QList<int> trovate;
        // The column is found by name in each row, and the numbers are sorted because the row
        // order is not part of what is checked.
        for (const QVariantList& r : righe.righe)
            trovate << r.value(righe.indice(QStringLiteral("ITESSERA"))).toInt();
        std::sort(trovate.begin(), trovate.end());
        QCOMPARE(trovate, tessere);
        QCOMPARE(lasciati, esclusi);
    }

    // luma: labels, SYLK and letters leave out who refused the post, the
    // CSV (the office's own file) keeps everyone; each says how many.
    void lumaUscite() {
        // The directory and the three files in it are removed when the slot returns.
        QTemporaryDir cartella;
        const QString sylk = cartella.filePath(QStringLiteral("indirizzi.slk"));
        const QString csv = cartella.filePath(QStringLiteral("tutti.csv"));
        const QString etichette = cartella.filePath(QStringLiteral("etichette.pdf"));
        int codice = -1;
        // One run writes the CSV, the SYLK sheet and the label PDF together.
        const QString uscita =
            luma({QStringLiteral("selezione"), QStringLiteral("--csv"), csv, QStringLiteral("--sylk"), sylk,
                  QStringLiteral("--etichette"), etichette},
                 &codice);
        QCOMPARE(codice, 0);
        // The reported total is the five donors before the post filter is applied.
        QVERIFY2(uscita.contains(QStringLiteral("Selezionati: 5\n")), qPrintable(uscita));
        // The 2 are donors 3 and 4, who refused the post, and the message must appear exactly once
        // in the output.
        QCOMPARE(uscita.count(QStringLiteral("Esclusi 2 che hanno negato il consenso alla posta.")), 1);
        QFile fileSylk(sylk);
        QVERIFY(fileSylk.open(QIODevice::ReadOnly));
        const QByteArray foglio = fileSylk.readAll();
        // The SYLK sheet, encoded as Latin-1, must contain donors 1, 2 and 5 and neither 3 nor 4.
        for (int tessera : {1, 2, 5})
            QVERIFY2(foglio.contains(QStringLiteral("Donatore %1").arg(tessera).toLatin1()),
                     foglio.constData());
        for (int tessera : {3, 4})
            QVERIFY(!foglio.contains(QStringLiteral("Donatore %1").arg(tessera).toLatin1()));
        QFile fileCsv(csv);
        QVERIFY(fileCsv.open(QIODevice::ReadOnly));
        // Split on CRLF with empty pieces dropped, the CSV has six lines, one more than the five
        // donors, so nobody was left out of it.
        QCOMPARE(
            QString::fromUtf8(fileCsv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 6);
    }

    // Sets donor 5's SMS and post consents and the information date, and leaves e-mail out, so it
    // stays NULL and is printed as "non chiesto".
    void lumaConsenso() {
        int codice = -1;
        QString errore;
        QString uscita = luma({QStringLiteral("donatori"), QStringLiteral("consenso"),
                               QStringLiteral("--tessera"), QStringLiteral("5"), QStringLiteral("--sms"),
                               QStringLiteral("no"), QStringLiteral("--posta"), QStringLiteral("si"),
                               QStringLiteral("--informativa"), QStringLiteral("2024-03-01")},
                              &codice, &errore);
        QCOMPARE(codice, 0);
        // The date goes in as ISO and is printed as day/month/year.
        QCOMPARE(
            uscita,
            QStringLiteral("Informativa firmata il: 01/03/2024\nSMS: no\nE-mail: non chiesto\nPosta: sì\n"));
        // In the helper's rows columns are joined with '|' and NULL appears as the text "NULL", as
        // the expected strings show.
        QCOMPARE(
            m_db->righe(QStringLiteral("SELECT DINFORMATIVA, SCONSENSO_SMS, SCONSENSO_EMAIL, SCONSENSO_POSTA "
                                       "FROM TB_DONATORI WHERE ITESSERA = 5")),
            QStringList{QStringLiteral("2024-03-01|N|NULL|S")});
        // The change is in the history, signed by luma.
        QCOMPARE(
            m_db->righe(QStringLiteral("SELECT SOPERATORE, SCAMPO, SVECCHIO, SNUOVO FROM TB_STORICO WHERE "
                                       "ITESSERA = 5 AND SOPERAZIONE = 'U' ORDER BY SCAMPO")),
            QStringList({QStringLiteral("luma|DINFORMATIVA|NULL|2024-03-01"),
                         QStringLiteral("luma|SCONSENSO_POSTA|NULL|S"),
                         QStringLiteral("luma|SCONSENSO_SMS|NULL|N")}));
        // A value other than si or no is a usage fault and exits with 2.
        luma({QStringLiteral("donatori"), QStringLiteral("consenso"), QStringLiteral("--tessera"),
              QStringLiteral("5"), QStringLiteral("--sms"), QStringLiteral("forse")},
             &codice, &errore);
        QCOMPARE(codice, 2);
        QVERIFY(errore.contains(QStringLiteral("--sms vuole si oppure no.")));
        // An unknown card exits with 1, unlike the usage fault above.
        luma({QStringLiteral("donatori"), QStringLiteral("consenso"), QStringLiteral("--tessera"),
              QStringLiteral("77"), QStringLiteral("--sms"), QStringLiteral("si")},
             &codice, &errore);
        QCOMPARE(codice, 1);
        QVERIFY(errore.contains(QStringLiteral("Donatore con tessera 77 inesistente.")));
        // Put back as it was for the other tests.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET DINFORMATIVA = NULL, SCONSENSO_SMS = NULL, "
                                        "SCONSENSO_POSTA = NULL WHERE ITESSERA = 5")));
    }

    // The personal tab shows and saves the consents.
    void schedaPersonale() {
        sessione().LivelloOperatore = 0;
        // Collects the text of any dialog the form raises. The empty list checked at the end means
        // the save raised none.
        RisponditoreProva risposte;
        TfrDonatori s(QStringLiteral("D"), nullptr, m_db->db());
        s.resize(1100, 760);
        s.show();
        // The short waits let the event loop process the show, the Locate and the edits before the
        // next step reads the widgets.
        QTest::qWait(5);
        // Donor 3 is chosen because he has SMS NULL and post 'N', two different states for the two
        // combos.
        QVERIFY(s.tbSysForm->Locate(QStringLiteral("ITESSERA"), 3));
        QTest::qWait(5);
        auto* sms = qobject_cast<SceltaConsenso*>(s.campi.value(QStringLiteral("SCONSENSO_SMS")));
        auto* posta = qobject_cast<SceltaConsenso*>(s.campi.value(QStringLiteral("SCONSENSO_POSTA")));
        QVERIFY(sms && posta);
        QCOMPARE(sms->currentText(), QStringLiteral("non chiesto"));
        QCOMPARE(posta->currentText(), QStringLiteral("no"));
        // The record must be in edit mode before the combos and the date are changed, or Salva
        // would have nothing to write.
        QVERIFY(s.tbSysForm->Edit());
        sms->setCurrentIndex(sms->findText(QStringLiteral("sì")));
        posta->setCurrentIndex(posta->findText(QStringLiteral("sì")));
        s.tbSysForm->impostaValore(QStringLiteral("DINFORMATIVA"), QDate(2024, 5, 6));
        QTest::qWait(5);
        // The save must store both 'sì' choices as 'S' and the date in ISO form.
        QVERIFY(s.Salva());
        QCOMPARE(
            m_db->righe(QStringLiteral("SELECT DINFORMATIVA, SCONSENSO_SMS, SCONSENSO_POSTA FROM TB_DONATORI "
                                       "WHERE ITESSERA = 3")),
            QStringList{QStringLiteral("2024-05-06|S|S")});
        // Switches to the first tab before the screenshot.
        s.pcPersonali->setCurrentIndex(0);
        fotografa(s.pcPersonali, QStringLiteral("consensi"));
        QCOMPARE(risposte.testi(), QStringList());
        // Restores donor 3 to the values he was inserted with: NULL, NULL and 'N'.
        QVERIFY(
            m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET DINFORMATIVA = NULL, SCONSENSO_SMS = NULL, "
                                        "SCONSENSO_POSTA = 'N' WHERE ITESSERA = 3")));
    }
};

// Uses the GUI main because this suite shows widgets, unlike the GUI-less stampa suite.
QTEST_MAIN(TstConsensi)
#include "tst_consensi.moc"

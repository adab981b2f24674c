// The rebuild of the donation counters on a real database: numbers in date
// order from the initial donations on, a type that stops counting, all or
// nothing with the triggers of other transactions untouched, and another
// workstation's donation saved while it runs.
#include "ContatoriDonazioni.h"
#include "DatabaseDiProva.h"
#include "RicalcoloDonazioni.h"
#include "SalvataggioDonazione.h"
#include "Transazione.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The eight triggers on TB_DONAZIONI that triggerAttivi looks for; several tests check that all
// eight are active again once a suspension, a run or a failed run has ended.
const QStringList kTrigger = {"TB_DONAZIONI_BI0", "TB_DONAZIONI_AI0", "TB_DONAZIONI_AI1", "TB_DONAZIONI_BU0",
                              "TB_DONAZIONI_AU0", "TB_DONAZIONI_AU1", "TB_DONAZIONI_AD0", "TB_DONAZIONI_AD1"};

// The counters of every donor and donation, to compare before and after.
const QString kContatori = QStringLiteral(
    "SELECT D.ITESSERA, D.IDONAZIONI_NEW, D.IDONAZIONI_TOT, Z.SDATA, Z.IDTIPO, Z.BINCREMENTA, Z.IICREMENTALE "
    "FROM TB_DONATORI D LEFT JOIN TB_DONAZIONI Z ON Z.ITESSERA = D.ITESSERA "
    "ORDER BY D.ITESSERA, Z.SDATA, Z.IDTIPO");

} // namespace

// The database is opened once for the whole run and kept in m_db, while init empties and refills
// the tables before every test function, so no test sees another's rows.
class TstRicalcolo : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;

    // Rows come back as text with fields joined by '|' and NULL written out, which is the form the
    // expected values below use, e.g. "D|NULL|NULL".
    QStringList righe(const QString& sql) { return m_db->righe(sql); }

    // The initial count set here is where the numbering starts: 5 initial donations followed by
    // three new ones give progressive numbers 6, 7 and 8.
    void donatore(int tessera, int iniziali) {
        QVERIFY(m_db->esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SSESSO, "
                                            "IDONAZIONI_INI, IDSTATO) VALUES (%1, 'Rossi', 'M', %2, 'A')")
                                 .arg(tessera)
                                 .arg(iniziali)));
    }
    // Donations written as an old program or a failed trigger would leave
    // them: in a transaction that keeps the counters out.
    void senzaContatori(int tessera, const QStringList& donazioni) {
        // The suspension is requested inside this transaction, so it only keeps the counters out
        // of these inserts and ends when the transaction is committed.
        Transazione transazione(m_db->db());
        QString errore;
        QVERIFY2(ContatoriDonazioni::Sospendi(m_db->db(), &errore), qPrintable(errore));
        for (const QString& donazione : donazioni) {
            // Each entry is "yyyy-MM-dd TYPE"; the date is parsed as ISO and bound as a QDate, so
            // the server's date format plays no part here.
            const QStringList parti = donazione.split(QLatin1Char(' '));
            QSqlQuery q(m_db->db());
            q.prepare(QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (?, ?, ?)"));
            q.addBindValue(tessera);
            q.addBindValue(QDate::fromString(parti.at(0), Qt::ISODate));
            q.addBindValue(parti.at(1));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QVERIFY(transazione.conferma());
    }
    // Inserts outside any suspension, so the triggers number the donation and update the donor's
    // totals as a normal save would.
    void conContatori(int tessera, const QString& data, const QString& tipo) {
        QVERIFY(m_db->esegui(
            QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (%1, '%2', '%3')")
                .arg(tessera)
                .arg(data, tipo)));
    }
    // Ordered by date and then by type; a same-day pair therefore lists D before P, which is the
    // order the rebuild is expected to number them in.
    QStringList numeri(int tessera) {
        return righe(QStringLiteral("SELECT IDTIPO, BINCREMENTA, IICREMENTALE FROM TB_DONAZIONI "
                                    "WHERE ITESSERA = %1 ORDER BY SDATA, IDTIPO")
                         .arg(tessera));
    }
    // Only the first row is used; for a missing donor value(0) yields an empty string, which fails
    // any comparison.
    QString totali(int tessera) {
        return righe(QStringLiteral("SELECT IDONAZIONI_INI, IDONAZIONI_NEW, IDONAZIONI_TOT FROM TB_DONATORI "
                                    "WHERE ITESSERA = %1")
                         .arg(tessera))
            .value(0);
    }
    // The join turns the list into 'A', 'B', ... inside IN ('%1'), and only triggers with
    // RDB$TRIGGER_INACTIVE = 0 are counted.
    int triggerAttivi() {
        return m_db
            ->valore(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_INACTIVE = 0 "
                                    "AND RDB$TRIGGER_NAME IN ('%1')")
                         .arg(kTrigger.join(QLatin1String("', '"))))
            .toInt();
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
    }

    // D and P are set to count ('S'), while E and S are set not to count ('N'); the expected flags
    // in every test rely on these four rows.
    void init() {
        for (const char* tabella : {"TB_DONATORI", "TB_DONAZIONI", "TB_TIPODONAZIONI"})
            QVERIFY(m_db->esegui(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella))));
        for (const char* riga : {"'D', 'Sangue intero', 'S'", "'P', 'Plasmaferesi', 'S'", "'E', 'Esami', 'N'",
                                 "'S', 'Sospensione', 'N'"})
            QVERIFY(m_db->esegui(
                QStringLiteral(
                    "INSERT INTO TB_TIPODONAZIONI (IDTIPODONAZ, SDESCRIZIONE, BINCREMENTA) VALUES (%1)")
                    .arg(QLatin1String(riga))));
    }

    // The mark keeps the counters out of its own transaction only.
    void soloLaTransazioneMarcataSenzaContatori() {
        donatore(1, 0);
        donatore(2, 0);
        // A second connection whose inserts run in their own transaction while the marked one is
        // still open.
        TDataMod altra(QStringLiteral("altra-postazione"));
        QVERIFY2(altra.Connetti(m_db->parametri()), qPrintable(altra.errore()));
        {
            Transazione transazione(m_db->db());
            QString errore;
            QVERIFY2(ContatoriDonazioni::Sospendi(m_db->db(), &errore), qPrintable(errore));
            // Written inside the marked transaction, so the triggers leave its flag and number
            // NULL and the donor's totals untouched.
            conContatori(1, QStringLiteral("3/1/2024"), QStringLiteral("D"));
            // The other workstation's insert is not under the mark and is counted at once: D|S|1
            // and totals 0|1|1.
            QSqlQuery q(altra.DB());
            QVERIFY2(q.exec(QStringLiteral(
                         "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (2, '3/1/2024', 'D')")),
                     qPrintable(q.lastError().text()));
            QVERIFY(transazione.conferma());
        }
        QCOMPARE(numeri(1), QStringList{"D|NULL|NULL"});
        QCOMPARE(totali(1), QStringLiteral("0|0|0"));
        QCOMPARE(numeri(2), QStringList{"D|S|1"});
        QCOMPARE(totali(2), QStringLiteral("0|1|1"));
        // The mark went with its transaction.
        conContatori(1, QStringLiteral("6/1/2024"), QStringLiteral("D"));
        QCOMPARE(numeri(1), (QStringList{"D|NULL|NULL", "D|S|1"}));
        QCOMPARE(triggerAttivi(), 8);
    }

    void ricalcolo_data() {
        QTest::addColumn<int>("iniziali");
        QTest::addColumn<QStringList>("donazioni");
        QTest::addColumn<QString>("nonConta"); ///< a type whose flag becomes "N" before the run
        QTest::addColumn<int>("nuoveStorte");  ///< IDONAZIONI_NEW set wrong before the run, -1 none
        QTest::addColumn<QStringList>("numeri");
        QTest::addColumn<QString>("totali");
        // The dates sort as 2024-01-10 D, 2024-05-02 P, 2024-09-01 D, so numbering from 5 gives 6,
        // 7, 8; totals are initial 5, new 3, total 8.
        QTest::newRow("5 iniziali e 3 donazioni: 6, 7, 8")
            << 5 << QStringList{"2024-09-01 D", "2024-01-10 D", "2024-05-02 P"} << QString() << -1
            << QStringList{"D|S|6", "P|S|7", "D|S|8"} << "5|3|8";
        // Donations of a type that does not count get flag N and number 0 and do not advance the
        // next number: D 1, E 0, S 0, D 2.
        QTest::newRow("esami e sospensioni non contano")
            << 0 << QStringList{"2024-01-10 D", "2024-02-01 E", "2024-03-01 S", "2024-05-02 D"} << QString()
            << -1 << QStringList{"D|S|1", "E|N|0", "S|N|0", "D|S|2"} << "0|2|2";
        // P is stored while it still counts and is switched to 'N' before the run, so the run has
        // to give it N and 0 and renumber the later D as 2.
        QTest::newRow("un tipo che smette di contare")
            << 0 << QStringList{"2024-01-10 D", "2024-05-02 P", "2024-09-01 D"} << "P" << -1
            << QStringList{"D|S|1", "P|N|0", "D|S|2"} << "0|2|2";
        // No donations but IDONAZIONI_NEW is forced to 4; the run has to bring it back to 0.
        QTest::newRow("nessuna donazione, totale non zero")
            << 0 << QStringList() << QString() << 4 << QStringList() << "0|0|0";
        // Same day: D comes before P, so with 2 initial donations D gets 3 and P gets 4.
        QTest::newRow("stesso giorno, tipi diversi: l'ordine dei trigger")
            << 2 << QStringList{"2024-01-10 P", "2024-01-10 D"} << QString() << -1
            << QStringList{"D|S|3", "P|S|4"} << "2|2|4";
    }
    void ricalcolo() {
        QFETCH(int, iniziali);
        QFETCH(QStringList, donazioni);
        QFETCH(QString, nonConta);
        QFETCH(int, nuoveStorte);
        QFETCH(QStringList, numeri);
        QFETCH(QString, totali);
        donatore(7, iniziali);
        // Stored without counters, so every flag and number the run produces is its own.
        senzaContatori(7, donazioni);
        if (!nonConta.isEmpty())
            QVERIFY(m_db->esegui(
                QStringLiteral("UPDATE TB_TIPODONAZIONI SET BINCREMENTA = 'N' WHERE IDTIPODONAZ = '%1'")
                    .arg(nonConta)));
        if (nuoveStorte >= 0)
            QVERIFY(
                m_db->esegui(QStringLiteral("UPDATE TB_DONATORI SET IDONAZIONI_NEW = %1 WHERE ITESSERA = 7")
                                 .arg(nuoveStorte)));

        QList<QPair<int, int>> avanzamenti;
        RicalcoloDonazioni ricalcolo(m_db->db());
        // The callback gets the donors done and the total; returning true lets the run go on.
        ricalcolo.suAvanzamento = [&avanzamenti](int fatti, int totale) {
            avanzamenti << qMakePair(fatti, totale);
            return true;
        };
        const EsitoRicalcolo esito = ricalcolo.Esegui();
        QVERIFY2(esito.riuscito, qPrintable(esito.errore));
        QCOMPARE(esito.donatori, 1);
        // With one donor the callback runs once before any work and once after it.
        QCOMPARE(avanzamenti, (QList<QPair<int, int>>{{0, 1}, {1, 1}}));
        QCOMPARE(this->numeri(7), numeri);
        QCOMPARE(this->totali(7), totali);
        QCOMPARE(triggerAttivi(), 8);

        // The triggers agree with it: a second run finds nothing to change.
        const EsitoRicalcolo ancora = RicalcoloDonazioni(m_db->db()).Esegui();
        QVERIFY(ancora.riuscito);
        QCOMPARE(ancora.donazioniRinumerate, 0);
        QCOMPARE(ancora.donatoriCorretti, 0);
    }

    // Whatever stops the run, every value is as before and the triggers work.
    void fallimentoAMeta_data() {
        // True makes a trigger fail on donor 2's update; false stops the run from the callback.
        QTest::addColumn<bool>("erroreDelDatabase");
        QTest::newRow("errore del database") << true;
        QTest::newRow("interrotto") << false;
    }
    void fallimentoAMeta() {
        QFETCH(bool, erroreDelDatabase);
        // Three donors, each with 5 initial donations and two uncounted donations, so the run has
        // work to do on every one of them.
        for (int tessera = 1; tessera <= 3; ++tessera) {
            donatore(tessera, 5);
            senzaContatori(tessera, {"2024-01-10 D", "2024-05-02 D"});
        }
        if (erroreDelDatabase) {
            QVERIFY(m_db->esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'guasto di prova'")));
            // Raises the exception before any update of donor 2, so the run fails after it has
            // already changed something for another donor.
            QVERIFY(m_db->esegui(QStringLiteral(
                "CREATE TRIGGER T_PROVA FOR TB_DONATORI ACTIVE BEFORE UPDATE POSITION 9 AS BEGIN "
                "IF (NEW.ITESSERA = 2) THEN EXCEPTION E_PROVA; END")));
        }
        // Snapshot of every counter, compared after the failure.
        const QStringList prima = righe(kContatori);

        RicalcoloDonazioni ricalcolo(m_db->db(), 1);
        // When interrupting, the callback returns false once two donors are done; in the
        // database-error case it never stops the run.
        ricalcolo.suAvanzamento = [erroreDelDatabase](int fatti, int) {
            return erroreDelDatabase || fatti < 2;
        };
        const EsitoRicalcolo esito = ricalcolo.Esegui();
        if (erroreDelDatabase) {
            // The test trigger and exception are dropped before the checks, so a failing check
            // cannot leave them for later tests.
            QVERIFY(m_db->esegui(QStringLiteral("DROP TRIGGER T_PROVA")));
            QVERIFY(m_db->esegui(QStringLiteral("DROP EXCEPTION E_PROVA")));
        }
        QVERIFY(!esito.riuscito);
        QVERIFY2(esito.errore.contains(erroreDelDatabase ? QStringLiteral("guasto di prova")
                                                         : QStringLiteral("interrotto")),
                 qPrintable(esito.errore));
        // Every counter matches the snapshot: nothing the run changed before it stopped is kept.
        QCOMPARE(righe(kContatori), prima);
        QCOMPARE(triggerAttivi(), 8);
        // The triggers work again after the failure: the new donation is counted on top of the 5
        // initial ones, giving 5|1|6.
        conContatori(1, QStringLiteral("9/1/2024"), QStringLiteral("D"));
        QCOMPARE(totali(1), QStringLiteral("5|1|6"));
    }

    // A donation saved elsewhere while the run goes on is counted, whether
    // its donor is still to come or already gone through.
    void donazioneDiUnAltraPostazione() {
        for (int tessera = 1; tessera <= 3; ++tessera)
            donatore(tessera, 0);
        // Donors 1 and 3 start with one donation numbered by the triggers, and donor 2 with one
        // uncounted donation.
        conContatori(1, QStringLiteral("1/10/2024"), QStringLiteral("D"));
        senzaContatori(2, {"2024-01-10 D"});
        conContatori(3, QStringLiteral("1/10/2024"), QStringLiteral("D"));
        TDataMod altra(QStringLiteral("altra-postazione"));
        QVERIFY2(altra.Connetti(m_db->parametri()), qPrintable(altra.errore()));

        RicalcoloDonazioni ricalcolo(m_db->db(), 1);
        QStringList salvate;
        // While the run is under way, the other connection saves a donation dated 2024-06-01 for
        // donors 1 and 3.
        ricalcolo.suAvanzamento = [&](int fatti, int) {
            if (fatti != 2)
                return true;
            for (int tessera : {1, 3}) {
                RichiestaDonazione richiesta;
                richiesta.tessera = tessera;
                richiesta.data = QDate(2024, 6, 1);
                richiesta.tipo = QStringLiteral("D");
                const EsitoDonazione esito =
                    SalvataggioDonazione(altra.DB(), {7, 0, QDate(2024, 6, 1)}, ProfiloDonazione::Lotto)
                        .Salva(richiesta);
                // Stores the refusal text rather than just a failure, so a failed comparison shows
                // why the save was refused.
                salvate << (esito.salvato ? QStringLiteral("salvata") : esito.rifiuto->testo);
            }
            return true;
        };
        const EsitoRicalcolo esito = ricalcolo.Esegui();
        QVERIFY2(esito.riuscito, qPrintable(esito.errore));
        QCOMPARE(salvate, (QStringList{"salvata", "salvata"}));
        for (int tessera : {1, 3}) {
            // Both donations of each of these donors are counted and numbered 1 and 2, whatever
            // point the run had reached for that donor.
            QCOMPARE(numeri(tessera), (QStringList{"D|S|1", "D|S|2"}));
            QCOMPARE(totali(tessera), QStringLiteral("0|2|2"));
        }
        // Donor 2's uncounted donation is numbered by the run.
        QCOMPARE(numeri(2), QStringList{"D|S|1"});
        QCOMPARE(totali(2), QStringLiteral("0|1|1"));
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TstRicalcolo)
#include "tst_ricalcolo.moc"

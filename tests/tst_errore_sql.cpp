// The engine's errors as the operator reads them.
#include "DatabaseDiProva.h"
#include "ErroreSql.h"
#include "TDataMod.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// The temporary folder holds the "Logs" folder that the error log is written into.
class TstErroreSql : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

private slots:
    // The log is looked up through a relative "Logs" path, so making the temporary folder current
    // keeps the log out of the build tree.
    void initTestCase() { QDir::setCurrent(m_cartella.path()); }

    // What the operator can act on is said in Italian; the engine's words go to the log.
    void frasi_data() {
        QTest::addColumn<QString>("motore");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("conflitto") << "deadlock\nupdate conflicts with concurrent update\nconcurrent transaction "
                                      "number is 342\nAt procedure 'SP_CONTA_DONAZIONI'"
                                   << "I dati sono stati modificati da un'altra postazione nello stesso momento: "
                                      "riprovare.";
        QTest::newRow("connessione") << "Error reading data from the connection."
                                     << "Connessione al database persa: riprovare quando il database è di nuovo "
                                        "raggiungibile.";
        // The limit and the actual length are read from the engine's text: 30 and 45 here reappear
        // in the Italian sentence.
        QTest::newRow("troppo lungo") << "arithmetic exception, numeric overflow, or string truncation\nstring right "
                                         "truncation\nexpected length 30, actual 45"
                                      << "Un valore è troppo lungo per il suo campo (al massimo 30 caratteri, "
                                         "inseriti 45): accorciarlo e riprovare.";
        QTest::newRow("altro") << "violation of FOREIGN KEY constraint" << "violation of FOREIGN KEY constraint";
    }
    void frasi() {
        QFETCH(QString, motore);
        QFETCH(QString, atteso);
        const QSqlError errore(QStringLiteral("driver"), motore, QSqlError::StatementError);
        QCOMPARE(TestoErrore(errore), atteso);
        // The log file is named after today's date in yyyyMMdd form, followed by "_Errori.log".
        QFile log(QDir(QStringLiteral("Logs")).filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                                       QStringLiteral("_Errori.log")));
        const bool registrato = log.open(QIODevice::ReadOnly) &&
                                log.readAll().contains(motore.section(QLatin1Char('\n'), 0, 0).toUtf8());
        // A message is logged exactly when it was translated. The untranslated row must not appear
        // in the log at all.
        QCOMPARE(registrato, atteso != motore);
    }

    // The real engine: a value too long, and two workstations on one row.
    void erroriVeri() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QSqlQuery lungo(db.db());
        // A 300-character key must be refused by the engine, and the refusal must be translated as
        // "too long".
        QVERIFY(!lungo.exec(QStringLiteral("INSERT INTO TB_SEZIONI (SSEZIONE, SCITTA) VALUES ('%1', 'X')")
                                .arg(QString(300, QLatin1Char('A')))));
        QVERIFY2(TestoErrore(lungo.lastError()).startsWith(QStringLiteral("Un valore è troppo lungo")),
                 qPrintable(TestoErrore(lungo.lastError())));

        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_SEZIONI (SSEZIONE, SCITTA) VALUES ('Prima', 'X')")));
        // The first connection opens a transaction and updates every row, so those rows stay
        // locked until the commit.
        QVERIFY(db.db().transaction());
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SEZIONI SET SCITTA = 'Y'")));
        QString seconda;
        // The second workstation gets its own TDataMod connection inside the thread, because a Qt
        // database connection may only be used from the thread that created it.
        std::unique_ptr<QThread> altra(QThread::create([&] {
            TDataMod dataMod(QStringLiteral("altra-postazione"));
            if (!dataMod.Connetti(db.parametri(), false)) {
                seconda = dataMod.errore();
                return;
            }
            QSqlDatabase altraDb = dataMod.DB();
            altraDb.transaction();
            QSqlQuery q(altraDb);
            if (!q.exec(QStringLiteral("UPDATE TB_SEZIONI SET SCITTA = 'Z'")))
                seconda = TestoErroreDonatore(q.lastError());
            altraDb.rollback();
        }));
        altra->start();
        // The pause lets the other thread reach its update and wait on the locked row before the
        // first transaction commits. That commit then makes the waiting update fail as a
        // concurrent update.
        QTest::qWait(500);
        QVERIFY(db.db().commit());
        // The thread is given up to 30 seconds to finish before the test fails.
        QVERIFY(altra->wait(30000));
        QCOMPARE(seconda, QStringLiteral("Il donatore è stato modificato da un'altra postazione: riprovare"));
    }
};

QTEST_GUILESS_MAIN(TstErroreSql)
#include "tst_errore_sql.moc"

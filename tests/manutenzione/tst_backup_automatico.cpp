// Backups that make themselves: which copies the rule keeps, a copy made
// only when due, verified before it counts, and from the command line.
#include "BackupAutomatico.h"
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QDateTime giorno(int n, int ora = 20) {
    return QDateTime(QDate(2026, 12, 13).addDays(-n), QTime(ora, 0));
}

} // namespace

class TstBackupAutomatico : public QObject {
    Q_OBJECT

private slots:
    // Days back from Sunday 13 December 2026 (0 = that day) of the copies
    // there are, and of those the rule removes.
    void rotazione_data() {
        QTest::addColumn<QList<int>>("giorni");
        QTest::addColumn<QList<int>>("eliminati");
        QList<int> quaranta;
        for (int n = 0; n < 40; ++n)
            quaranta << n;
        // The 7 newest days (13..7 December), then the newest copy of the weeks
        // before: Sunday 6 December, Sunday 29 November, Sunday 22 November.
        QList<int> viaDiQuaranta;
        for (int n = 7; n < 40; ++n)
            if (n != 7 && n != 14 && n != 21)
                viaDiQuaranta << n;
        QTest::newRow("una al giorno per 40 giorni") << quaranta << viaDiQuaranta;
        QTest::newRow("meno di sette") << QList<int>{0, 1, 2} << QList<int>{};
        // Gaps do not cost copies: the last 7 days that have one.
        QTest::newRow("con vuoti") << QList<int>{0, 3, 9, 10, 30, 31, 60, 61, 90}
                                   << QList<int>{61, 90};
    }
    void rotazione() {
        QFETCH(QList<int>, giorni);
        QFETCH(QList<int>, eliminati);
        QList<QDateTime> copie;
        for (int n : giorni)
            copie << giorno(n);
        QList<QDateTime> attesi;
        for (int n : eliminati)
            attesi.prepend(giorno(n));
        QCOMPARE(BackupAutomatico::DaEliminare(copie), attesi);
    }

    // Two copies the same day keep only the later one among the dailies.
    void dueLoStessoGiorno() {
        const QList<QDateTime> via =
            BackupAutomatico::DaEliminare({giorno(0, 9), giorno(0, 18), giorno(1), giorno(2)});
        QCOMPARE(via, QList<QDateTime>{giorno(0, 9)});
    }

    void copiaVerificataSoloQuandoServe() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_SEZIONI (SSEZIONE, SCITTA) VALUES ('Prova', 'X')")));
        QTemporaryDir cartella;
        BackupAutomatico automatico(db.parametri(), cartella.path());
        QDateTime adesso = giorno(3, 21);
        automatico.orologio = [&adesso] { return adesso; };
        QVERIFY(!automatico.ultimo().isValid());
        QString file;
        QString errore;
        QCOMPARE(automatico.Esegui(1, &file, &errore), BackupAutomatico::Esito::Fatto);
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("20261210-210000.gbk"));
        QCOMPARE(automatico.ultimo(), adesso);
        // Not yet a day old: nothing to do; a day later a new one.
        adesso = adesso.addSecs(3600 * 20);
        QCOMPARE(automatico.Esegui(1, &file, &errore), BackupAutomatico::Esito::NonServe);
        adesso = adesso.addSecs(3600 * 4);
        QCOMPARE(automatico.Esegui(1, &file, &errore), BackupAutomatico::Esito::Fatto);
        QCOMPARE(QDir(automatico.cartella()).entryList(QDir::Files).size(), 2);

        // A copy damaged before its verification never counts.
        adesso = adesso.addDays(1);
        automatico.primaDellaVerifica = [](const QString& copia) {
            QFile f(copia);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.resize(f.size() / 2);
        };
        QCOMPARE(automatico.Esegui(1, &file, &errore), BackupAutomatico::Esito::Fallito);
        QVERIFY(!errore.isEmpty());
        QCOMPARE(QDir(automatico.cartella()).entryList(QDir::Files).size(), 2);
        QCOMPARE(automatico.ultimo(), adesso.addDays(-1));
    }

    void rigaDiComando() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        if (DatabaseDiProva::suServer())
            QSKIP("the server writes its copies where its own user may");
        QTemporaryDir cartella;
        const QStringList argomenti{"db", "backup", "--automatico", "--cartella", cartella.path()};
        EsitoLuma esito = EseguiLumaSu(db, argomenti);
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QVERIFY2(esito.out.contains("Backup automatico verificato: "), qPrintable(esito.out));
        esito = EseguiLumaSu(db, argomenti);
        QCOMPARE(esito.codice, 0);
        QVERIFY2(esito.out.contains("Backup automatico non necessario"), qPrintable(esito.out));
        QCOMPARE(QDir(cartella.filePath("Automatici")).entryList(QDir::Files).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstBackupAutomatico)
#include "tst_backup_automatico.moc"

// Outputs written to a full disk: each one fails with a message and a
// non-zero exit, leaves nothing under the name asked for, and moves nothing on.
#include "TDataMod.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// When LUMA_BIN_DIR is unset, QDir("") is the current directory, so the binary is looked up there.
QString eseguibileLuma() {
    return QDir(qEnvironmentVariable("LUMA_BIN_DIR")).filePath(QStringLiteral("luma"));
}

// A codice of -1 marks a run that did not finish normally within the wait.
struct Esito {
    int codice = -1;
    QString uscita;
};

Esito luma(const QStringList& argomenti) {
    QProcess processo;
    processo.start(eseguibileLuma(), argomenti);
    // Closing stdin means a prompt in the program reads end of input instead of waiting until the
    // timeout.
    processo.closeWriteChannel();
    Esito esito;
    if (processo.waitForFinished(120000) && processo.exitStatus() == QProcess::NormalExit)
        esito.codice = processo.exitCode();
    // Stdout and stderr are joined so that a message can be looked for wherever the program wrote
    // it.
    esito.uscita = QString::fromUtf8(processo.readAllStandardOutput() + processo.readAllStandardError());
    return esito;
}

} // namespace

class TstDiscoPieno : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;
    QString m_database;
    QString m_pieno;
    // This is set only once the tmpfs is mounted, so cleanupTestCase unmounts nothing it did not
    // mount.
    bool m_montato = false;

    // Each settings row is read as "cols|rows", and rows are joined by commas. On a failure the
    // error text is returned instead, so a before/after comparison still detects a change.
    QString posizioneEtichette() {
        TDataMod dataMod(QStringLiteral("disco-pieno"));
        ParametriConnessione parametri;
        parametri.percorsoDB = m_database;
        if (!dataMod.Connetti(parametri, false))
            return dataMod.errore();
        QSqlQuery q(dataMod.DB());
        if (!q.exec(QStringLiteral("SELECT NCOLVUOTE, NRIGHEVUOTE FROM TB_IMPOSTAETICHETTE")))
            return q.lastError().text();
        QStringList righe;
        while (q.next())
            righe << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        return righe.join(QLatin1Char(','));
    }

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(eseguibileLuma()));
        // Mounting needs root, so without it every case is skipped rather than failed.
        if (geteuid() != 0)
            QSKIP("Serve root per montare un disco piccolo (tmpfs)");
        m_database = m_cartella.filePath(QStringLiteral("demo.fdb"));
        // 2000 donors make each output larger than the space the filler leaves.
        const Esito demo = luma({QStringLiteral("demo"), QStringLiteral("--database"), m_database,
                                 QStringLiteral("--donatori"), QStringLiteral("2000")});
        QVERIFY2(demo.codice == 0, qPrintable(demo.uscita));
        m_pieno = m_cartella.filePath(QStringLiteral("pieno"));
        QVERIFY(QDir().mkpath(m_pieno));
        QProcess monta;
        monta.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=32k"),
                     QStringLiteral("tmpfs"), m_pieno});
        QVERIFY(monta.waitForFinished());
        if (monta.exitCode() != 0)
            QSKIP("Impossibile montare un tmpfs qui");
        m_montato = true;
        // All but a few pages taken: every output here is larger than what is left.
        QFile riempitivo(QDir(m_pieno).filePath(QStringLiteral("riempitivo")));
        QVERIFY(riempitivo.open(QIODevice::WriteOnly));
        // 28 KiB of the 32 KiB tmpfs is filled, leaving only a few pages free.
        QVERIFY(riempitivo.write(QByteArray(28 * 1024, 'x')) == 28 * 1024);
        riempitivo.close();
    }
    void cleanupTestCase() {
        if (m_montato)
            QProcess::execute(QStringLiteral("umount"), {m_pieno});
    }

    void uscitaSuDiscoPieno_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("file");
        QTest::newRow("selezione CSV") << QStringList{"selezione", "--tipo-donatori", "tutti", "--csv"} << "a.csv";
        QTest::newRow("selezione elenco PDF") << QStringList{"selezione", "--tipo-donatori", "tutti", "--pdf"}
                                              << "a.pdf";
        QTest::newRow("selezione SYLK") << QStringList{"selezione", "--tipo-donatori", "tutti", "--sylk"} << "a.slk";
        QTest::newRow("elenco donatori") << QStringList{"stampa", "donatori", "--pdf"} << "d.pdf";
        QTest::newRow("etichette provetta") << QStringList{"etichette", "provetta", "--numero-donazione", "5", "--pdf"}
                                            << "e.pdf";
    }
    void uscitaSuDiscoPieno() {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, file);
        const QString posizione = posizioneEtichette();
        const QString percorso = QDir(m_pieno).filePath(file);
        const Esito esito = luma(argomenti + QStringList{percorso, QStringLiteral("--database"), m_database});
        // The run must fail and name the path. It must leave neither the file nor any other new
        // file beside the filler, and the stored label position must be unchanged.
        QVERIFY2(esito.codice != 0, qPrintable(esito.uscita));
        QVERIFY2(esito.uscita.contains(percorso), qPrintable(esito.uscita));
        QVERIFY2(!QFile::exists(percorso), qPrintable(percorso));
        QCOMPARE(QDir(m_pieno).entryList(QDir::Files), QStringList{QStringLiteral("riempitivo")});
        QCOMPARE(posizioneEtichette(), posizione);
    }
};

QTEST_GUILESS_MAIN(TstDiscoPieno)
#include "tst_disco_pieno.moc"

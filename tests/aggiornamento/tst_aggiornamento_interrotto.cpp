// Upgrades whose process was killed with SIGKILL: the next run must finish,
// whatever the killed one left in the database.
#include "CreazioneDatabase.h"
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"
#include "StatoSchema.h"
#include "TDataMod.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString eseguibileLuma() {
    return QDir(qEnvironmentVariable("LUMA_BIN_DIR")).filePath(QStringLiteral("luma"));
}

ParametriConnessione incorporato(const QString& percorso) {
    ParametriConnessione parametri;
    parametri.percorsoDB = percorso;
    return parametri;
}

// The level and the pending steps, read and let go at once: the embedded
// engine gives the file to one process at a time.
StatoSchema statoDi(const QString& percorso) {
    TDataMod dataMod(QStringLiteral("verifica-interrotto"));
    if (!dataMod.Connetti(incorporato(percorso), false))
        qFatal("%s", qPrintable(dataMod.errore()));
    return LeggiStatoSchema(dataMod.DB());
}

// `luma db upgrade` killed with SIGKILL as soon as it reports the given step.
bool uccidiDopoIlPasso(const QString& percorso, int passo) {
    QProcess luma;
    luma.start(eseguibileLuma(), {QStringLiteral("db"), QStringLiteral("upgrade"), QStringLiteral("--database"),
                                  percorso});
    luma.closeWriteChannel();
    const QString segno = QStringLiteral("Agg. n° %1 ").arg(passo);
    QByteArray uscita;
    QDeadlineTimer limite(120000);
    while (!limite.hasExpired() && luma.state() != QProcess::NotRunning) {
        luma.waitForReadyRead(100);
        uscita += luma.readAllStandardOutput();
        if (QString::fromUtf8(uscita).contains(segno)) {
            luma.kill();
            luma.waitForFinished();
            return true;
        }
    }
    luma.kill();
    luma.waitForFinished();
    qWarning("il passo %d non è comparso: %s", passo, uscita.constData());
    return false;
}

} // namespace

class TstAggiornamentoInterrotto : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(eseguibileLuma()));
        QVERIFY(m_cartella.isValid());
    }

    // A database whose upgrade was killed right after step 36: before the
    // fix every later run waited for ever on a lock of its own.
    void databaseUccisoAlPasso37() {
        const QString percorso = m_cartella.filePath(QStringLiteral("ucciso-37.gdb"));
        QProcess xz;
        xz.setStandardOutputFile(percorso);
        xz.start(QStringLiteral("xz"), {QStringLiteral("-dc"), QStringLiteral(LUMA_FIXTURE_UCCISO_37)});
        QVERIFY(xz.waitForFinished());
        QCOMPARE(xz.exitCode(), 0);

        QProcess luma;
        luma.start(eseguibileLuma(), {QStringLiteral("db"), QStringLiteral("upgrade"), QStringLiteral("--database"),
                                      percorso});
        luma.closeWriteChannel();
        const bool finito = luma.waitForFinished(60000);
        if (!finito)
            luma.kill();
        QVERIFY2(finito, "l'aggiornamento non è finito entro un minuto");
        const QString uscita = QString::fromUtf8(luma.readAllStandardOutput() + luma.readAllStandardError());
        QVERIFY2(luma.exitCode() == 0, qPrintable(uscita));
        QVERIFY2(uscita.contains(QLatin1String("Aggiornamento DB eseguito con successo!")), qPrintable(uscita));
        const StatoSchema stato = statoDi(percorso);
        QCOMPARE(stato.livello, int(PassiAggiornamento::kUltimo));
        QVERIFY(stato.pendenti.isEmpty());
    }

    // Killed after each of these steps, the next run finishes the upgrade.
    void uccisoDopoUnPasso_data() {
        QTest::addColumn<int>("passo");
        for (int passo : {1, 13, 14, 18, 30, 36, 37, 45, 50, 57, 62, 67, 68})
            QTest::newRow(qPrintable(QStringLiteral("passo %1").arg(passo))) << passo;
    }
    void uccisoDopoUnPasso() {
        QFETCH(int, passo);
        const QString percorso = m_cartella.filePath(QStringLiteral("ucciso-%1.fdb").arg(passo));
        QString errore;
        QVERIFY2(CreazioneDatabase::creaVersione20(incorporato(percorso), &errore), qPrintable(errore));
        QVERIFY(uccidiDopoIlPasso(percorso, passo));

        const EsitoLuma esito = EseguiLuma({QStringLiteral("db"), QStringLiteral("upgrade"),
                                            QStringLiteral("--database"), percorso});
        QVERIFY2(esito.codice == 0, qPrintable(esito.out + esito.err));
        const StatoSchema stato = statoDi(percorso);
        QCOMPARE(stato.livello, int(PassiAggiornamento::kUltimo));
        QVERIFY(stato.pendenti.isEmpty());
        QFile::remove(percorso);
    }
};

QTEST_MAIN(TstAggiornamentoInterrotto)
#include "tst_aggiornamento_interrotto.moc"

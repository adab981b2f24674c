// Upgrades whose process was killed with SIGKILL: the next run must finish,
// whatever the killed one left in the database.
#include "CreazioneDatabase.h"
#include "DatabaseDiProva.h"
#include "StatoSchema.h"
#include "TDataMod.h"

#include <QProcess>
#include <QRegularExpression>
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

    // Killed with SIGKILL after every step in turn: each run is killed as
    // soon as it reports its first step, and the next one goes on from what
    // the killed one left, until a run ends by itself with the upgrade done.
    void uccisoAOgniPasso() {
        const QString percorso = m_cartella.filePath(QStringLiteral("ucciso-a-ogni-passo.fdb"));
        QString errore;
        QVERIFY2(CreazioneDatabase::creaVersione20(incorporato(percorso), &errore), qPrintable(errore));
        QList<int> uccisi;
        QString ultimaUscita;
        bool finito = false;
        for (int giro = 0; giro < 2 * PassiAggiornamento::kUltimo && !finito; ++giro) {
            QProcess luma;
            luma.start(eseguibileLuma(), {QStringLiteral("db"), QStringLiteral("upgrade"),
                                          QStringLiteral("--database"), percorso});
            luma.closeWriteChannel();
            QByteArray uscita;
            static const QRegularExpression passo(QStringLiteral("Agg\\. n° (\\d+) "));
            QRegularExpressionMatch trovato;
            QDeadlineTimer limite(60000);
            while (!limite.hasExpired() && luma.state() != QProcess::NotRunning &&
                   !(trovato = passo.match(QString::fromUtf8(uscita))).hasMatch()) {
                luma.waitForReadyRead(50);
                uscita += luma.readAllStandardOutput();
            }
            if (trovato.hasMatch() && luma.state() != QProcess::NotRunning) {
                luma.kill();
                luma.waitForFinished();
                uccisi << trovato.captured(1).toInt();
                continue;
            }
            luma.waitForFinished(60000);
            ultimaUscita = QString::fromUtf8(uscita + luma.readAll());
            QVERIFY2(luma.exitStatus() == QProcess::NormalExit && luma.exitCode() == 0, qPrintable(ultimaUscita));
            finito = true;
        }
        QVERIFY2(finito, "nessun giro ha finito l'aggiornamento");
        // Most runs die after their first step: the kills cover the steps.
        QVERIFY2(uccisi.size() >= PassiAggiornamento::kUltimo / 2, qPrintable(QString::number(uccisi.size())));
        const StatoSchema stato = statoDi(percorso);
        QCOMPARE(stato.livello, int(PassiAggiornamento::kUltimo));
        QVERIFY(stato.pendenti.isEmpty());
    }
};

QTEST_MAIN(TstAggiornamentoInterrotto)
#include "tst_aggiornamento_interrotto.moc"

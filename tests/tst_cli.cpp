// The command-line companion, run as a real process.
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

QStringList connessione(const ParametriConnessione& parametri) {
    QStringList argomenti{QStringLiteral("--database"), parametri.percorsoDB};
    if (!parametri.incorporato())
        argomenti << QStringLiteral("--server") << parametri.nomeServer;
    return argomenti;
}

} // namespace

class TstCli : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_base; // gives the folder new databases go into

private slots:
    void initTestCase() {
        QVERIFY(QFile::exists(QDir(qEnvironmentVariable("LUMA_BIN_DIR")).filePath(QStringLiteral("luma"))));
        m_base = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_base->valido(), qPrintable(m_base->errore()));
    }
    void cleanupTestCase() { m_base.reset(); }

    void aiutoEUsoErrato() {
        const EsitoLuma aiuto = EseguiLuma({QStringLiteral("--help")});
        QCOMPARE(aiuto.codice, 0);
        for (const char* comando : {"db create", "db upgrade", "db info"})
            QVERIFY2(aiuto.out.contains(QLatin1String(comando)), comando);
        QCOMPARE(EseguiLuma({}).codice, 2);
        const EsitoLuma sconosciuto = EseguiLuma({QStringLiteral("db"), QStringLiteral("rompi")});
        QCOMPARE(sconosciuto.codice, 2);
        QVERIFY(sconosciuto.err.contains(QLatin1String("Comando sconosciuto")));
        QCOMPARE(EseguiLuma({QStringLiteral("db"), QStringLiteral("info"), QStringLiteral("--colore"),
                             QStringLiteral("x")})
                     .codice,
                 2);
        QCOMPARE(
            EseguiLuma({QStringLiteral("db"), QStringLiteral("info"), QStringLiteral("--database")}).codice,
            2);
    }

    void creaInformaAggiorna() {
        const ParametriConnessione nuovo = m_base->parametriNuovo(QStringLiteral("cli.fdb"));
        // Options may come before the command as well as after it.
        const EsitoLuma creato =
            EseguiLuma(connessione(nuovo) + QStringList{QStringLiteral("db"), QStringLiteral("create")});
        QVERIFY2(creato.codice == 0, qPrintable(creato.err));

        const EsitoLuma info =
            EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("info")} + connessione(nuovo));
        QCOMPARE(info.codice, 0);
        QVERIFY2(info.out.contains(QLatin1String("Versione: 3.3.4")), qPrintable(info.out));
        QVERIFY(info.out.contains(QLatin1String("Livello: 67")));
        QVERIFY(info.out.contains(QLatin1String("Righe TB_DONATORI: 0")));

        const EsitoLuma nulla =
            EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("upgrade")} + connessione(nuovo));
        QCOMPARE(nulla.codice, 0);
        QVERIFY(nulla.out.contains(QLatin1String("Nessun Aggiornamento DB da eseguire!")));

        // Creating again over the same file is refused and leaves it working.
        const EsitoLuma ancora =
            EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("create")} + connessione(nuovo));
        QVERIFY(ancora.codice != 0);
        QCOMPARE(
            EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("info")} + connessione(nuovo)).codice,
            0);
    }

    void aggiornamentoConPassoFallito() {
        QVERIFY(m_base->esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'E' WHERE IDSQL = 53")));
        QVERIFY(m_base->esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'N' WHERE IDSQL = 38")));
        m_base->dataMod().Disconnetti();
        const EsitoLuma esito = EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("upgrade")} +
                                           connessione(m_base->parametri()));
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.out.contains(QStringLiteral("Agg. n° 38 Aggiornamento Release 2: OK")),
                 qPrintable(esito.out));
        QVERIFY(esito.out.contains(QStringLiteral("Agg. n° 53 Creazione PK su  TB_TRAGUARDI: ERRORE")));
        QVERIFY(esito.err.contains(QStringLiteral("Agg. n° 53;")));
        const EsitoLuma info = EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("info")} +
                                          connessione(m_base->parametri()));
        QVERIFY(info.out.contains(QLatin1String("Passi falliti: 53")));
        QVERIFY(m_base->dataMod().Connetti(m_base->parametri()));
    }

    void inputErrati_data() {
        QTest::addColumn<QString>("nomeFile");
        QTest::addColumn<bool>("creaTesto");
        QTest::addColumn<QStringList>("comando");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("non e' un database")
            << "testo.fdb" << true << QStringList{"db", "info"} << "Impossibile aprire il database";
        QTest::newRow("file mancante") << "manca.fdb" << false << QStringList{"db", "upgrade"} << "manca.fdb";
        QTest::newRow("cartella mancante")
            << "no/nuovo.fdb" << false << QStringList{"db", "create"} << "non esiste";
    }
    void inputErrati() {
        if (DatabaseDiProva::suServer())
            QSKIP("local files only");
        QFETCH(QString, nomeFile);
        QFETCH(bool, creaTesto);
        QFETCH(QStringList, comando);
        QFETCH(QString, messaggio);
        const ParametriConnessione parametri = m_base->parametriNuovo(nomeFile);
        if (creaTesto) {
            QFile file(parametri.percorsoDB);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("solo testo");
        }
        const EsitoLuma esito = EseguiLuma(comando + connessione(parametri));
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains(messaggio), qPrintable(esito.err));
        QCOMPARE(QFile::exists(parametri.percorsoDB), creaTesto);
    }

    void serverIrraggiungibile() {
        const QString percorso = m_base->parametriNuovo(QStringLiteral("remoto.fdb")).percorsoDB;
        const EsitoLuma esito =
            EseguiLuma({QStringLiteral("db"), QStringLiteral("create"), QStringLiteral("--server"),
                        QStringLiteral("127.0.0.1/1"), QStringLiteral("--database"), percorso});
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains(QLatin1String("Impossibile creare il database")), qPrintable(esito.err));
        QVERIFY(!QFile::exists(percorso));
    }

    void cartellaDiSolaLettura() {
        if (DatabaseDiProva::suServer())
            QSKIP("local files only");
        QTemporaryDir cartella;
        QTemporaryDir blocchi;
        QFile::setPermissions(cartella.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        QFile::setPermissions(blocchi.path(), QFileDevice::Permissions(0x7777));
        const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("nuovo.fdb"));
        QStringList prefisso;
        if (geteuid() == 0) {
            // Root writes anywhere: run as an unprivileged user to meet the refusal.
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty())
                QSKIP("setpriv is needed to drop root's rights");
            prefisso = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                        QStringLiteral("--clear-groups")};
            // The build may lie where that user cannot reach it.
            const QString eseguibile =
                QDir(qEnvironmentVariable("LUMA_BIN_DIR")).filePath(QStringLiteral("luma"));
            if (QProcess::execute(setpriv, prefisso.mid(1) + QStringList{QStringLiteral("test"),
                                                                         QStringLiteral("-x"), eseguibile}) !=
                0)
                QSKIP("the build folder is not reachable by an unprivileged user");
        }
        qputenv("FIREBIRD_LOCK", blocchi.path().toUtf8());
        const EsitoLuma esito = EseguiLuma(
            {QStringLiteral("db"), QStringLiteral("create"), QStringLiteral("--database"), percorso},
            prefisso);
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains(QStringLiteral("non è scrivibile")), qPrintable(esito.err));
        QVERIFY(!QFile::exists(percorso));
    }
};

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"

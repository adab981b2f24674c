// The command-line companion, run as a real process.
#include "Accesso.h"
#include "DatabaseDiProva.h"
#include "PassiAggiornamento.h"
#include "ProcessoLuma.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// --database is always passed; --server is added only for a non-embedded connection. Callers may
// put the result before or after the command.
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
        // The built binary must exist under LUMA_BIN_DIR. Checking it here makes every test fail
        // at once instead of with obscure process errors.
        QVERIFY(QFile::exists(QDir(qEnvironmentVariable("LUMA_BIN_DIR")).filePath(QStringLiteral("luma"))));
        m_base = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_base->valido(), qPrintable(m_base->errore()));
    }
    void cleanupTestCase() { m_base.reset(); }

    // Exit codes used throughout: 0 for success, 1 for a failure while working, 2 for wrong usage.
    // No arguments at all counts as wrong usage.
    void aiutoEUsoErrato() {
        const EsitoLuma aiuto = EseguiLuma({QStringLiteral("--help")});
        QCOMPARE(aiuto.codice, 0);
        for (const char* comando : {"db create", "db upgrade", "db info"})
            QVERIFY2(aiuto.out.contains(QLatin1String(comando)), comando);
        QCOMPARE(EseguiLuma({}).codice, 2);
        const EsitoLuma sconosciuto = EseguiLuma({QStringLiteral("db"), QStringLiteral("rompi")});
        QCOMPARE(sconosciuto.codice, 2);
        QVERIFY(sconosciuto.err.contains(QLatin1String("Comando sconosciuto")));
        // An unknown option and an option missing its value are both usage errors.
        QCOMPARE(EseguiLuma({QStringLiteral("db"), QStringLiteral("info"), QStringLiteral("--colore"),
                             QStringLiteral("x")})
                     .codice,
                 2);
        QCOMPARE(
            EseguiLuma({QStringLiteral("db"), QStringLiteral("info"), QStringLiteral("--database")}).codice,
            2);
    }

    // Words after the command, an empty database path, an over-long text:
    // each refused with a sentence, before anything is touched.
    void rigaDiComandoRifiutata_data() {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("messaggio");
        // Every row must exit 2 with the sentence on standard error and nothing on standard
        // output. The "sezioni" row only requires that the unexpected word "altro" be named.
        QTest::newRow("parole in più") << QStringList{"db", "info", "extra", "words"} << 2
                                       << QStringLiteral("Parole non previste dopo \"db info\": extra words");
        QTest::newRow("sezioni con tre parole")
            << QStringList{"sezioni", "add", "Nome", "Città", "altro"} << 2 << QStringLiteral("altro");
        QTest::newRow("database vuoto") << QStringList{"db", "info", "--database", ""} << 2
                                        << QStringLiteral("L'opzione --database non può essere vuota.");
        QTest::newRow("database vuoto con =") << QStringList{"db", "upgrade", "--database="} << 2
                                              << QStringLiteral("L'opzione --database non può essere vuota.");
        // A path made only of spaces counts as empty.
        QTest::newRow("database di soli spazi")
            << QStringList{"db", "create", "--database", "  "} << 2
            << QStringLiteral("L'opzione --database non può essere vuota.");
    }
    void rigaDiComandoRifiutata() {
        QFETCH(QStringList, argomenti);
        QFETCH(int, codice);
        QFETCH(QString, messaggio);
        const EsitoLuma esito = EseguiLuma(argomenti);
        QCOMPARE(esito.codice, codice);
        QVERIFY2(esito.err.contains(messaggio), qPrintable(esito.err));
        QVERIFY(esito.out.isEmpty());
    }

    void testoTroppoLungoInUnOpzione() {
        QTemporaryDir cartella;
        const QString pdf = QDir(cartella.path()).filePath(QStringLiteral("t.pdf"));
        // Runs against the shared test database. 101 characters is one beyond the stated limit of
        // 100, and no PDF may appear, so the check comes before any output is written.
        const EsitoLuma esito = EseguiLumaSu(
            *m_base, {QStringLiteral("stampa"), QStringLiteral("traguardi"), QStringLiteral("--pdf"), pdf,
                      QStringLiteral("--citta"), QString(101, QLatin1Char('x'))});
        QCOMPARE(esito.codice, 2);
        QVERIFY2(
            esito.err.endsWith(QStringLiteral("Città troppo lunga in --citta: al massimo 100 caratteri.")),
            qPrintable(esito.err));
        QVERIFY(!QFile::exists(pdf));
    }

    // A copy cut short: "db info" says what it could not read and fails.
    void databaseDanneggiato_data() {
        QTest::addColumn<int>("percento");
        QTest::newRow("50 %") << 50;
        QTest::newRow("90 %") << 90;
    }
    void databaseDanneggiato() {
        QFETCH(int, percento);
        // A healthy database is created through the CLI first, then a shortened copy of it is
        // written under another name with the same connection settings.
        const ParametriConnessione integro =
            m_base->parametriNuovo(QStringLiteral("integro-%1.fdb").arg(percento));
        const EsitoLuma creato =
            EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("create")} + connessione(integro));
        QVERIFY2(creato.codice == 0, qPrintable(creato.err));
        ParametriConnessione tagliato = integro;
        tagliato.percorsoDB =
            m_base->parametriNuovo(QStringLiteral("tagliato-%1.fdb").arg(percento)).percorsoDB;
        QFile origine(integro.percorsoDB);
        QVERIFY(origine.open(QIODevice::ReadOnly));
        QFile copia(tagliato.percorsoDB);
        QVERIFY(copia.open(QIODevice::WriteOnly));
        // Of the pages in use: the engine grows the file ahead by empty pages.
        QByteArray contenuto = origine.readAll();
        // Worked example: a 1,000,000-byte file whose last 400,000 bytes are zero gives usati =
        // 600,000. At 50 % the copy keeps 300,000 bytes.
        qsizetype usati = contenuto.size();
        while (usati > 0 && contenuto.at(usati - 1) == '\0')
            --usati;
        copia.write(contenuto.left(usati * percento / 100));
        copia.close();
        // The server reads and writes it as its own user.
        QFile::setPermissions(tagliato.percorsoDB, QFileDevice::Permissions(0x6666));

        const EsitoLuma info =
            EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("info")} + connessione(tagliato));
        // Exit 1, not 2. The message either names a table or says the file could not be opened,
        // depending on where the cut falls.
        QCOMPARE(info.codice, 1);
        QVERIFY2(info.err.startsWith(QLatin1String("Impossibile")), qPrintable(info.err));
        QVERIFY2(info.err.contains(QLatin1String("TB_")) || info.err.contains(QLatin1String("aprire")),
                 qPrintable(info.err));
    }

    // The section's service code, read from standard input and kept as a hash.
    void codiceDellaSezione_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("uscita");
        // Both short and empty codes are refused with exit 1. Only the last row is stored.
        QTest::newRow("corto") << "breve" << 1;
        QTest::newRow("vuoto") << "" << 1;
        QTest::newRow("buono") << "Sant'Elia-2026" << 0;
    }
    void codiceDellaSezione() {
        QFETCH(QString, codice);
        QFETCH(int, uscita);
        // The shared connection is dropped while the child runs; the embedded engine lets one
        // process at a time hold the file. Reconnecting before any check that could fail keeps
        // m_base usable for later tests.
        m_base->dataMod().Disconnetti();
        QProcess luma;
        luma.start(QDir(qEnvironmentVariable("LUMA_BIN_DIR")).filePath(QStringLiteral("luma")),
                   QStringList{QStringLiteral("config"), QStringLiteral("codice-sezione")} +
                       connessione(m_base->parametri()));
        // The code goes to standard input with a newline. Closing the channel gives the process
        // end of input.
        luma.write(codice.toUtf8() + '\n');
        luma.closeWriteChannel();
        QVERIFY(luma.waitForFinished(60000));
        const QString uscite = QString::fromUtf8(luma.readAllStandardOutput() + luma.readAllStandardError());
        QVERIFY(m_base->dataMod().Connetti(m_base->parametri()));
        QVERIFY2(luma.exitCode() == uscita, qPrintable(uscite));
        // The code must never be echoed. An empty string is contained in every string, so a
        // control character stands in for it.
        QVERIFY(!uscite.contains(codice.isEmpty() ? QStringLiteral("\x01") : codice));
        // Exactly one stored row on success, none on refusal. The table is emptied at the end so
        // the next row starts clean.
        QCOMPARE(m_base->valore(QStringLiteral("SELECT COUNT(*) FROM TB_CODICESERVIZIO")).toInt(),
                 uscita == 0 ? 1 : 0);
        if (uscita == 0)
            QVERIFY(Accesso::CodiceServizioValido(m_base->db(), codice));
        QVERIFY(m_base->esegui(QStringLiteral("DELETE FROM TB_CODICESERVIZIO")));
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
        // A fresh database reports version 3.3.4, the last upgrade level and no donors. An upgrade
        // on it then has nothing to do.
        QVERIFY2(info.out.contains(QLatin1String("Versione: 3.3.4")), qPrintable(info.out));
        QVERIFY(info.out.contains(QStringLiteral("Livello: %1").arg(PassiAggiornamento::kUltimo)));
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

    // Two workstations run "db upgrade" on the same old database at once:
    // each step runs once, the second run waits or finds nothing to do.
    void dueAggiornamentiInsieme() {
        // Two processes opening the same file at once needs a server.
        if (!DatabaseDiProva::suServer())
            QSKIP("the embedded engine lets one process at a time hold the file");
        // An old-layout database with 300 donors, each with one donation, plus two milestones, at
        // 8 and 24 donations.
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QVERIFY(
            db.esegui(QStringLiteral("EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= 300) DO "
                                     "BEGIN INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (:N, 'X'); "
                                     "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (:N, "
                                     "'2004-03-01', 'D'); N = N + 1; END END")));
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) "
                                         "VALUES ('Diploma', 8)")));
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) "
                                         "VALUES ('Medaglia', 24)")));
        // Released so both child processes can connect.
        db.dataMod().Disconnetti();

        const QString eseguibile =
            QDir(qEnvironmentVariable("LUMA_BIN_DIR")).filePath(QStringLiteral("luma"));
        const QStringList argomenti =
            QStringList{QStringLiteral("db"), QStringLiteral("upgrade")} + connessione(db.parametri());
        QProcess primo;
        QProcess secondo;
        // Both are started before either is awaited, so the two upgrades overlap.
        primo.start(eseguibile, argomenti);
        secondo.start(eseguibile, argomenti);
        QVERIFY(primo.waitForFinished(180000));
        QVERIFY(secondo.waitForFinished(180000));
        const QString uscite = QString::fromUtf8(primo.readAllStandardOutput()) +
                               QString::fromUtf8(secondo.readAllStandardOutput());
        QCOMPARE(primo.exitCode(), 0);
        QCOMPARE(secondo.exitCode(), 0);
        // Across both outputs each step line appears once in all, and exactly one run reports
        // nothing to do.
        QCOMPARE(uscite.count(QStringLiteral("Agg. n° ")), PassiAggiornamento::kUltimo);
        QCOMPARE(uscite.count(QStringLiteral("Nessun Aggiornamento DB da eseguire!")), 1);

        QVERIFY(db.dataMod().Connetti(db.parametri()));
        // The final totals must equal those of a single upgrade: version 3.3.4 at level kUltimo,
        // kUltimo steps marked done, and 300 distinct donation numbers for the 300 inserted
        // donations.
        QCOMPARE(db.valore(QStringLiteral("SELECT DB_MAJOR || '.' || DB_MINOR || '.' || DB_RELEASE || '/' || "
                                          "DB_UPDATE FROM TB_SYSDB"))
                     .toString(),
                 QStringLiteral("3.3.4/%1").arg(PassiAggiornamento::kUltimo));
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSSQL WHERE BESEGUITO = 'S'")).toInt(),
                 PassiAggiornamento::kUltimo);
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSOPZ")).toInt(), 2);
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_BENEMERENZE")).toInt(), 600);
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(DISTINCT INUMDONAZIONE) FROM TB_DONAZIONI")).toInt(),
                 300);
    }

    void aggiornamentoConPassoFallito() {
        // Step 56 fails again: a trigger refuses its update.
        QVERIFY(m_base->esegui(
            QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO) VALUES (1, 1)")));
        QVERIFY(m_base->esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'rifiutato'")));
        QVERIFY(m_base->esegui(QStringLiteral(
            "CREATE TRIGGER T_PROVA FOR TB_BENEMERENZE BEFORE UPDATE AS BEGIN EXCEPTION E_PROVA; END")));
        // Step 56 is marked with 'E' and step 38 with 'N'. The upgrade is then expected to rerun
        // both, report 38 OK and 56 ERRORE, exit 1, and name step 56 on standard error.
        QVERIFY(m_base->esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'E' WHERE IDSQL = 56")));
        QVERIFY(m_base->esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'N' WHERE IDSQL = 38")));
        m_base->dataMod().Disconnetti();
        const EsitoLuma esito = EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("upgrade")} +
                                           connessione(m_base->parametri()));
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.out.contains(QStringLiteral("Agg. n° 38 Aggiornamento Release 2: OK")),
                 qPrintable(esito.out));
        QVERIFY(
            esito.out.contains(QStringLiteral("Agg. n° 56 Aggiunto campo descrizione Benemerenza: ERRORE")));
        QVERIFY(esito.err.contains(QStringLiteral("Agg. n° 56;")));
        const EsitoLuma info = EseguiLuma(QStringList{QStringLiteral("db"), QStringLiteral("info")} +
                                          connessione(m_base->parametri()));
        // "db info" lists the failed step afterwards.
        QVERIFY(info.out.contains(QLatin1String("Passi falliti: 56")));
        // Reconnects before cleaning up the trigger and the row, so the shared database is
        // reusable.
        QVERIFY(m_base->dataMod().Connetti(m_base->parametri()));
        QVERIFY(m_base->esegui(QStringLiteral("DROP TRIGGER T_PROVA")));
        QVERIFY(m_base->esegui(QStringLiteral("DELETE FROM TB_BENEMERENZE")));
    }

    void inputErrati_data() {
        QTest::addColumn<QString>("nomeFile");
        QTest::addColumn<bool>("creaTesto");
        QTest::addColumn<QStringList>("comando");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("non e' un database")
            << "testo.fdb" << true << QStringList{"db", "info"} << "Impossibile aprire il database";
        // A missing file must be named in the message. A missing folder gives "non esiste".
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
        // The file exists afterwards only if the test wrote it, so no failed command leaves a file
        // behind.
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
        // The target folder gets read and execute rights only, so nothing can be created in it. A
        // separate lock folder is opened up and handed to the engine through FIREBIRD_LOCK.
        QFile::setPermissions(cartella.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                   QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        QFile::setPermissions(blocchi.path(), QFileDevice::Permissions(0x7777));
        const QString percorso = QDir(cartella.path()).filePath(QStringLiteral("nuovo.fdb"));
        QStringList prefisso;
        // As root the refusal would not happen, so the run drops to user and group 65534 with no
        // extra groups. It first checks, through test -x, that this user can run the binary, and
        // skips otherwise.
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
        // Exit 1 with a "not writable" message, and no file left in the folder.
        QCOMPARE(esito.codice, 1);
        QVERIFY2(esito.err.contains(QStringLiteral("non è scrivibile")), qPrintable(esito.err));
        QVERIFY(!QFile::exists(percorso));
    }
};

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"

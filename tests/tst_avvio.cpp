// Start-up of the database session: LUMA.ini, the schema check, the upgrade
// hand-over and the warning about failed steps.
#include "AvvioDatabase.h"
#include "CartellaProgramma.h"
#include "DatabaseDiProva.h"
#include "EsecutoreAggiornamento.h"
#include "PassiAggiornamento.h"
#include "RisponditoreProva.h"
#include "Sessione.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// QSettings writes the value when it is destroyed at the end of this function, so the file exists
// before AvviaDatabase reads it.
void scriviIni(const QString& cartella, const QString& percorsoDB) {
    QSettings ini(QDir(cartella).filePath(QStringLiteral("LUMA.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Impostazioni/PercorsoDB"), percorsoDB);
}

} // namespace

// Each test starts the session through AvviaDatabase on its own temporary program folder. Error
// logs from any upgrade go to m_log.
class TstAvvio : public QObject {
    Q_OBJECT
    QTemporaryDir m_log;

    // Starts on the program folder; returns whether the upgrade was asked for.
    bool avvia(TDataMod& dataMod, const QString& cartella, bool* connesso) {
        // Set only if AvviaDatabase calls the callback. The callback receives the state read at
        // start and runs the upgrade from that level and those pending steps.
        bool aggiornamento = false;
        *connesso = AvviaDatabase(dataMod, cartella, [&](const StatoSchema& stato) {
            aggiornamento = true;
            EsecutoreAggiornamento esecutore(dataMod.DB(), stato.livello, stato.pendenti);
            esecutore.impostaCartellaLog(m_log.path());
            esecutore.esegui();
        });
        return aggiornamento;
    }

private slots:
    void senzaLumaIniCercaIlDatabasePredefinito() {
        QTemporaryDir programma;
        RisponditoreProva risposte;
        TDataMod dataMod(QStringLiteral("avvio1"));
        // connesso starts true, so the check below proves AvviaDatabase set it false.
        bool connesso = true;
        QVERIFY(!avvia(dataMod, programma.path(), &connesso));
        QVERIFY(!connesso);
        // With no LUMA.ini, the expected path is Dati/DBLUMA.GDB under the program folder. The
        // error's details name that path.
        QCOMPARE(risposte.testi(),
                 QStringList{QStringLiteral("ATTENZIONE!\r\nImpossibile trovare Database!")});
        QVERIFY(risposte.richieste().first().dettagli.contains(
            QDir(programma.path()).filePath(QStringLiteral("Dati/DBLUMA.GDB"))));
        QCOMPARE(risposte.richieste().first().icona, Icona::Errore);
    }

    // Installed (here: the folder named by the environment), the first start
    // makes the user's database where it belongs, at the current level.
    void primoAvvioInCartellaPropria() {
        QTemporaryDir programma;
        RisponditoreProva risposte;
        // The environment variable makes CartellaProgramma::Scegli take programma as the program
        // folder.
        qputenv(CartellaProgramma::kVariabile, programma.path().toUtf8());
        QString errore;
        QVERIFY2(CartellaProgramma::Scegli(QCoreApplication::applicationDirPath(), &errore),
                 qPrintable(errore));
        TDataMod dataMod(QStringLiteral("avvio-proprio"));
        bool connesso = false;
        // No upgrade is asked for, because the database is created already at the last level.
        QVERIFY(!avvia(dataMod, CartellaProgramma::Percorso(), &connesso));
        // The variable is cleared and the folder chosen again, so later tests do not see
        // programma.
        qunsetenv(CartellaProgramma::kVariabile);
        QVERIFY(CartellaProgramma::Scegli(QCoreApplication::applicationDirPath(), &errore));
        QVERIFY(connesso);
        QCOMPARE(risposte.testi(), QStringList());
        QVERIFY(QFileInfo::exists(QDir(programma.path()).filePath(QStringLiteral("Dati/DBLUMA.GDB"))));
        QCOMPARE(LeggiStatoSchema(dataMod.DB()).livello, int(PassiAggiornamento::kUltimo));
    }

    void fileCheNonEUnDatabase() {
        QTemporaryDir programma;
        const QString falso = QDir(programma.path()).filePath(QStringLiteral("falso.gdb"));
        // A plain text file at the configured path, so the file exists but cannot be opened as a
        // database.
        QFile file(falso);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("non sono un database\n");
        file.close();
        scriviIni(programma.path(), falso);
        RisponditoreProva risposte;
        TDataMod dataMod(QStringLiteral("avvio2"));
        bool connesso = true;
        avvia(dataMod, programma.path(), &connesso);
        QVERIFY(!connesso);
        // Exactly one message is shown, and its details carry the open error.
        QCOMPARE(risposte.richieste().size(), 1);
        QVERIFY(
            risposte.richieste().first().dettagli.contains(QLatin1String("Impossibile aprire il database")));
    }

    void databaseAggiornatoNonApreLaFinestra() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QTemporaryDir programma;
        scriviIni(programma.path(), db.parametri().percorsoDB);
        RisponditoreProva risposte;
        TDataMod dataMod(QStringLiteral("avvio3"));
        bool connesso = false;
        // A database at the current level connects without calling the upgrade callback or showing
        // anything.
        QVERIFY(!avvia(dataMod, programma.path(), &connesso));
        QVERIFY(connesso);
        QVERIFY(risposte.richieste().isEmpty());
        // The session holds the level and version read at start.
        QCOMPARE(sessione().LivelloDB, PassiAggiornamento::kUltimo);
        QCOMPARE(sessione().VersioneDB, (VersioneSchema{3, 3, 4}));
    }

    void passoFallitoRiprovatoESegnalato() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        // Step 56 fails again: a trigger refuses its update.
        QVERIFY(
            db.esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO) VALUES (1, 1)")));
        QVERIFY(db.esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'rifiutato'")));
        QVERIFY(db.esegui(QStringLiteral(
            "CREATE TRIGGER T_PROVA FOR TB_BENEMERENZE BEFORE UPDATE AS BEGIN EXCEPTION E_PROVA; END")));
        // Step 56 is marked failed, so the start finds it pending and hands it to the upgrade.
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'E' WHERE IDSQL = 56")));
        QTemporaryDir programma;
        scriviIni(programma.path(), db.parametri().percorsoDB);
        RisponditoreProva risposte;
        TDataMod dataMod(QStringLiteral("avvio4"));
        bool connesso = false;
        // The upgrade is asked for only because of the pending step.
        QVERIFY(avvia(dataMod, programma.path(), &connesso));
        QVERIFY(connesso);
        // Step 56 fails again, and the start then shows the failed-steps warning.
        QCOMPARE(risposte.testi(),
                 QStringList{
                     QStringLiteral("ATTENZIONE! problemi sull'aggiornamento del Database potrebbero causare "
                                    "la perdita di dati\rAgg. n° 56;")});
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Contattare Assistenza!"));
        // The version read before the upgrade is the one kept for the run.
        QCOMPARE(sessione().VersioneDB, (VersioneSchema{3, 3, 4}));
    }

    void senzaTabelleDiSistemaLivelloZero() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        // Without TB_SYSSQL and TB_SYSDB, the state reads as level 0 with an empty version instead
        // of an error.
        QVERIFY(db.esegui(QStringLiteral("DROP TABLE TB_SYSSQL")));
        QVERIFY(db.esegui(QStringLiteral("DROP TABLE TB_SYSDB")));
        const StatoSchema stato = LeggiStatoSchema(db.db());
        QCOMPARE(stato.livello, 0);
        QCOMPARE(stato.versione, VersioneSchema{});
        QVERIFY(stato.pendenti.isEmpty());
        // Level 0 is below kUltimo, so an upgrade is required.
        QVERIFY(stato.richiedeAggiornamento(PassiAggiornamento::kUltimo));
        QVERIFY(PassiFalliti(db.db()).isEmpty());
    }
};

// Same entry point as the other test: a QCoreApplication and every slot of TstAvvio in order.
QTEST_GUILESS_MAIN(TstAvvio)
#include "tst_avvio.moc"

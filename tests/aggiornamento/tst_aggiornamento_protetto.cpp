// The upgrade as the program and luma run it: a verified copy of the
// database before the first step, no step without it, and the engine's
// forced writes off only while the steps run, on again however they end.
#include "AggiornamentoProtetto.h"
#include "DatabaseDiProva.h"
#include "ProcessoLuma.h"
#include "ServiziDatabase.h"
#include "StatoSchema.h"

#include <QtTest>

namespace {

QString cartellaDi(const DatabaseDiProva& db) {
    return QFileInfo(db.parametri().percorsoDB).absolutePath();
}

// The copies of the database in its folder.
QStringList copie(const DatabaseDiProva& db) {
    return QDir(cartellaDi(db)).entryList({QStringLiteral("prima-aggiornamento-*")}, QDir::Files);
}

int scrittureForzate(DatabaseDiProva& db) {
    return db.valore(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE")).toInt();
}

// An old database with a few donors, as it was before its upgrade.
bool riempi(DatabaseDiProva& db) {
    return db.esegui(QStringLiteral("EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= 50) DO BEGIN "
                                    "INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (:N, 'Rossi'); "
                                    "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (:N, "
                                    "'2004-03-01', 'D'); N = N + 1; END END"));
}

} // namespace

class TstAggiornamentoProtetto : public QObject {
    Q_OBJECT

private slots:
    // The copy is there, verified, before the first step, and holds the
    // database as it was; the steps run with forced writes off.
    void copiaPrimaDelPrimoPasso() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QVERIFY(riempi(db));
        QCOMPARE(scrittureForzate(db), 1);
        const int livelloPrima = LeggiStatoSchema(db.db()).livello;
        AggiornamentoProtetto protetto(db.db(), db.parametri(), LeggiStatoSchema(db.db()), cartellaDi(db));
        QString copiaAlPrimoPasso;
        int forzateAlPrimoPasso = -1;
        protetto.esecutore().suPasso = [&](const PassoEseguito&) {
            if (forzateAlPrimoPasso >= 0)
                return;
            copiaAlPrimoPasso = protetto.copia();
            forzateAlPrimoPasso = scrittureForzate(db);
        };
        const EsitoAggiornamento esito = protetto.esegui();
        QVERIFY(esito.successo);
        QVERIFY(esito.rifiuto.isEmpty());
        QVERIFY(QFileInfo::exists(copiaAlPrimoPasso));
        QCOMPARE(copie(db), QStringList{QFileInfo(copiaAlPrimoPasso).fileName()});
        QCOMPARE(forzateAlPrimoPasso, 0);
        QCOMPARE(scrittureForzate(db), 1);

        // The copy restores into the database before the upgrade.
        ParametriConnessione ripristino = db.parametriNuovo(QStringLiteral("ripristino.fdb"));
        QString errore;
        QVERIFY2(
            ServiziDatabase::Ripristina(ripristino, copiaAlPrimoPasso, ripristino.percorsoDB, {}, &errore),
            qPrintable(errore));
        TDataMod vecchio(QStringLiteral("ripristino"));
        QVERIFY2(vecchio.Connetti(ripristino), qPrintable(vecchio.errore()));
        QCOMPARE(LeggiStatoSchema(vecchio.DB()).livello, livelloPrima);
        QSqlQuery righe(vecchio.DB());
        QVERIFY(righe.exec(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")) && righe.next());
        QCOMPARE(righe.value(0).toInt(), 50);
    }

    // Without a verified copy no step runs, unless told to go without.
    void rifiutoSenzaCopia_data() {
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<bool>("senzaBackup");
        QTest::newRow("copia danneggiata") << "danneggiata" << false;
        QTest::newRow("cartella impossibile") << "cartella" << false;
        QTest::newRow("copia danneggiata, senza backup") << "danneggiata" << true;
        QTest::newRow("cartella impossibile, senza backup") << "cartella" << true;
    }
    void rifiutoSenzaCopia() {
        QFETCH(QString, guasto);
        QFETCH(bool, senzaBackup);
        // The server drops the other connections to the database while it
        // restores a cut-short backup: seen, not ours to change here.
        if (DatabaseDiProva::suServer() && guasto == QLatin1String("danneggiata") && !senzaBackup)
            QSKIP("the server drops the connections while it restores a damaged backup");
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QVERIFY(riempi(db));
        const int livelloPrima = LeggiStatoSchema(db.db()).livello;
        // A folder below a file cannot be made.
        QFile ostacolo(QDir(cartellaDi(db)).filePath(QStringLiteral("un-file")));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        const QString cartella = guasto == QLatin1String("cartella")
                                     ? ostacolo.fileName() + QStringLiteral("/copie")
                                     : cartellaDi(db);
        AggiornamentoProtetto protetto(db.db(), db.parametri(), LeggiStatoSchema(db.db()), cartella);
        protetto.senzaBackup = senzaBackup;
        if (guasto == QLatin1String("danneggiata"))
            protetto.primaDellaVerifica = [](const QString& copia) {
                QFile f(copia);
                QVERIFY(f.open(QIODevice::ReadWrite));
                f.resize(f.size() / 2);
            };
        int forzateAlPrimoPasso = -1;
        protetto.esecutore().suPasso = [&](const PassoEseguito&) {
            if (forzateAlPrimoPasso < 0)
                forzateAlPrimoPasso = scrittureForzate(db);
        };
        const EsitoAggiornamento esito = protetto.esegui();
        QVERIFY(copie(db).isEmpty());
        QVERIFY(protetto.copia().isEmpty());
        QCOMPARE(scrittureForzate(db), 1);
        if (senzaBackup) {
            QVERIFY(esito.successo);
            QVERIFY(esito.rifiuto.isEmpty());
            // Without the copy the usual settings stay.
            QCOMPARE(forzateAlPrimoPasso, 1);
            QCOMPARE(LeggiStatoSchema(db.db()).livello, int(PassiAggiornamento::kUltimo));
        } else {
            QVERIFY(!esito.successo);
            QVERIFY2(esito.rifiuto.startsWith(QStringLiteral("Aggiornamento DB NON eseguito")),
                     qPrintable(esito.rifiuto));
            QVERIFY(esito.passi.isEmpty());
            QCOMPARE(forzateAlPrimoPasso, -1);
            QCOMPARE(LeggiStatoSchema(db.db()).livello, livelloPrima);
        }
    }

    // Forced writes are on again after a failed step and after a step that
    // threw, as a crash in the program's own code would.
    void scrittureRipristinate_data() {
        QTest::addColumn<bool>("lancia");
        QTest::newRow("passo fallito") << false;
        QTest::newRow("passo interrotto da un'eccezione") << true;
    }
    void scrittureRipristinate() {
        QFETCH(bool, lancia);
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        // Step 56 fails again: a trigger refuses its update.
        QVERIFY(
            db.esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO) VALUES (1, 1)")));
        QVERIFY(db.esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'rifiutato'")));
        QVERIFY(db.esegui(QStringLiteral(
            "CREATE TRIGGER T_PROVA FOR TB_BENEMERENZE BEFORE UPDATE AS BEGIN EXCEPTION E_PROVA; END")));
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'E' WHERE IDSQL = 56")));
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'N' WHERE IDSQL = 38")));
        AggiornamentoProtetto protetto(db.db(), db.parametri(), LeggiStatoSchema(db.db()), cartellaDi(db));
        int forzateNelPasso = -1;
        protetto.esecutore().primaDelSegno = [&](int numero) {
            if (numero != 38)
                return;
            forzateNelPasso = scrittureForzate(db);
            if (lancia)
                throw std::runtime_error("interrotto");
        };
        if (lancia) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, protetto.esegui());
        } else {
            const EsitoAggiornamento esito = protetto.esegui();
            QVERIFY(!esito.successo);
            QCOMPARE(esito.falliti(), QList<int>{56});
            QVERIFY(esito.erroreFinale.isEmpty());
        }
        QCOMPARE(forzateNelPasso, 0);
        QCOMPARE(scrittureForzate(db), 1);
        QCOMPARE(copie(db).size(), 1);
    }

    // A run killed midway leaves forced writes off: the next run, which
    // upgrades the rest, ends with them on.
    void scrittureLasciateSpente() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QString errore;
        QVERIFY2(ServiziDatabase::ScrittureForzate(db.parametri(), false, &errore), qPrintable(errore));
        QCOMPARE(scrittureForzate(db), 0);
        AggiornamentoProtetto protetto(db.db(), db.parametri(), LeggiStatoSchema(db.db()), cartellaDi(db));
        QVERIFY(protetto.esegui().successo);
        QCOMPARE(scrittureForzate(db), 1);
    }

    // `luma db upgrade` says where the copy is, and refuses without one.
    void rigaDiComando_data() {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<int>("codice");
        QTest::addColumn<QString>("detto");
        QTest::newRow("copia accanto al database") << QStringList{} << 0 << "Copia di sicurezza verificata: ";
        QTest::newRow("copia impossibile")
            << QStringList{"--cartella", "UN-FILE/copie"} << 1 << "luma db upgrade --senza-backup";
        QTest::newRow("senza backup") << QStringList{"--cartella", "UN-FILE/copie", "--senza-backup"} << 0
                                      << "Aggiornamento DB eseguito con successo!";
    }
    void rigaDiComando() {
        QFETCH(QStringList, opzioni);
        QFETCH(int, codice);
        QFETCH(QString, detto);
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QVERIFY(riempi(db));
        const int livelloPrima = LeggiStatoSchema(db.db()).livello;
        const QString unFile = QDir(cartellaDi(db)).filePath(QStringLiteral("un-file"));
        QFile ostacolo(unFile);
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        opzioni.replaceInStrings(QStringLiteral("UN-FILE"), unFile);
        db.dataMod().Disconnetti();
        const EsitoLuma esito = EseguiLumaSu(db, QStringList{"db", "upgrade"} + opzioni);
        QVERIFY2(esito.codice == codice, qPrintable(esito.out + esito.err));
        QVERIFY2((esito.out + esito.err).contains(detto), qPrintable(esito.out + esito.err));
        QVERIFY(db.dataMod().Connetti(db.parametri()));
        QCOMPARE(LeggiStatoSchema(db.db()).livello,
                 codice == 0 ? int(PassiAggiornamento::kUltimo) : livelloPrima);
        QCOMPARE(copie(db).size(), opzioni.isEmpty() ? 1 : 0);
        if (opzioni.isEmpty())
            QVERIFY(esito.out.contains(QDir(cartellaDi(db)).filePath(copie(db).value(0))));
    }
};

QTEST_GUILESS_MAIN(TstAggiornamentoProtetto)
#include "tst_aggiornamento_protetto.moc"

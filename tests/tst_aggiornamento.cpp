// The upgrade of an old database holding data, and the runner's bookkeeping:
// pending and failed steps, levels, progress share, version maxima, the log.
#include "DatabaseDiProva.h"
#include "EsecutoreAggiornamento.h"
#include "PassiAggiornamento.h"
#include "RisponditoreProva.h"
#include "StatoSchema.h"

#include <QDate>
#include <QSemaphore>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// Runs the query and turns each row into its fields joined by '|', each trimmed of surrounding
// blanks, so padded CHAR values compare as written. A NULL field becomes an empty string, so a
// null delivery date shows as "10|1|N||Medaglia d'oro". If the query fails, the list is empty and
// the comparison that uses it fails.
QStringList righe(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    QStringList risultato;
    if (q.exec(sql)) {
        while (q.next()) {
            QStringList campi;
            // Every column of the row is taken in select order, so the expected strings must list
            // fields in the same order as the SELECT.
            for (int i = 0; i < q.record().count(); ++i)
                campi << q.value(i).toString().trimmed();
            risultato << campi.join(QLatin1Char('|'));
        }
    }
    return risultato;
}

// An old database as sections have it: donors, donations, milestones, the
// section's own row and the intervals with their old key.
void popolaVersione20(DatabaseDiProva& db, bool descrizioniCondivise) {
    // Donors are inserted with cards 30, 10, 20 and donations out of date order. The expected
    // numbers 1, 2, 3 by card and 1 to 5 by date therefore cannot come from insertion order.
    // Doubled apostrophes are SQL escapes: 'D''Amico' is stored as D'Amico.
    const QStringList istruzioni = {
        QStringLiteral("INSERT INTO TB_AZIENDA (SRAGSOCIALE, SPARTIVA, SCODFISC, SEMAIL) "
                       "VALUES ('Sezione di Sant''Angelo', 'Rossi', '3331234567', 'a@b.it')"),
        QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME) VALUES (30, 'Verdi', 'Anna')"),
        QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME) VALUES (10, 'D''Amico', 'Luca')"),
        QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME) VALUES (20, 'Bianchi', 'Marco')"),
        QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (20, '2004-03-01', 'D')"),
        QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (10, '2003-05-10', 'D')"),
        QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (30, '2004-03-01', 'P')"),
        // Two identical rows: each still gets its own number.
        QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (10, '2005-01-15', 'E')"),
        QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (10, '2005-01-15', 'E')"),
        QStringLiteral(
            "INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Medaglia d''oro', 50)"),
        QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Diploma', 8)"),
    };
    // QVERIFY returns only from this helper on failure. The failure is recorded, but the calling
    // test goes on with a partly filled database.
    for (const QString& istruzione : istruzioni)
        QVERIFY(db.esegui(istruzione));
    // The extra 'Diploma' row (16 donations) gives two milestones the same description.
    // passoFallitoRiprovato relies on this to make step 53 fail.
    if (descrizioniCondivise)
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) "
                                         "VALUES ('Diploma', 16)")));
}

// Reads the stored level and pending steps, then runs from there towards atteso, with logs written
// to cartellaLog. lavoroDeiPassiFallito passes 13 to stop the first run early; every other caller
// goes to PassiAggiornamento::kUltimo.
EsitoAggiornamento aggiorna(DatabaseDiProva& db, const QString& cartellaLog,
                            int atteso = PassiAggiornamento::kUltimo) {
    const StatoSchema stato = LeggiStatoSchema(db.db());
    EsecutoreAggiornamento esecutore(db.db(), stato.livello, stato.pendenti, atteso);
    esecutore.impostaCartellaLog(cartellaLog);
    return esecutore.esegui();
}

// What a killed run leaves: thrown from inside a step, before its mark.
struct Interruzione {};

// The upgraded database as a clean run leaves it: every step done, the last
// version, one award row per donor and milestone, the two options.
void verificaCompleto(DatabaseDiProva& db) {
    // Version 3.3.4 is expected only together with DB_UPDATE equal to kUltimo. A run with failures
    // leaves the release behind, as passoFallitoRiprovato shows.
    QCOMPARE(righe(db.db(), QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB")),
             QStringList{QStringLiteral("3|3|4|%1").arg(PassiAggiornamento::kUltimo)});
    // Both counts must equal kUltimo. This means every step is marked 'S' and no duplicate or
    // stray registry row exists.
    QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSSQL WHERE BESEGUITO = 'S'")).toInt(),
             PassiAggiornamento::kUltimo);
    QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSSQL")).toInt(),
             PassiAggiornamento::kUltimo);
    QCOMPARE(righe(db.db(), QStringLiteral("SELECT IDOPZ FROM TB_SYSOPZ ORDER BY 1")),
             QStringList({"20071102", "20071109"}));
    // Awards form the full cross product of donors and milestones. For example, 3 donors and 2
    // milestones give 6 rows.
    QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_BENEMERENZE")).toInt(),
             db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI")).toInt() *
                 db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_TRAGUARDI")).toInt());
    // COUNT(DISTINCT) skips NULLs. Both a repeated number and a missing one make these counts
    // differ from COUNT(*).
    QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(DISTINCT INUMDONAZIONE) FROM TB_DONAZIONI")).toInt(),
             db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI")).toInt());
    QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(DISTINCT INUMDONATORE) FROM TB_DONATORI")).toInt(),
             db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONATORI")).toInt());
}

} // namespace

// m_log is one temporary folder shared by every test slot for the runner's error logs.
// QTemporaryDir removes it when the test object is destroyed.
class TstAggiornamento : public QObject {
    Q_OBJECT
    QTemporaryDir m_log;

private slots:
    void versione20ConDatiDiventaAttuale() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        popolaVersione20(db, false);
        // risposte collects the messages the code under test asks to show. Checking it stays empty
        // proves a clean upgrade needs no user answer.
        RisponditoreProva risposte;

        const EsitoAggiornamento esito = aggiorna(db, m_log.path());
        // On failure, the last step's error is printed, or nothing when no step ran at all.
        QVERIFY2(esito.successo, qPrintable(esito.passi.isEmpty() ? QString() : esito.passi.last().errore));
        // esito.passi holds one entry per step run. A full upgrade from the old layout therefore
        // has exactly kUltimo entries.
        QCOMPARE(esito.passi.size(), PassiAggiornamento::kUltimo);
        QVERIFY(risposte.richieste().isEmpty());
        QCOMPARE(
            righe(db.db(), QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB")),
            QStringList{QStringLiteral("3|3|4|%1").arg(PassiAggiornamento::kUltimo)});

        // Donations numbered by date, then card; the generator continues after them.
        QCOMPARE(
            righe(db.db(), QStringLiteral("SELECT ITESSERA, SDATA, IDTIPO, INUMDONAZIONE FROM TB_DONAZIONI "
                                          "ORDER BY INUMDONAZIONE")),
            QStringList({"10|2003-05-10|D|1", "20|2004-03-01|D|2", "30|2004-03-01|P|3", "10|2005-01-15|E|4",
                         "10|2005-01-15|E|5"}));
        // GEN_ID(..., 0) reads a Firebird generator without advancing it. 5 is the highest
        // donation number, so the next insert gets 6.
        QCOMPARE(db.valore(QStringLiteral("SELECT GEN_ID(GEN_TB_DONAZIONI_ID, 0) FROM RDB$DATABASE")).toInt(),
                 5);
        // Donors numbered by card.
        QCOMPARE(righe(db.db(), QStringLiteral("SELECT ITESSERA, INUMDONATORE, BERRESPORT, BBENEMERENZE "
                                               "FROM TB_DONATORI ORDER BY ITESSERA")),
                 QStringList({"10|1|N|S", "20|2|N|S", "30|3|N|S"}));
        // The donor generator stands at 3, the last card-ordered number. This is why the insert of
        // card 40 below receives 4.
        QCOMPARE(db.valore(QStringLiteral("SELECT GEN_ID(GEN_TB_DONATORI_ID1, 0) FROM RDB$DATABASE")).toInt(),
                 3);
        // Milestones got their ids (the apostrophe did not stop the match) and every
        // donor an award row for each, not delivered.
        QCOMPARE(righe(db.db(),
                       QStringLiteral("SELECT SDESCTRAGUARDO, ID_TRAGUARDO FROM TB_TRAGUARDI ORDER BY 2")),
                 QStringList({"Medaglia d'oro|1", "Diploma|2"}));
        // Two milestones, two ids. The apostrophe in 'Medaglia d''oro' did not break the update
        // that matched it by description.
        QCOMPARE(db.valore(QStringLiteral("SELECT GEN_ID(GEN_TB_TRAGUARDI_ID, 0) FROM RDB$DATABASE")).toInt(),
                 2);
        // 3 donors times 2 milestones give 6 rows. All are undelivered, with an empty delivery
        // date and the milestone's description copied in.
        QCOMPARE(righe(db.db(),
                       QStringLiteral("SELECT ITESSERA, IDTRAGUARDO, BCONSEGNATA, DCONSEGNA, SBENEMERENZA "
                                      "FROM TB_BENEMERENZE ORDER BY 1, 2")),
                 QStringList({"10|1|N||Medaglia d'oro", "10|2|N||Diploma", "20|1|N||Medaglia d'oro",
                              "20|2|N||Diploma", "30|1|N||Medaglia d'oro", "30|2|N||Diploma"}));
        // The section's row under its new column names, now wide enough.
        QCOMPARE(righe(db.db(), QStringLiteral("SELECT SPRESIDENTE, SCELLULARE FROM TB_AZIENDA")),
                 QStringList{QStringLiteral("Rossi|3331234567")});
        // Writing 100 characters into both columns succeeds only because the upgrade widened them.
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_AZIENDA SET SPRESIDENTE = '%1', SEMAIL = '%2'")
                              .arg(QString(100, QLatin1Char('p')), QString(100, QLatin1Char('e')))));
        // Intervals: the old rows became general rows under the new key.
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE ITESSERA = 0")).toInt(),
                 4);
        // A row with a real card (10) is accepted next to the general rows with card 0, so the new
        // key includes the card.
        QVERIFY(
            db.esegui(QStringLiteral("INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                                     "NDIFFDONNE, ITESSERA) VALUES ('D', 'D', 120, 0, 10)")));
        // New rows take their numbers from the generators set by the upgrade.
        QVERIFY(
            db.esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (40, 'Neri')")));
        // The donor's number comes from the generator, so a new donor needs no explicit
        // INUMDONATORE.
        QCOMPARE(
            db.valore(QStringLiteral("SELECT INUMDONATORE FROM TB_DONATORI WHERE ITESSERA = 40")).toInt(), 4);
        // A new milestone is accepted; the milestone generator set by the upgrade supplies its id.
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) "
                                         "VALUES ('Nuovo', 100)")));
        QVERIFY(!QFile::exists(QDir(m_log.path()).filePath(QStringLiteral("x"))));
    }

    // Milestones sharing a description get the same id, so the new key on the id
    // is refused: that step fails, the run goes on, and it is tried again later.
    void passoFallitoRiprovato() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        popolaVersione20(db, true);

        // The first run continues past the failure instead of stopping, so every other step still
        // applies.
        const EsitoAggiornamento prima = aggiorna(db, m_log.path());
        QVERIFY(!prima.successo);
        QCOMPARE(prima.falliti(), QList<int>{53});
        // Both 'Diploma' rows took the same id 3, which is why the key on ID_TRAGUARDO cannot be
        // built.
        QCOMPARE(righe(db.db(),
                       QStringLiteral("SELECT SDESCTRAGUARDO, ID_TRAGUARDO FROM TB_TRAGUARDI ORDER BY 2, 1")),
                 QStringList({"Medaglia d'oro|1", "Diploma|3", "Diploma|3"}));
        // The level still rises past the failed step; the version waits for a clean run.
        QCOMPARE(
            righe(db.db(), QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB")),
            QStringList{QStringLiteral("3|3|0|%1").arg(PassiAggiornamento::kUltimo)});
        QCOMPARE(PassiFalliti(db.db()), QList<int>{53});
        // The warning joins each failed step as "Agg. n° N;" after the fixed text, separated by a
        // bare carriage return.
        QCOMPARE(AvvisoPassiFalliti(PassiFalliti(db.db())),
                 QStringLiteral(
                     "ATTENZIONE! problemi sull'aggiornamento del Database potrebbero causare la perdita "
                     "di dati\rAgg. n° 53;"));
        // The log name uses year, month and day without zero padding, since QString::arg(int) adds
        // none; month 3 and day 5 give "35". A run crossing midnight would write to a different
        // name than the one checked here.
        const QDate oggi = QDate::currentDate();
        QFile log(QDir(m_log.path())
                      .filePath(QStringLiteral("%1%2%3_AggiornaDBErrors")
                                    .arg(oggi.year())
                                    .arg(oggi.month())
                                    .arg(oggi.day())));
        // Logging a failed step creates this file in the folder given by impostaCartellaLog.
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Agg. n° 53")));
        // The file is closed before the next runs, one of which is expected to delete it.
        log.close();

        // Still failing at the next start: only that step runs.
        const StatoSchema stato = LeggiStatoSchema(db.db());
        // The failed step shows up as pending again.
        QCOMPARE(stato.pendenti, QList<int>{53});
        // An upgrade is required even though the level is already kUltimo, because a step is
        // pending.
        QVERIFY(stato.richiedeAggiornamento(PassiAggiornamento::kUltimo));
        // The retry touches only step 53, and with the data unchanged it fails again.
        QCOMPARE(aggiorna(db, m_log.path()).falliti(), QList<int>{53});

        // Once the data is put right the retry succeeds, the version follows and the log goes.
        QVERIFY(
            db.esegui(QStringLiteral("UPDATE TB_TRAGUARDI SET ID_TRAGUARDO = 4 WHERE INUMDONAZIONI = 16")));
        const EsitoAggiornamento dopo = aggiorna(db, m_log.path());
        QVERIFY2(dopo.successo, qPrintable(dopo.passi.value(0).errore));
        // Only the one pending step runs, since the level is already at kUltimo.
        QCOMPARE(dopo.passi.size(), 1);
        QCOMPARE(
            righe(db.db(), QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB")),
            QStringList{QStringLiteral("3|3|4|%1").arg(PassiAggiornamento::kUltimo)});
        // A clean run removes the error log written by the earlier failures.
        QVERIFY(!log.exists());
        QVERIFY(PassiFalliti(db.db()).isEmpty());
    }

    // Each row gives a starting level, the pending steps and the expected progress share per step.
    // The shares match 100 split over the steps to run: two pending give 50, one gives 100. With
    // nothing to run the share is 100, not a division by zero. The level-80 row has a level above
    // the expected one, so only its single pending step counts.
    void quotaDellaBarra_data() {
        QTest::addColumn<int>("livello");
        QTest::addColumn<QList<int>>("pendenti");
        QTest::addColumn<int>("quota");
        QTest::newRow("database nuovo") << 0 << QList<int>{} << 1;
        QTest::newRow("due falliti") << PassiAggiornamento::kUltimo << QList<int>{12, 40} << 50;
        QTest::newRow("livello oltre l'atteso") << 80 << QList<int>{3} << 100;
        QTest::newRow("niente da fare") << PassiAggiornamento::kUltimo << QList<int>{} << 100;
    }
    void quotaDellaBarra() {
        QFETCH(int, livello);
        QFETCH(QList<int>, pendenti);
        QFETCH(int, quota);
        // A default QSqlDatabase is enough because the share is computed in the constructor's
        // terms alone. The default atteso is used.
        QCOMPARE(EsecutoreAggiornamento(QSqlDatabase(), livello, pendenti).quotaPerPasso(), quota);
    }

    void situazioniDelRegistroPassi() {
        // The default layout is a database already at the current level.
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        // A fresh current database reports nothing to do.
        QVERIFY(aggiorna(db, m_log.path()).nessunoDaEseguire);

        // Two failed steps at the last level: only those two run, at 50 each.
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'E' WHERE IDSQL IN (35, 38)")));
        StatoSchema stato = LeggiStatoSchema(db.db());
        QCOMPARE(stato.pendenti, QList<int>({35, 38}));
        EsecutoreAggiornamento esecutore(db.db(), stato.livello, stato.pendenti);
        esecutore.impostaCartellaLog(m_log.path());
        QList<int> avanzamenti;
        // suAvanzamento receives the progress after each step, here 50 then 100, plus one more 100
        // when the run ends.
        esecutore.suAvanzamento = [&avanzamenti](int valore) { avanzamenti << valore; };
        const EsitoAggiornamento esito = esecutore.esegui();
        QVERIFY(esito.successo);
        QCOMPARE(avanzamenti, QList<int>({50, 100, 100}));
        QCOMPARE(esito.passi.size(), 2);

        // A row left "N" above the level by an interrupted run runs once, not twice.
        QVERIFY(db.esegui(QStringLiteral("DELETE FROM TB_SYSOPZ WHERE IDOPZ = 20071109")));
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'N' WHERE IDSQL = 66")));
        QVERIFY(db.esegui(QStringLiteral("DELETE FROM TB_SYSSQL WHERE IDSQL = 67")));
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSDB SET DB_UPDATE = 65")));
        // Step 66 is both pending and above the level, yet it runs once. Together with 67 that
        // makes two steps, and the option exists exactly once afterwards.
        const EsitoAggiornamento ripresa = aggiorna(db, m_log.path());
        QVERIFY(ripresa.successo);
        QCOMPARE(ripresa.passi.size(), 2);
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSOPZ WHERE IDOPZ = 20071109")).toInt(),
                 1);
        QCOMPARE(db.valore(QStringLiteral("SELECT DB_UPDATE FROM TB_SYSDB")).toInt(),
                 PassiAggiornamento::kUltimo);

        // A pending row the program knows nothing of is marked failed and skipped.
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_SYSSQL (IDSQL, BESEGUITO) VALUES (99, 'N')")));
        const EsitoAggiornamento sconosciuto = aggiorna(db, m_log.path());
        QCOMPARE(sconosciuto.falliti(), QList<int>{99});
        QCOMPARE(PassiFalliti(db.db()), QList<int>{99});
        // A null state is not pending.
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = NULL WHERE IDSQL = 99")));
        QVERIFY(LeggiStatoSchema(db.db()).pendenti.isEmpty());
    }

    // Two workstations start the new version together: the second waits for
    // the first, then finds nothing left to do. Nothing runs twice.
    void dueAggiornamentiInsieme() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        popolaVersione20(db, false);
        RisponditoreProva risposte;

        // secondoInAttesa lets the main thread block until the second run has really started
        // waiting. attese counts how often the second runner reported a wait.
        QSemaphore secondoInAttesa;
        std::atomic<int> attese{0};
        EsitoAggiornamento esitoSecondo;
        QString erroreSecondo;
        const ParametriConnessione parametri = db.parametri();
        const QString cartellaLog = m_log.path();
        // The thread opens its own connection through TDataMod, as a second workstation would.
        // Every captured local outlives it because the main thread joins it before returning.
        std::unique_ptr<QThread> secondo(QThread::create([&] {
            TDataMod dataMod(QStringLiteral("seconda-postazione"));
            // On a failed connection the semaphore is still released; otherwise the first run
            // would block forever in acquire.
            if (!dataMod.Connetti(parametri, false)) {
                erroreSecondo = dataMod.errore();
                secondoInAttesa.release();
                return;
            }
            const StatoSchema stato = LeggiStatoSchema(dataMod.DB());
            EsecutoreAggiornamento esecutore(dataMod.DB(), stato.livello, stato.pendenti);
            esecutore.impostaCartellaLog(cartellaLog);
            // fetch_add returns the old value, so only the first wait releases the semaphore.
            // Releasing on each wait would leave extra permits.
            esecutore.suAttesa = [&](const QString&) {
                if (attese.fetch_add(1) == 0)
                    secondoInAttesa.release();
            };
            esitoSecondo = esecutore.esegui();
        }));

        const StatoSchema stato = LeggiStatoSchema(db.db());
        EsecutoreAggiornamento primo(db.db(), stato.livello, stato.pendenti);
        primo.impostaCartellaLog(m_log.path());
        bool avviato = false;
        // primaDelSegno runs before a step is marked done. Starting the second run there, at step
        // 13, puts it in the middle of the first run.
        primo.primaDelSegno = [&](int numero) {
            // Half-way through a step of the first run, the second one starts.
            if (numero == 13 && !avviato) {
                avviato = true;
                secondo->start();
                // The first run blocks here until the second runner reports a wait, so the overlap
                // is certain rather than left to timing.
                secondoInAttesa.acquire();
            }
        };
        const EsitoAggiornamento esitoPrimo = primo.esegui();
        // The second thread is joined before its result is read.
        QVERIFY(secondo->wait());
        QVERIFY2(erroreSecondo.isEmpty(), qPrintable(erroreSecondo));
        QVERIFY(esitoPrimo.successo);
        QCOMPARE(esitoPrimo.passi.size(), PassiAggiornamento::kUltimo);
        // At least one wait proves the second run was held off, not merely late.
        QVERIFY(attese.load() > 0);
        // The second run found nothing to do, so no step was applied twice.
        QVERIFY(esitoSecondo.nessunoDaEseguire);
        QVERIFY(esitoSecondo.passi.isEmpty());
        verificaCompleto(db);
    }

    // A run killed inside any step, after its statement and before its mark,
    // leaves that step undone; the next run does it. One step further each time.
    void interrottoAOgniPasso() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        popolaVersione20(db, false);
        RisponditoreProva risposte;
        // Each pass reads the state left by the previous one. Pass k reruns step k-1, which was
        // applied but left unmarked, marks it, and is killed at step k. Every step's work
        // therefore runs twice, and the final checks show the repeat changes nothing.
        for (int interrotto = 1; interrotto <= PassiAggiornamento::kUltimo; ++interrotto) {
            const StatoSchema stato = LeggiStatoSchema(db.db());
            EsecutoreAggiornamento esecutore(db.db(), stato.livello, stato.pendenti);
            esecutore.impostaCartellaLog(m_log.path());
            // Throwing from primaDelSegno leaves the step's work done but unmarked, as a killed
            // process would.
            esecutore.primaDelSegno = [interrotto](int numero) {
                if (numero == interrotto)
                    throw Interruzione{};
            };
            bool fermato = false;
            try {
                esecutore.esegui();
            } catch (const Interruzione&) {
                fermato = true;
            }
            QVERIFY(fermato);
            // Killed at step k, exactly k-1 steps are marked done. For example, stopping at step 1
            // leaves none.
            QCOMPARE(
                db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSSQL WHERE BESEGUITO = 'S'")).toInt(),
                interrotto - 1);
            // An interruption is not recorded as a failure; the step is simply still to do.
            QVERIFY2(PassiFalliti(db.db()).isEmpty(), qPrintable(QString::number(interrotto)));
        }
        const EsitoAggiornamento finale = aggiorna(db, m_log.path());
        QVERIFY2(finale.successo, qPrintable(finale.passi.value(0).errore));
        // Only step kUltimo is left, since the loop's last pass stopped there.
        QCOMPARE(finale.passi.size(), 1);
        verificaCompleto(db);
        // The donation numbering, applied twice along the way, gives the same numbers as a single
        // run.
        QCOMPARE(
            righe(db.db(), QStringLiteral("SELECT ITESSERA, SDATA, IDTIPO, INUMDONAZIONE FROM TB_DONAZIONI "
                                          "ORDER BY INUMDONAZIONE")),
            QStringList({"10|2003-05-10|D|1", "20|2004-03-01|D|2", "30|2004-03-01|P|3", "10|2005-01-15|E|4",
                         "10|2005-01-15|E|5"}));
    }

    // Steps an older runner applied but left "N" or "E" are recognised and
    // marked done, however often the upgrade runs; nothing is repeated over them.
    void passoGiaApplicatoSegnato_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("esito");
        // Each pair is a step number and the state it is left in ('E' failed, 'N' not run) on a
        // database where that step has already applied.
        const QList<std::pair<int, const char*>> casi = {
            {5, "E"},  {9, "N"},  {14, "N"}, {48, "E"}, {50, "N"}, {55, "E"}, {57, "N"},
            {58, "E"}, {63, "N"}, {64, "N"}, {65, "E"}, {68, "E"}, {69, "E"}, {70, "E"},
            {71, "E"}, {72, "N"}, {73, "E"}, {74, "E"}, {75, "N"}, {76, "E"}, {77, "E"}};
        // Row names read like "passo 5 E".
        for (const auto& [numero, esito] : casi)
            QTest::addRow("passo %d %s", numero, esito) << numero << QString::fromLatin1(esito);
    }
    void passoGiaApplicatoSegnato() {
        QFETCH(int, numero);
        QFETCH(QString, esito);
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        // A donor, a milestone and an award delivered on a set date. These are the data a wrongly
        // repeated step would overwrite or duplicate.
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (7, 'Neri')")));
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) "
                                         "VALUES ('Diploma', 8)")));
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE (ITESSERA, IDTRAGUARDO, BCONSEGNATA, "
                                         "DCONSEGNA, SBENEMERENZA) SELECT 7, ID_TRAGUARDO, 'S', "
                                         "'2020-05-01', 'Diploma' FROM TB_TRAGUARDI")));
        QVERIFY(db.esegui(
            QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = '%1' WHERE IDSQL = %2").arg(esito).arg(numero)));
        // Three runs in a row show the step, once recognised as applied, stays done and is never
        // retried.
        for (int volta = 0; volta < 3; ++volta) {
            const EsitoAggiornamento esitoRun = aggiorna(db, m_log.path());
            QVERIFY2(esitoRun.successo, qPrintable(esitoRun.passi.value(0).errore));
            QVERIFY(LeggiStatoSchema(db.db()).pendenti.isEmpty());
        }
        // The options table still has its two rows, neither duplicated nor removed.
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSOPZ")).toInt(), 2);
        // The view, the keys and the delivery recorded since are all still there.
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM VW_STAMPATUTTI")).toInt(), 1);
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE "
                                          "RDB$CONSTRAINT_NAME IN ('PK_TB_TRAGUARDI', 'PK_TB_INTERVALLI')"))
                     .toInt(),
                 2);
        // The award keeps 'S', so no step reset or rebuilt the award rows.
        QCOMPARE(righe(db.db(), QStringLiteral("SELECT ITESSERA, BCONSEGNATA FROM TB_BENEMERENZE")),
                 QStringList{QStringLiteral("7|S")});
    }

    // The connection goes in the middle of a run: the run stops at once.
    void connessionePersaFermaLaCorsa() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        // A second connection of its own, so that killing it leaves db's connection working for
        // the checks.
        TDataMod perso(QStringLiteral("connessione-persa"));
        QVERIFY2(perso.Connetti(db.parametri(), false), qPrintable(perso.errore()));
        QSqlQuery numero(perso.DB());
        // CURRENT_CONNECTION gives this attachment's id, used below to remove it through
        // MON$ATTACHMENTS.
        QVERIFY(numero.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) && numero.next());
        const qint64 idAttacco = numero.value(0).toLongLong();
        // The query is finished so it holds nothing open on the connection about to be killed.
        numero.finish();

        // Level 0 with no pending steps makes the runner start from step 1.
        EsecutoreAggiornamento esecutore(perso.DB(), 0, {});
        esecutore.impostaCartellaLog(m_log.path());
        QList<int> visti;
        // suPasso is called after each step. At step 10 the main connection deletes the runner's
        // attachment from MON$ATTACHMENTS, which in Firebird disconnects it.
        esecutore.suPasso = [&](const PassoEseguito& passo) {
            visti << passo.numero;
            if (passo.numero == 10)
                QVERIFY(db.esegui(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1")
                                      .arg(idAttacco)));
        };
        const EsitoAggiornamento esito = esecutore.esegui();
        // The run notices the lost connection and ends instead of marking later steps failed.
        QVERIFY(esito.connessionePersa);
        QVERIFY(!esito.successo);
        QVERIFY(!esito.erroreConnessione.isEmpty());
        // No step after 10 was attempted.
        QCOMPARE(visti.size(), 10);
        QCOMPARE(esito.passi.size(), 10);
        perso.Disconnetti();
        // Steps 1 to 10 are marked done, so step 10 was marked before suPasso ran.
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSSQL WHERE BESEGUITO = 'S'")).toInt(),
                 10);
        // A lost connection leaves no step marked 'E'.
        QVERIFY(PassiFalliti(db.db()).isEmpty());
    }

    // Failures inside the data work mark the step failed and the run goes on.
    void lavoroDeiPassiFallito() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        popolaVersione20(db, false);
        RisponditoreProva risposte;
        // Stops the first run at step 13, so the triggers below are in place before step 14 and
        // later steps run.
        QVERIFY(aggiorna(db, m_log.path(), 13).successo);
        QVERIFY(db.esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'rifiutato'")));
        // T_PROVA1 rejects any update that sets a donation number, and T_PROVA2 rejects every
        // update of TB_TRAGUARDI. The steps that write these tables then fail.
        QVERIFY(db.esegui(
            QStringLiteral("CREATE TRIGGER T_PROVA1 FOR TB_DONAZIONI BEFORE UPDATE AS "
                           "BEGIN IF (NEW.INUMDONAZIONE IS NOT NULL) THEN EXCEPTION E_PROVA; END")));
        QVERIFY(db.esegui(QStringLiteral("CREATE TRIGGER T_PROVA2 FOR TB_TRAGUARDI BEFORE UPDATE AS "
                                         "BEGIN EXCEPTION E_PROVA; END")));
        const EsitoAggiornamento esito = aggiorna(db, m_log.path());
        // Only those three steps fail; the run continues through the rest.
        QCOMPARE(esito.falliti(), QList<int>({14, 50, 53}));
        // A single message is shown, for the donation numbering.
        QCOMPARE(risposte.testi(), QStringList{QStringLiteral("Impossibile ordinare Donazioni")});
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Contattare Assistenza!"));
        // Nothing half-numbered, and the later steps did run.
        QCOMPARE(
            db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE INUMDONAZIONE IS NOT NULL"))
                .toInt(),
            0);
        // The level still reaches kUltimo despite the failures.
        QCOMPARE(db.valore(QStringLiteral("SELECT DB_UPDATE FROM TB_SYSDB")).toInt(),
                 PassiAggiornamento::kUltimo);
        QVERIFY(db.esegui(QStringLiteral("DROP TRIGGER T_PROVA1")));
        QVERIFY(db.esegui(QStringLiteral("DROP TRIGGER T_PROVA2")));
        // With the triggers gone, the retried steps succeed.
        const EsitoAggiornamento ripreso = aggiorna(db, m_log.path());
        QCOMPARE(ripreso.falliti(), QList<int>());
        // Every donation now has a number and no milestone was left with id 0.
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE INUMDONAZIONE IS NULL"))
                     .toInt(),
                 0);
        QCOMPARE(
            db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_TRAGUARDI WHERE ID_TRAGUARDO = 0")).toInt(), 0);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication and runs every private slot in order of
// declaration.
QTEST_GUILESS_MAIN(TstAggiornamento)
#include "tst_aggiornamento.moc"

// The upgrade of an old database holding data, and the runner's bookkeeping:
// pending and failed steps, levels, progress share, version maxima, the log.
#include "DatabaseDiProva.h"
#include "EsecutoreAggiornamento.h"
#include "RisponditoreProva.h"
#include "StatoSchema.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList righe(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    QStringList risultato;
    if (q.exec(sql)) {
        while (q.next()) {
            QStringList campi;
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
    for (const QString& istruzione : istruzioni)
        QVERIFY(db.esegui(istruzione));
    if (descrizioniCondivise)
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) "
                                         "VALUES ('Diploma', 16)")));
}

EsitoAggiornamento aggiorna(DatabaseDiProva& db, const QString& cartellaLog, int atteso = 67) {
    const StatoSchema stato = LeggiStatoSchema(db.db());
    EsecutoreAggiornamento esecutore(db.db(), stato.livello, stato.pendenti, atteso);
    esecutore.impostaCartellaLog(cartellaLog);
    return esecutore.esegui();
}

} // namespace

class TstAggiornamento : public QObject {
    Q_OBJECT
    QTemporaryDir m_log;

private slots:
    void versione20ConDatiDiventaAttuale() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        popolaVersione20(db, false);
        RisponditoreProva risposte;

        const EsitoAggiornamento esito = aggiorna(db, m_log.path());
        QVERIFY2(esito.successo, qPrintable(esito.passi.isEmpty() ? QString() : esito.passi.last().errore));
        QCOMPARE(esito.passi.size(), 67);
        QVERIFY(risposte.richieste().isEmpty());
        QCOMPARE(
            righe(db.db(), QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB")),
            QStringList{QStringLiteral("3|3|4|67")});

        // Donations numbered by date, then card; the generator continues after them.
        QCOMPARE(
            righe(db.db(), QStringLiteral("SELECT ITESSERA, SDATA, IDTIPO, INUMDONAZIONE FROM TB_DONAZIONI "
                                          "ORDER BY INUMDONAZIONE")),
            QStringList({"10|2003-05-10|D|1", "20|2004-03-01|D|2", "30|2004-03-01|P|3", "10|2005-01-15|E|4",
                         "10|2005-01-15|E|5"}));
        QCOMPARE(db.valore(QStringLiteral("SELECT GEN_ID(GEN_TB_DONAZIONI_ID, 0) FROM RDB$DATABASE")).toInt(),
                 5);
        // Donors numbered by card.
        QCOMPARE(righe(db.db(), QStringLiteral("SELECT ITESSERA, INUMDONATORE, BERRESPORT, BBENEMERENZE "
                                               "FROM TB_DONATORI ORDER BY ITESSERA")),
                 QStringList({"10|1|N|S", "20|2|N|S", "30|3|N|S"}));
        QCOMPARE(db.valore(QStringLiteral("SELECT GEN_ID(GEN_TB_DONATORI_ID1, 0) FROM RDB$DATABASE")).toInt(),
                 3);
        // Milestones got their ids (the apostrophe did not stop the match) and every
        // donor an award row for each, not delivered.
        QCOMPARE(righe(db.db(),
                       QStringLiteral("SELECT SDESCTRAGUARDO, ID_TRAGUARDO FROM TB_TRAGUARDI ORDER BY 2")),
                 QStringList({"Medaglia d'oro|1", "Diploma|2"}));
        QCOMPARE(db.valore(QStringLiteral("SELECT GEN_ID(GEN_TB_TRAGUARDI_ID, 0) FROM RDB$DATABASE")).toInt(),
                 2);
        QCOMPARE(righe(db.db(),
                       QStringLiteral("SELECT ITESSERA, IDTRAGUARDO, BCONSEGNATA, DCONSEGNA, SBENEMERENZA "
                                      "FROM TB_BENEMERENZE ORDER BY 1, 2")),
                 QStringList({"10|1|N||Medaglia d'oro", "10|2|N||Diploma", "20|1|N||Medaglia d'oro",
                              "20|2|N||Diploma", "30|1|N||Medaglia d'oro", "30|2|N||Diploma"}));
        // The section's row under its new column names, now wide enough.
        QCOMPARE(righe(db.db(), QStringLiteral("SELECT SPRESIDENTE, SCELLULARE FROM TB_AZIENDA")),
                 QStringList{QStringLiteral("Rossi|3331234567")});
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_AZIENDA SET SPRESIDENTE = '%1', SEMAIL = '%2'")
                              .arg(QString(100, QLatin1Char('p')), QString(100, QLatin1Char('e')))));
        // Intervals: the old rows became general rows under the new key.
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_INTERVALLI WHERE ITESSERA = 0")).toInt(),
                 4);
        QVERIFY(
            db.esegui(QStringLiteral("INSERT INTO TB_INTERVALLI (IDTIPODONAZOLD, IDTIPODONAZNEW, IGIORNI, "
                                     "NDIFFDONNE, ITESSERA) VALUES ('D', 'D', 120, 0, 10)")));
        // New rows take their numbers from the generators set by the upgrade.
        QVERIFY(
            db.esegui(QStringLiteral("INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (40, 'Neri')")));
        QCOMPARE(
            db.valore(QStringLiteral("SELECT INUMDONATORE FROM TB_DONATORI WHERE ITESSERA = 40")).toInt(), 4);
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

        const EsitoAggiornamento prima = aggiorna(db, m_log.path());
        QVERIFY(!prima.successo);
        QCOMPARE(prima.falliti(), QList<int>{53});
        QCOMPARE(righe(db.db(),
                       QStringLiteral("SELECT SDESCTRAGUARDO, ID_TRAGUARDO FROM TB_TRAGUARDI ORDER BY 2, 1")),
                 QStringList({"Medaglia d'oro|1", "Diploma|3", "Diploma|3"}));
        // The level still rises past the failed step; the version waits for a clean run.
        QCOMPARE(
            righe(db.db(), QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB")),
            QStringList{QStringLiteral("3|3|0|67")});
        QCOMPARE(PassiFalliti(db.db()), QList<int>{53});
        QCOMPARE(AvvisoPassiFalliti(PassiFalliti(db.db())),
                 QStringLiteral(
                     "ATTENZIONE! problemi sull'aggiornamento del Database potrebbero causare la perdita "
                     "di dati\rAgg. n° 53;"));
        const QDate oggi = QDate::currentDate();
        QFile log(QDir(m_log.path())
                      .filePath(QStringLiteral("%1%2%3_AggiornaDBErrors")
                                    .arg(oggi.year())
                                    .arg(oggi.month())
                                    .arg(oggi.day())));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Agg. n° 53")));
        log.close();

        // Still failing at the next start: only that step runs.
        const StatoSchema stato = LeggiStatoSchema(db.db());
        QCOMPARE(stato.pendenti, QList<int>{53});
        QVERIFY(stato.richiedeAggiornamento(67));
        QCOMPARE(aggiorna(db, m_log.path()).falliti(), QList<int>{53});

        // Once the data is put right the retry succeeds, the version follows and the log goes.
        QVERIFY(
            db.esegui(QStringLiteral("UPDATE TB_TRAGUARDI SET ID_TRAGUARDO = 4 WHERE INUMDONAZIONI = 16")));
        const EsitoAggiornamento dopo = aggiorna(db, m_log.path());
        QVERIFY2(dopo.successo, qPrintable(dopo.passi.value(0).errore));
        QCOMPARE(dopo.passi.size(), 1);
        QCOMPARE(
            righe(db.db(), QStringLiteral("SELECT DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE FROM TB_SYSDB")),
            QStringList{QStringLiteral("3|3|4|67")});
        QVERIFY(!log.exists());
        QVERIFY(PassiFalliti(db.db()).isEmpty());
    }

    void quotaDellaBarra_data() {
        QTest::addColumn<int>("livello");
        QTest::addColumn<QList<int>>("pendenti");
        QTest::addColumn<int>("quota");
        QTest::newRow("database nuovo") << 0 << QList<int>{} << 1;
        QTest::newRow("due falliti") << 67 << QList<int>{12, 40} << 50;
        QTest::newRow("livello oltre l'atteso") << 80 << QList<int>{3} << 100;
        QTest::newRow("niente da fare") << 67 << QList<int>{} << 100;
    }
    void quotaDellaBarra() {
        QFETCH(int, livello);
        QFETCH(QList<int>, pendenti);
        QFETCH(int, quota);
        QCOMPARE(EsecutoreAggiornamento(QSqlDatabase(), livello, pendenti).quotaPerPasso(), quota);
    }

    void situazioniDelRegistroPassi() {
        DatabaseDiProva db;
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        QVERIFY(aggiorna(db, m_log.path()).nessunoDaEseguire);

        // Two failed steps at level 67: only those two run, at 50 each.
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = 'E' WHERE IDSQL IN (35, 38)")));
        StatoSchema stato = LeggiStatoSchema(db.db());
        QCOMPARE(stato.pendenti, QList<int>({35, 38}));
        EsecutoreAggiornamento esecutore(db.db(), stato.livello, stato.pendenti);
        esecutore.impostaCartellaLog(m_log.path());
        QList<int> avanzamenti;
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
        const EsitoAggiornamento ripresa = aggiorna(db, m_log.path());
        QVERIFY(ripresa.successo);
        QCOMPARE(ripresa.passi.size(), 2);
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_SYSOPZ WHERE IDOPZ = 20071109")).toInt(),
                 1);
        QCOMPARE(db.valore(QStringLiteral("SELECT DB_UPDATE FROM TB_SYSDB")).toInt(), 67);

        // A pending row the program knows nothing of is marked failed and skipped.
        QVERIFY(db.esegui(QStringLiteral("INSERT INTO TB_SYSSQL (IDSQL, BESEGUITO) VALUES (99, 'N')")));
        const EsitoAggiornamento sconosciuto = aggiorna(db, m_log.path());
        QCOMPARE(sconosciuto.falliti(), QList<int>{99});
        QCOMPARE(PassiFalliti(db.db()), QList<int>{99});
        // A null state is not pending.
        QVERIFY(db.esegui(QStringLiteral("UPDATE TB_SYSSQL SET BESEGUITO = NULL WHERE IDSQL = 99")));
        QVERIFY(LeggiStatoSchema(db.db()).pendenti.isEmpty());
    }

    // Failures inside the data work mark the step failed and the run goes on.
    void lavoroDeiPassiFallito() {
        DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
        QVERIFY2(db.valido(), qPrintable(db.errore()));
        popolaVersione20(db, false);
        RisponditoreProva risposte;
        QVERIFY(aggiorna(db, m_log.path(), 13).successo);
        QVERIFY(db.esegui(QStringLiteral("CREATE EXCEPTION E_PROVA 'rifiutato'")));
        QVERIFY(db.esegui(
            QStringLiteral("CREATE TRIGGER T_PROVA1 FOR TB_DONAZIONI BEFORE UPDATE AS "
                           "BEGIN IF (NEW.INUMDONAZIONE IS NOT NULL) THEN EXCEPTION E_PROVA; END")));
        QVERIFY(db.esegui(QStringLiteral("CREATE TRIGGER T_PROVA2 FOR TB_TRAGUARDI BEFORE UPDATE AS "
                                         "BEGIN EXCEPTION E_PROVA; END")));
        const EsitoAggiornamento esito = aggiorna(db, m_log.path());
        QCOMPARE(esito.falliti(), QList<int>({14, 50, 53}));
        QCOMPARE(risposte.testi(), QStringList{QStringLiteral("Impossibile ordinare Donazioni")});
        QCOMPARE(risposte.richieste().first().titolo, QStringLiteral("Contattare Assistenza!"));
        // Nothing half-numbered, and the later steps did run.
        QCOMPARE(
            db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE INUMDONAZIONE IS NOT NULL"))
                .toInt(),
            0);
        QCOMPARE(db.valore(QStringLiteral("SELECT DB_UPDATE FROM TB_SYSDB")).toInt(), 67);
        QVERIFY(db.esegui(QStringLiteral("DROP TRIGGER T_PROVA1")));
        QVERIFY(db.esegui(QStringLiteral("DROP TRIGGER T_PROVA2")));
        const EsitoAggiornamento ripreso = aggiorna(db, m_log.path());
        QCOMPARE(ripreso.falliti(), QList<int>());
        QCOMPARE(db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_DONAZIONI WHERE INUMDONAZIONE IS NULL"))
                     .toInt(),
                 0);
        QCOMPARE(
            db.valore(QStringLiteral("SELECT COUNT(*) FROM TB_TRAGUARDI WHERE ID_TRAGUARDO = 0")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TstAggiornamento)
#include "tst_aggiornamento.moc"

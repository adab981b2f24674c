// Backup, restore and compaction through the engine's services, embedded and
// on the server: the round trip keeps the data, a restore never replaces a
// database someone else is using, and a bad backup leaves the old one working.
#include "DatabaseDiProva.h"
#include "ManutenzioneDatabase.h"
#include "ProcessoLuma.h"

#include <QFileInfo>
#include <QUuid>
#include <QtTest>

class TstManutenzione : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    QString m_cartella;

    QVariant valore(const QString& sql) { return m_db->valore(sql); }
    ManutenzioneDatabase manutenzione(QStringList* righe = nullptr) {
        ManutenzioneDatabase m(m_db->parametri(), m_cartella);
        m.suRiga = [righe](const QString& riga) {
            if (righe)
                *righe << riga;
        };
        m.scollega = [this] { m_db->dataMod().Disconnetti(); };
        m.ricollega = [this] { return m_db->dataMod().Connetti(m_db->parametri()); };
        return m;
    }

private slots:
    void initTestCase() {
        m_db = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
        m_cartella = QFileInfo(m_db->parametri().percorsoDB).absolutePath();
        QVERIFY(m_db->esegui(
            "INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME) VALUES (1, 'D''Angelo', 'Niccolò')"));
        QVERIFY(
            m_db->esegui("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (1, '2024-03-01', 'D')"));
    }
    void cleanupTestCase() { m_db.reset(); }

    void nomi() {
        QCOMPARE(ManutenzioneDatabase::NomeBackup(QDateTime(QDate(2024, 10, 1), QTime(9, 3, 7))),
                 "1102024937.gbk");
        QCOMPARE(ManutenzioneDatabase::NomeRipristinato("C:\\Prog\\Dati\\DBLUMA.GDB"),
                 "C:\\Prog\\Dati\\DBLUMA_1.gdb");
        QCOMPARE(ManutenzioneDatabase::NomeRipristinato("/dati/luma.fdb"), "/dati/luma_1.gdb");
    }

    // Mended: an existing backup of the same name was deleted first.
    void backupMaiSovrascritti() {
        ManutenzioneDatabase m = manutenzione();
        m.orologio = [] { return QDateTime(QDate(2024, 10, 1), QTime(9, 3, 7)); };
        QString primo;
        QString secondo;
        QString errore;
        QVERIFY2(m.Backup(&primo, &errore), qPrintable(errore));
        QVERIFY2(m.Backup(&secondo, &errore), qPrintable(errore));
        QCOMPARE(QFileInfo(primo).fileName(), "1102024937.gbk");
        QCOMPARE(QFileInfo(secondo).fileName(), "1102024937_2.gbk");
        QVERIFY(QFileInfo::exists(primo));
    }

    void backupERipristino() {
        QStringList righe;
        QString file;
        QString errore;
        QVERIFY2(manutenzione(&righe).Backup(&file, &errore), qPrintable(errore));
        QCOMPARE(righe.last(), "Backup completato");
        QVERIFY(righe.size() > 10);
        QVERIFY(m_db->esegui("DELETE FROM TB_DONAZIONI"));
        QVERIFY(m_db->esegui("UPDATE TB_DONATORI SET SNOME = 'Cambiato'"));
        righe.clear();
        QVERIFY2(manutenzione(&righe).Ripristina(file, &errore), qPrintable(errore));
        QCOMPARE(righe.first(), "Restore in corso");
        QVERIFY(righe.contains("Sotituzione vecchio db con il nuovo"));
        QCOMPARE(righe.last(), "Restore completato");
        QCOMPARE(valore("SELECT SNOME FROM TB_DONATORI WHERE ITESSERA = 1").toString(), "Niccolò");
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_DONAZIONI").toInt(), 1);
        QVERIFY(!QFileInfo::exists(ManutenzioneDatabase::NomeRipristinato(m_db->parametri().percorsoDB)));
    }

    void compattazione() {
        QStringList righe;
        QString errore;
        QVERIFY2(manutenzione(&righe).Compatta(&errore), qPrintable(errore));
        QCOMPARE(righe.last(), "Compattazione database completata");
        QCOMPARE(valore("SELECT SCOGNOME FROM TB_DONATORI WHERE ITESSERA = 1").toString(), "D'Angelo");
        QVERIFY(!QFileInfo::exists(m_cartella + "/fileComp.gbk"));
    }

    // Another connection is attached: nothing is replaced, the database
    // stays as it is and in use.
    void ripristinoRifiutatoSeInUso() {
        QString file;
        QString errore;
        QVERIFY(manutenzione().Backup(&file, &errore));
        QVERIFY(m_db->esegui("UPDATE TB_DONATORI SET SNOME = 'Dopo il backup'"));
        TDataMod altro(QStringLiteral("altra-postazione"));
        QVERIFY(altro.Connetti(m_db->parametri()));
        QStringList righe;
        QVERIFY(!manutenzione(&righe).Ripristina(file, &errore));
        QCOMPARE(errore, ManutenzioneDatabase::kInUso);
        QVERIFY(righe.contains(ManutenzioneDatabase::kInUso));
        altro.Disconnetti();
        QCOMPARE(valore("SELECT SNOME FROM TB_DONATORI WHERE ITESSERA = 1").toString(), "Dopo il backup");
    }

    void backupDanneggiato() {
        const QString file =
            m_cartella + "/rotto-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".gbk";
        QFile rotto(file);
        QVERIFY(rotto.open(QIODevice::WriteOnly));
        rotto.write(QByteArray(4096, 'x'));
        rotto.close();
        QString errore;
        QVERIFY(!manutenzione().Ripristina(file, &errore));
        QVERIFY(!errore.isEmpty());
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_DONATORI").toInt(), 1);
    }

    void rigaDiComando() {
        EsitoLuma esito = EseguiLumaSu(*m_db, {"db", "backup", "--cartella", m_cartella});
        QVERIFY2(esito.codice == 0, qPrintable(QString::number(esito.codice) + esito.out + esito.err));
        const QString file = esito.out.section("File: ", 1).trimmed();
        QVERIFY2(QFileInfo::exists(file), qPrintable(esito.out));
        esito = EseguiLumaSu(*m_db, {"db", "restore", "--da", file});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        QVERIFY(esito.out.contains("Restore completato"));
        esito = EseguiLumaSu(*m_db, {"db", "compatta", "--cartella", m_cartella});
        QVERIFY2(esito.codice == 0, qPrintable(esito.err));
        esito = EseguiLumaSu(*m_db, {"db", "restore"});
        QCOMPARE(esito.codice, 2);
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_DONATORI").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TstManutenzione)
#include "tst_manutenzione.moc"

// Backup, restore and compaction through the engine's services, embedded and
// on the server: the round trip keeps the data, a restore never replaces a
// database someone else is using, and a bad backup leaves the old one working.
#include "DatabaseDiProva.h"
#include "ManutenzioneDatabase.h"
#include "ProcessoLuma.h"
#include "VerificaRipristino.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

// Returns the SHA-256 of the file's whole content, or an empty array when the file cannot be
// opened. That is why the truncation test checks that the first digest is not empty before
// comparing the two.
QByteArray impronta(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// The server reads the backups as its own user.
void leggibileDalServer(const QString& percorso) {
    // Adds read permission for group and others, keeping the bits the file already has.
    QFile::setPermissions(percorso, QFile::permissions(percorso) | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace

// Tests ManutenzioneDatabase and the luma command line. m_db is a small database holding one donor
// and one donation, and several tests count on that single donor. m_cartella is the folder of its
// database file and receives the backups.
class TstManutenzione : public QObject {
    Q_OBJECT
    std::unique_ptr<DatabaseDiProva> m_db;
    QString m_cartella;
    // A database of some size and its whole backup, for the cut-short ones.
    std::unique_ptr<DatabaseDiProva> m_grande;
    QString m_backupGrande;

    // Built on the first call only and shared by the truncation and checked-restore tests. It
    // loads 3000 donors with two donations each (6000 donations), then writes a whole backup into
    // the database's own folder. The backup path stays in m_backupGrande.
    void preparaGrande() {
        if (m_grande)
            return;
        m_grande = std::make_unique<DatabaseDiProva>();
        QVERIFY2(m_grande->valido(), qPrintable(m_grande->errore()));
        QVERIFY(m_grande->esegui(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3000) DO BEGIN "
            "INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME, SINDIRIZZO) VALUES (:I, 'Cognome ' || :I, "
            "'Nome', 'Via della Donazione numero ' || :I); "
            "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (:I, DATE '2024-03-01', 'D'); "
            "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (:I, DATE '2024-09-01', 'D'); "
            "I = I + 1; END END"));
        // No disconnect or reconnect hooks are set here, because only Backup is called.
        ManutenzioneDatabase m(m_grande->parametri(),
                               QFileInfo(m_grande->parametri().percorsoDB).absolutePath());
        QString errore;
        QVERIFY2(m.Backup(&m_backupGrande, &errore), qPrintable(errore));
    }

    QVariant valore(const QString& sql) { return m_db->valore(sql); }
    // Returns a ManutenzioneDatabase bound to m_db. suRiga appends each log line to righe when a
    // list is given. scollega and ricollega close and reopen the test's own connection around the
    // replacement of the database. The lambdas capture this and the righe pointer, so the list
    // must outlive every call on the returned object.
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
    // The doubled quote in the SQL stores D'Angelo, which the compaction test reads back later.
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

    // The expected backup name reads as 1, 10, 2024, 9, 3, 7 run together with no padding. The
    // restored name keeps the folder and the base name but always ends in "_1.gdb", whatever the
    // original extension or its case.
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
        // A fixed clock makes both backups want the same name. The second gets "_2" and the first
        // file is still there.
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

    // Data changed after the backup is undone by the restore: the first name is back and one
    // donation again. The intermediate "_1.gdb" file is gone afterwards.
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
        // The data survive the compaction, and its temporary fileComp.gbk in the backup folder is
        // removed.
        QVERIFY2(manutenzione(&righe).Compatta(&errore), qPrintable(errore));
        QCOMPARE(righe.last(), "Compattazione database completata");
        QCOMPARE(valore("SELECT SCOGNOME FROM TB_DONATORI WHERE ITESSERA = 1").toString(), "D'Angelo");
        QVERIFY(!QFileInfo::exists(m_cartella + "/fileComp.gbk"));
    }

    // Another connection is attached: nothing is replaced, the database
    // stays as it is and in use.
    void ripristinoRifiutatoSeInUso() {
        // A second TDataMod attached to the same database makes the restore fail with kInUso, both
        // as the error and as a log line. The update made after the backup is still visible, so
        // nothing was replaced. The second connection is closed before the check.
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
        // A UUID in the name keeps repeated runs from sharing a file. The 4096 bytes are not a
        // backup, the restore fails with a message, and the single donor remains.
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

    // Mended: a backup cut short was restored in its place, and said so.
    void ripristinoDaBackupTroncato_data() {
        // Four cut points, from almost nothing to all but the last hundredth of the file.
        QTest::addColumn<int>("percento");
        QTest::newRow("10%") << 10;
        QTest::newRow("50%") << 50;
        QTest::newRow("90%") << 90;
        QTest::newRow("99%") << 99;
    }
    // Writes the first size×percento/100 bytes of the big backup: at 50 a 1000-byte file keeps
    // 500. chopped(4) drops ".gbk", so "x.gbk" becomes "x-50.gbk". The connection is closed so the
    // database file is quiet while it is hashed, restored through luma and hashed again. Equal
    // digests show the file was never touched.
    void ripristinoDaBackupTroncato() {
        QFETCH(int, percento);
        // The server's restore asks its own standard input for the next
        // volume; a server started without one reads a client's socket there
        // and breaks that client's connection (another test's, on a shared
        // server).
        if (DatabaseDiProva::suServer())
            QSKIP("a cut-short backup is restored on the embedded engine only");
        preparaGrande();
        QVERIFY(m_grande && !m_backupGrande.isEmpty());
        QFile intero(m_backupGrande);
        QVERIFY(intero.open(QIODevice::ReadOnly));
        const QByteArray dati = intero.readAll();
        const QString troncato = m_backupGrande.chopped(4) + QStringLiteral("-%1.gbk").arg(percento);
        QFile taglio(troncato);
        QVERIFY(taglio.open(QIODevice::WriteOnly));
        taglio.write(dati.left(dati.size() * percento / 100));
        taglio.close();
        leggibileDalServer(troncato);

        const ParametriConnessione& parametri = m_grande->parametri();
        m_grande->dataMod().Disconnetti();
        const QByteArray prima = impronta(parametri.percorsoDB);
        const EsitoLuma esito = EseguiLuma({"db", "restore", "--da", troncato, "--database",
                                            parametri.percorsoDB, "--server=" + parametri.nomeServer});
        const QByteArray dopo = impronta(parametri.percorsoDB);
        // Reconnects before any check, so that a failing check cannot leave m_grande disconnected
        // for ripristinoControllato.
        QVERIFY(m_grande->dataMod().Connetti(parametri));
        QVERIFY2(esito.codice == 1, qPrintable(QString::number(esito.codice) + esito.out + esito.err));
        QVERIFY(!esito.err.isEmpty());
        QVERIFY2(!esito.out.contains("Restore completato"), qPrintable(esito.out));
        QVERIFY(!esito.out.contains("Sotituzione vecchio db con il nuovo"));
        QVERIFY(!prima.isEmpty());
        QCOMPARE(dopo, prima);
        QCOMPARE(m_grande->valore("SELECT COUNT(*) FROM TB_DONATORI").toInt(), 3000);
        QVERIFY(!QFileInfo::exists(ManutenzioneDatabase::NomeRipristinato(parametri.percorsoDB)));
    }

    // The whole backup of the same database is restored and checked.
    void ripristinoControllato() {
        // Deletes the donations of donors above 100, leaving 200, then restores the big backup
        // with hooks that close and reopen m_grande. The count must be back to 6000.
        preparaGrande();
        QVERIFY(m_grande);
        QVERIFY(m_grande->esegui("DELETE FROM TB_DONAZIONI WHERE ITESSERA > 100"));
        ManutenzioneDatabase m(m_grande->parametri(), QFileInfo(m_backupGrande).absolutePath());
        m.scollega = [this] { m_grande->dataMod().Disconnetti(); };
        m.ricollega = [this] { return m_grande->dataMod().Connetti(m_grande->parametri()); };
        QString errore;
        QVERIFY2(m.Ripristina(m_backupGrande, &errore), qPrintable(errore));
        QCOMPARE(m_grande->valore("SELECT COUNT(*) FROM TB_DONAZIONI").toInt(), 6000);
    }

    // The copy is compared with the counts of the backup, table by table.
    void verificaDellaCopia() {
        // Builds, table by table, the row counts of the user tables (system tables and views
        // excluded), leaving out the empty ones. The check passes on this map. It fails when a
        // count differs (2 against 1), when the map names a table the copy lacks, and when the map
        // leaves out a table that has rows. A table absent from the map therefore counts as 0
        // rows.
        ServiziDatabase::RigheRipristinate righe;
        for (const QString& tabella : m_db->righe(
                 "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
                 "= 0 AND RDB$VIEW_BLR IS NULL")) {
            const qint64 n = valore(QStringLiteral("SELECT COUNT(*) FROM ") + tabella).toLongLong();
            if (n > 0)
                righe.insert(tabella, n);
        }
        QString errore;
        QVERIFY2(VerificaRipristino(m_db->db(), righe, &errore), qPrintable(errore));
        ServiziDatabase::RigheRipristinate diverse = righe;
        diverse.insert("TB_DONATORI", 2);
        QVERIFY(!VerificaRipristino(m_db->db(), diverse, &errore));
        QVERIFY2(errore.contains("TB_DONATORI ha 1 righe, il backup ne contiene 2"), qPrintable(errore));
        diverse = righe;
        diverse.insert("TB_CHE_NON_CE", 5);
        QVERIFY(!VerificaRipristino(m_db->db(), diverse, &errore));
        QVERIFY(errore.contains("TB_CHE_NON_CE"));
        diverse = righe;
        diverse.remove("TB_DONAZIONI");
        QVERIFY(!VerificaRipristino(m_db->db(), diverse, &errore));
        QVERIFY(errore.contains("TB_DONAZIONI ha 1 righe, il backup ne contiene 0"));
    }

    // A compaction whose backup cannot be written (a full disk) stops
    // before anything is replaced.
    void compattazioneSuDiscoPieno() {
        // Mounts an 8 KB tmpfs, which needs root and otherwise skips, so the compaction's backup
        // cannot be written. scollega only records whether the replacement step was reached. The
        // unmount comes before the checks so a failing check cannot leave the disk mounted.
        if (DatabaseDiProva::suServer())
            QSKIP("the server writes backups only where it may");
        QTemporaryDir piccolo;
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=8k", "tmpfs", piccolo.path()}) != 0)
            QSKIP("a small disk needs mount (root)");
        ManutenzioneDatabase m(m_db->parametri(), piccolo.path());
        QStringList righe;
        m.suRiga = [&righe](const QString& riga) { righe << riga; };
        bool sostituito = false;
        m.scollega = [&sostituito] { sostituito = true; };
        QString errore;
        const bool riuscita = m.Compatta(&errore);
        QProcess::execute("umount", {piccolo.path()});
        QVERIFY(!riuscita);
        QVERIFY(!errore.isEmpty());
        QVERIFY(!sostituito);
        QVERIFY(!righe.contains("Compattazione database completata"));
        QCOMPARE(valore("SELECT COUNT(*) FROM TB_DONATORI").toInt(), 1);
    }

    void rigaDiComando() {
        // The backup's path is read from the text after "File: " in its output. A restore with no
        // --da ends with code 2. After the round trip and the compaction, the single donor
        // remains.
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

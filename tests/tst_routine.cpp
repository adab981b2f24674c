// Common routines, settings files, password scrambling and the script splitter.
#include "CodificaPassword.h"
#include "HashPassword.h"
#include "Installazione.h"
#include "LumaIni.h"
#include "Messaggio.h"
#include "Routine.h"
#include "ScriptSql.h"
#include "Sessione.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TstRoutine : public QObject {
    Q_OBJECT
private slots:
    void zeriIniziali_data() {
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("riempito") << qint64(7) << 3 << "007";
        QTest::newRow("gia lungo") << qint64(1234) << 3 << "1234";
        QTest::newRow("esatto") << qint64(123) << 3 << "123";
        QTest::newRow("zero") << qint64(0) << 4 << "0000";
    }
    void zeriIniziali() {
        QFETCH(qint64, numero);
        QFETCH(int, larghezza);
        QFETCH(QString, atteso);
        QCOMPARE(ZeriIniziali(numero, larghezza), atteso);
    }

    // SvuotaCartella deletes the plain files directly inside the folder, hidden ones included, and
    // returns how many it removed. Subfolders and their contents stay. A folder that does not
    // exist gives 0 rather than an error.
    void svuotaCartellaLasciaSottocartelle() {
        QTemporaryDir dir;
        QDir d(dir.path());
        // Three files, one of them hidden by its leading dot, so the expected count of 3 only
        // holds if hidden files are removed too. Each QFile closes when it goes out of scope at
        // the end of its iteration.
        for (const char* nome : {"a.avs", "b.OK", ".nascosto"}) {
            QFile f(d.filePath(QLatin1String(nome)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A subfolder holding its own file shows that the removal does not recurse and does not
        // delete directories.
        QVERIFY(d.mkdir(QStringLiteral("sotto")));
        QFile dentro(d.filePath(QStringLiteral("sotto/resta.txt")));
        QVERIFY(dentro.open(QIODevice::WriteOnly));
        dentro.close();
        QCOMPARE(SvuotaCartella(dir.path()), 3);
        // QDir::Hidden is needed here, or a surviving dot file would not be listed and the check
        // would pass anyway.
        QCOMPARE(d.entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(QFile::exists(d.filePath(QStringLiteral("sotto/resta.txt"))));
        QCOMPARE(SvuotaCartella(d.filePath(QStringLiteral("non-esiste"))), 0);
    }

    // Each character becomes three decimal digits: its code plus the code of the key character at
    // the same position, with the key reused cyclically. Example: 'a' (97) with 'A' (65) gives
    // 162.
    void codificaPassword() {
        const QString chiave = QStringLiteral("ABCDEFGH");
        // One character: its code plus the key's first character, three digits.
        QCOMPARE(CodificaPassword(QStringLiteral("a"), chiave), QString::number('a' + 'A'));
        // A sum below 100 is zero-padded to three digits: 1 + 1 = 2 gives "002".
        QCOMPARE(CodificaPassword(QStringLiteral("\x01"), QStringLiteral("\x01")), QStringLiteral("002"));
        // The ninth character is combined with the key's first character again.
        const QString nove = CodificaPassword(QStringLiteral("aaaaaaaaa"), chiave);
        // Nine characters at three digits each give 27 digits.
        QCOMPARE(nove.size(), 27);
        QCOMPARE(nove.mid(24, 3), nove.mid(0, 3));
        // Output length is always three times the input: 8 give 24, and 33 give 99 with the
        // eight-character key used four times over and once more.
        QCOMPARE(CodificaPassword(QStringLiteral("12345678"), chiave).size(), 24);
        QCOMPARE(CodificaPassword(QString(33, QLatin1Char('x')), chiave).size(), 99);
        // Empty text encodes to empty, and the round trip below shows that empty text also decodes
        // to empty.
        QCOMPARE(CodificaPassword(QString(), chiave), QString());
        // Accented characters and an apostrophe must survive encoding followed by decoding with
        // the same key.
        for (const QString& testo : {QStringLiteral("ftp-pass*9"), QStringLiteral("àèìòù l'uno"), QString()})
            QCOMPARE(DecodificaPassword(CodificaPassword(testo, chiave), chiave), testo);
        // Input shorter than one three-digit group, or made of non-digits, decodes to an empty
        // string instead of partial text.
        QCOMPARE(DecodificaPassword(QStringLiteral("12"), chiave), QString());
        QCOMPARE(DecodificaPassword(QStringLiteral("abc"), chiave), QString());
    }

    // calcola salts each hash, eUnHash recognises its format, and verifica checks a password
    // against a stored hash.
    void hashDellePassword() {
        const QString hash = HashPassword::calcola(QStringLiteral("l'operatore*1"));
        QVERIFY(HashPassword::eUnHash(hash));
        // The stored form must fit in at most 100 characters.
        QVERIFY(hash.size() <= 100);
        QVERIFY(HashPassword::verifica(QStringLiteral("l'operatore*1"), hash));
        QVERIFY(!HashPassword::verifica(QStringLiteral("l'operatore*2"), hash));
        // An empty password must not match a hash computed from a non-empty one.
        QVERIFY(!HashPassword::verifica(QString(), hash));
        // Same password, new salt: a different hash that still verifies.
        QVERIFY(HashPassword::calcola(QStringLiteral("l'operatore*1")) != hash);
        // A stored value that is a plain string of digits, not a computed hash, must not verify.
        QVERIFY(!HashPassword::verifica(QStringLiteral("x"), QStringLiteral("120130140")));
    }

    // The getters reflect what is on disk at the moment they are called, since writes made through
    // a separate QSettings on the same file show up through the same LumaIni object.
    void lumaIni() {
        QTemporaryDir dir;
        // No LUMA.ini at all: the default database under the program folder, no server.
        LumaIni ini(dir.path());
        QCOMPARE(ini.percorsoDB(), QDir(dir.path()).filePath(QStringLiteral("Dati/DBLUMA.GDB")));
        QCOMPARE(ini.nomeServer(), QString());
        QCOMPARE(ini.percorsoBackup(), QString());
        {
            // Each QSettings lives in its own block because it writes its changes to disk when
            // destroyed, so the file is complete before ini reads it again.
            QSettings file(ini.percorsoFile(), QSettings::IniFormat);
            // A path of spaces only counts as unset and falls back to the default, while the
            // server name is trimmed.
            file.setValue(QStringLiteral("Impostazioni/PercorsoDB"), QStringLiteral("   "));
            file.setValue(QStringLiteral("Impostazioni/NomeServer"), QStringLiteral(" server1 "));
        }
        QCOMPARE(ini.percorsoDB(), QDir(dir.path()).filePath(QStringLiteral("Dati/DBLUMA.GDB")));
        QCOMPARE(ini.nomeServer(), QStringLiteral("server1"));
        {
            QSettings file(ini.percorsoFile(), QSettings::IniFormat);
            // A non-blank path is returned exactly as written.
            file.setValue(QStringLiteral("Impostazioni/PercorsoDB"), QStringLiteral("/srv/luma/DBLUMA.GDB"));
        }
        QCOMPARE(ini.percorsoDB(), QStringLiteral("/srv/luma/DBLUMA.GDB"));
        ini.scriviPercorsoBackup(QStringLiteral("/backup"));
        QCOMPARE(ini.percorsoBackup(), QStringLiteral("/backup"));
    }

    // carica reads the per-installation secrets from a file in the given folder. The environment
    // variable takes precedence over the file.
    void installazione() {
        QTemporaryDir dir;
        // The variable is cleared first so a value in the runner's environment cannot hide the
        // file's defaults.
        qunsetenv("LUMA_PASSWORD_DB");
        const Installazione predefinita = Installazione::carica(dir.path());
        // With no file, the database password is empty and the other three secrets have defaults
        // of lengths 8, 6 and 9.
        QCOMPARE(predefinita.passwordDB, QString());
        QCOMPARE(predefinita.chiaveCodifica.size(), 8);
        QCOMPARE(predefinita.codiceServizio.size(), 6);
        QCOMPARE(predefinita.passwordFTP.size(), 9);

        QString errore;
        // The password contains ';', '=' and a double quote, which the ini format would otherwise
        // treat specially, so it must come back unchanged. On failure errore carries the reason.
        QVERIFY2(Installazione::salvaPasswordDB(dir.path(), QStringLiteral("s3gr;e=t\"x"), &errore),
                 qPrintable(errore));
        const QString file = QDir(dir.path()).filePath(Installazione::nomeFile());
        // The saved file must be readable and writable by its owner and by no one else.
        const QFile::Permissions permessi = QFile::permissions(file);
        QVERIFY(permessi.testFlags(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(!(permessi & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)));
        QCOMPARE(Installazione::carica(dir.path()).passwordDB, QStringLiteral("s3gr;e=t\"x"));

        // The environment value wins over the value saved in the file. It is cleared afterwards
        // because the process environment is shared by every later test.
        qputenv("LUMA_PASSWORD_DB", "daAmbiente");
        QCOMPARE(Installazione::carica(dir.path()).passwordDB, QStringLiteral("daAmbiente"));
        qunsetenv("LUMA_PASSWORD_DB");
    }

    // Secrets still at the documented defaults are named until each is set.
    void valoriPredefiniti() {
        // A fresh folder reports all three secrets as still at their defaults, in this order.
        QTemporaryDir dir;
        QCOMPARE(Installazione::carica(dir.path()).chiaviPredefinite(),
                 (QStringList{"CodiceServizio", "ChiaveCodifica", "PasswordFTP"}));
        QString errore;
        // Each salva writes a single key, and a saved key drops out of the list while the others
        // keep their order.
        QVERIFY2(Installazione::salva(dir.path(), QStringLiteral("CodiceServizio"), QStringLiteral("QWERTY"),
                                      &errore),
                 qPrintable(errore));
        QVERIFY(Installazione::salva(dir.path(), QStringLiteral("PasswordFTP"), QStringLiteral("Nuova-123"),
                                     &errore));
        const Installazione letta = Installazione::carica(dir.path());
        QCOMPARE(letta.codiceServizio, QStringLiteral("QWERTY"));
        QCOMPARE(letta.chiaviPredefinite(), QStringList{QStringLiteral("ChiaveCodifica")});
        // The warning names every key still at its default and is empty once none remain.
        QVERIFY(letta.avvisoPredefiniti().contains(QStringLiteral("ChiaveCodifica")));
        // A file written by salva passes the permission check.
        QVERIFY(Installazione::verificaRiservatezza(dir.path()).isEmpty());
        QVERIFY(Installazione::salva(dir.path(), QStringLiteral("ChiaveCodifica"), QStringLiteral("12345678"),
                                     &errore));
        QVERIFY(Installazione::carica(dir.path()).avvisoPredefiniti().isEmpty());
    }

    // The installation's secrets are refused while others can read them.
    void installazioneLeggibileDaAltri_data() {
        // Owner-only modes pass, whether read-write or read-only. Any read or write bit for group
        // or others is refused, 0660 included.
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("rifiutato");
        QTest::newRow("0600") << 0600 << false;
        QTest::newRow("0400") << 0400 << false;
        QTest::newRow("0640") << 0640 << true;
        QTest::newRow("0604") << 0604 << true;
        QTest::newRow("0660") << 0660 << true;
    }
    void installazioneLeggibileDaAltri() {
        QFETCH(int, modo);
        QFETCH(bool, rifiutato);
        QTemporaryDir dir;
        // With no file yet there is nothing to refuse, so the message is empty.
        QVERIFY(Installazione::verificaRiservatezza(dir.path()).isEmpty());
        const QString file = QDir(dir.path()).filePath(Installazione::nomeFile());
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The file is written by hand, then chmod gives it exactly the mode of the current row,
        // whatever the umask was.
        ini.write("[Installazione]\nPasswordDB=x\n");
        ini.close();
        QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(modo)) == 0);
        const QString messaggio = Installazione::verificaRiservatezza(dir.path());
        QCOMPARE(!messaggio.isEmpty(), rifiutato);
        if (rifiutato) {
            // The refusal must name the file and tell the operator to run chmod 600.
            QVERIFY(messaggio.contains(file));
            QVERIFY(messaggio.contains(QStringLiteral("chmod 600")));
        }
    }

    // What the program writes is for its owner and group, whatever the umask.
    void mascheraDelProgramma() {
        // umask(0) returns the previous mask and sets the most permissive one, so the mask applied
        // next is measured from zero. The old value is kept so it can be restored.
        const mode_t prima = ::umask(0);
        Installazione::applicaMascheraProgramma();
        QTemporaryDir dir;
        QFile file(QDir(dir.path()).filePath(QStringLiteral("stampa.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Logs")));
        // Restoring the old mask returns the one applicaMascheraProgramma set, which must be 007.
        // New files then get 0666 & ~007 = 0660 and new directories 0777 & ~007 = 0770.
        const mode_t dopo = ::umask(prima);
        QCOMPARE(int(dopo), 007);
        QVERIFY(!(QFile::permissions(file.fileName()) & (QFile::ReadOther | QFile::WriteOther)));
        QVERIFY(!(QFile::permissions(QDir(dir.path()).filePath(QStringLiteral("Logs"))) &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther)));
    }

    // The leading comment is dropped, and SET TERM lines switch the terminator without becoming
    // statements themselves. That leaves CREATE TABLE, INSERT, CREATE TRIGGER and INSERT: four
    // statements.
    void scriptConSetTerm() {
        const QString testo = QStringLiteral("-- commento\n"
                                             "CREATE TABLE T (A INTEGER);\n"
                                             "INSERT INTO T VALUES (1);\n"
                                             "SET TERM ^ ;\n"
                                             "CREATE TRIGGER X FOR T BEFORE INSERT AS\n"
                                             "BEGIN\n  NEW.A = 1;\nEND^\n"
                                             "SET TERM ; ^\n"
                                             "INSERT INTO T VALUES ('a;b');\n");
        const QStringList istruzioni = ScriptSql::dividi(testo);
        QCOMPARE(istruzioni.size(), 4);
        QVERIFY(istruzioni.at(2).startsWith(QLatin1String("CREATE TRIGGER")));
        // Under the ^ terminator the trigger body keeps its inner semicolon and newlines and ends
        // just before the ^.
        QVERIFY(istruzioni.at(2).contains(QLatin1String("NEW.A = 1;\nEND")));
        // A semicolon inside a quoted literal does not split the statement, and the trailing
        // terminator is removed.
        QCOMPARE(istruzioni.at(3), QStringLiteral("INSERT INTO T VALUES ('a;b')"));
    }

    // With no responder installed, Messaggio answers with a default button instead of waiting.
    // YesNo gives Yes, while the extra true argument makes YesNoCancel give No and OkCancel give
    // Cancel.
    void messaggioSenzaRisponditoreUsaIlPredefinito() {
        QCOMPARE(Messaggio(QStringLiteral("x"), QStringLiteral("t"), Pulsanti::YesNo, Icona::Domanda),
                 Risposta::Yes);
        QCOMPARE(
            Messaggio(QStringLiteral("x"), QStringLiteral("t"), Pulsanti::YesNoCancel, Icona::Domanda, true),
            Risposta::No);
        QCOMPARE(Messaggio(QStringLiteral("x"), QStringLiteral("t"), Pulsanti::OkCancel, Icona::Avviso, true),
                 Risposta::Cancel);
    }

    // Both the folder and a trailing .exe are stripped, and forward slashes are accepted in a
    // drive-letter path.
    void nomeProgramma() {
        QCOMPARE(NomeProgrammaDa(QStringLiteral("/opt/luma/Donatori")), QStringLiteral("Donatori"));
        QCOMPARE(NomeProgrammaDa(QStringLiteral("C:/LUMA/Donatori.exe")), QStringLiteral("Donatori"));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstRoutine)
#include "tst_routine.moc"

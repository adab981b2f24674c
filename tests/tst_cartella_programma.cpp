// Where the program keeps its files: beside the executable when run from
// where it was built, in the user's data folder when installed, or where
// LUMA.ini or the environment says.
#include "CartellaProgramma.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates every missing parent folder first, so a file can be written deep inside the temporary
// tree. A failed open is recorded as a test failure but returns only from this helper, so the
// calling test goes on.
void scrivi(const QString& percorso, const QByteArray& testo) {
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

// An unreadable or missing file yields an empty array. A missing file and an empty one therefore
// compare the same, which the "no template copied" checks rely on.
QByteArray leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstCartellaProgramma : public QObject {
    Q_OBJECT

private slots:
    // The rows set out the order of precedence. A packaged template alone makes the choice the
    // data folder. LUMA.ini beside the executable overrides that. The environment variable wins
    // whether installed or not.
    void scelta_data() {
        QTest::addColumn<bool>("installato");
        QTest::addColumn<bool>("iniAccanto");
        QTest::addColumn<bool>("variabile");
        QTest::addColumn<QString>("attesa"); // ESEGUIBILE, DATI or NOMINATA
        QTest::newRow("dalla cartella di compilazione") << false << false << false << "ESEGUIBILE";
        QTest::newRow("installato") << true << false << false << "DATI";
        QTest::newRow("installato con LUMA.ini accanto") << true << true << false << "ESEGUIBILE";
        QTest::newRow("installato con la variabile") << true << false << true << "NOMINATA";
        QTest::newRow("variabile, non installato") << false << false << true << "NOMINATA";
    }
    void scelta() {
        QFETCH(bool, installato);
        QFETCH(bool, iniAccanto);
        QFETCH(bool, variabile);
        QFETCH(QString, attesa);
        // The layout imitates usr/lib/donatori with usr/share/donatori beside it. The first two
        // rows differ only in whether Reports/Gruppi.lrx exists under usr/share/donatori.
        QTemporaryDir radice;
        const QString eseguibile = radice.filePath(QStringLiteral("usr/lib/donatori"));
        QVERIFY(QDir().mkpath(eseguibile));
        if (installato)
            scrivi(radice.filePath(QStringLiteral("usr/share/donatori/Reports/Gruppi.lrx")), "modello");
        if (iniAccanto)
            scrivi(QDir(eseguibile).filePath(QStringLiteral("LUMA.ini")), "[Impostazioni]\n");
        // Points the per-user data location inside the temporary tree, so the expected data folder
        // is casa/.local/share/Donatori and the real home is never touched.
        qputenv("XDG_DATA_HOME", radice.filePath(QStringLiteral("casa/.local/share")).toUtf8());
        const QString nominata = radice.filePath(QStringLiteral("altrove"));
        // Set or cleared on every row, because the environment persists across rows of the same
        // process.
        if (variabile)
            qputenv(CartellaProgramma::kVariabile, nominata.toUtf8());
        else
            qunsetenv(CartellaProgramma::kVariabile);

        QString errore;
        QVERIFY2(CartellaProgramma::Scegli(eseguibile, &errore), qPrintable(errore));
        const QString dati = radice.filePath(QStringLiteral("casa/.local/share/Donatori"));
        const QString cartella = attesa == QLatin1String("ESEGUIBILE") ? eseguibile
                                 : attesa == QLatin1String("DATI")     ? dati
                                                                       : nominata;
        QCOMPARE(CartellaProgramma::Percorso(), cartella);
        // When the executable's folder is chosen, logs go under the current working directory, and
        // no data folder may be created as a side effect.
        if (attesa == QLatin1String("ESEGUIBILE")) {
            QCOMPARE(CartellaProgramma::Log(), QDir::current().filePath(QStringLiteral("Logs")));
            QVERIFY(!QFileInfo::exists(dati));
        } else {
            QCOMPARE(CartellaProgramma::Log(), QDir(cartella).filePath(QStringLiteral("Logs")));
            // Every other choice must leave these four subfolders in place.
            for (const char* sotto : {"Dati", "Reports", "Exports", "Logs"})
                QVERIFY2(QFileInfo(QDir(cartella).filePath(QLatin1String(sotto))).isDir(), sotto);
            // The template reaches the chosen folder only when the package holds one; otherwise
            // leggi returns empty.
            QCOMPARE(leggi(QDir(cartella).filePath(QStringLiteral("Reports/Gruppi.lrx"))),
                     installato ? QByteArray("modello") : QByteArray());
        }
        // Cleared again so later tests in this process start without it.
        qunsetenv(CartellaProgramma::kVariabile);
    }

    // A template the section changed stays; one it lacks comes back from the package.
    void modelliCambiatiRestano() {
        QTemporaryDir radice;
        const QString eseguibile = radice.filePath(QStringLiteral("usr/lib/donatori"));
        QVERIFY(QDir().mkpath(eseguibile));
        scrivi(radice.filePath(QStringLiteral("usr/share/donatori/Reports/Gruppi.lrx")), "nuovo");
        scrivi(radice.filePath(QStringLiteral("usr/share/donatori/Reports/Donazione.lrx")), "nuovo");
        qputenv("XDG_DATA_HOME", radice.filePath(QStringLiteral("dati")).toUtf8());
        qunsetenv(CartellaProgramma::kVariabile);
        const QString modelli = radice.filePath(QStringLiteral("dati/Donatori/Reports"));
        // The section's own edited copy exists before Scegli runs, while Donazione.lrx exists only
        // in the package.
        scrivi(QDir(modelli).filePath(QStringLiteral("Gruppi.lrx")), "cambiato dalla sezione");
        QString errore;
        QVERIFY2(CartellaProgramma::Scegli(eseguibile, &errore), qPrintable(errore));
        QCOMPARE(leggi(QDir(modelli).filePath(QStringLiteral("Gruppi.lrx"))),
                 QByteArray("cambiato dalla sezione"));
        QCOMPARE(leggi(QDir(modelli).filePath(QStringLiteral("Donazione.lrx"))), QByteArray("nuovo"));
        // The copied template must be writable in the data folder.
        QVERIFY(QFileInfo(QDir(modelli).filePath(QStringLiteral("Donazione.lrx"))).isWritable());
    }
};

QTEST_GUILESS_MAIN(TstCartellaProgramma)
#include "tst_cartella_programma.moc"

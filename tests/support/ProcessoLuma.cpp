/*
 * Runs the built command-line program as a child process and collects its exit code and output.
 * EseguiLumaSu hands the test database over to it by closing the test's own connection for the run
 * and reopening it afterwards.
 */
#include "ProcessoLuma.h"

#include "DatabaseDiProva.h"

#include <QDir>
#include <QProcess>

EsitoLuma EseguiLuma(const QStringList& argomenti, const QStringList& prefisso) {
    const QString eseguibile = QDir(qEnvironmentVariable("LUMA_BIN_DIR")).filePath(QStringLiteral("luma"));
    QProcess processo;
    if (prefisso.isEmpty())
        processo.start(eseguibile, argomenti);
    else
        processo.start(prefisso.first(), prefisso.mid(1) + QStringList{eseguibile} + argomenti);
    // With standard input closed, the child never waits for input.
    processo.closeWriteChannel();
    EsitoLuma esito;
    // codice stays -1 after the two-minute timeout or a crash.
    if (processo.waitForFinished(120000) && processo.exitStatus() == QProcess::NormalExit)
        esito.codice = processo.exitCode();
    esito.out = QString::fromUtf8(processo.readAllStandardOutput());
    esito.err = QString::fromUtf8(processo.readAllStandardError()).trimmed();
    return esito;
}

EsitoLuma EseguiLumaSu(DatabaseDiProva& db, const QStringList& argomenti, const QString& database) {
    db.dataMod().Disconnetti();
    const EsitoLuma esito =
        EseguiLuma(argomenti + QStringList{QStringLiteral("--database"),
                                           database.isEmpty() ? db.parametri().percorsoDB : database,
                                           QStringLiteral("--server=") + db.parametri().nomeServer});
    // Later steps need the connection, so a failed reopen ends the whole run.
    if (!db.dataMod().Connetti(db.parametri()))
        qFatal("%s", qPrintable(db.dataMod().errore()));
    return esito;
}

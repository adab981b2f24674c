/*
 * Chooses, once per run, the folder the program works in and keeps it in two file-level globals
 * that Percorso, Propria and Log read. Scegli picks among a folder named by the environment, the
 * executable's own folder and a per-user data folder. It then creates the subfolders, copies
 * missing report templates and, for an installed program, points the engine's lock files at the
 * user's cache.
 */
#include "CartellaProgramma.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString g_scelta;
bool g_propria = false;

// Copies the templates the folder lacks; those there (perhaps changed by
// the section) stay as they are.
bool copiaModelli(const QString& da, const QString& a, QString* errore) {
    QDirIterator file(da, {QStringLiteral("*")}, QDir::Files);
    while (file.hasNext()) {
        const QString origine = file.next();
        const QString destinazione = QDir(a).filePath(file.fileName());
        // Existing files are skipped, so a later start never overwrites templates the user
        // changed; the first failed copy stops the loop and keeps what was already copied.
        if (QFileInfo::exists(destinazione))
            continue;
        if (!QFile::copy(origine, destinazione)) {
            *errore = QStringLiteral("Impossibile copiare il modello di stampa %1 in %2.").arg(origine, a);
            return false;
        }
        // Copied from a read-only place: the copy must be the user's to change.
        QFile::setPermissions(destinazione,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    }
    return true;
}

// The embedded engine keeps its lock files in /tmp/firebird unless told
// otherwise, and there only the "firebird" group may write: the program and
// luma of one user agree on a folder of that user's.
bool cartellaBlocchi(QString* errore) {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return true;
    const QString blocchi = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                                .filePath(QStringLiteral("Donatori/firebird"));
    if (!QDir().mkpath(blocchi)) {
        *errore = QStringLiteral("Impossibile creare la cartella %1.").arg(blocchi);
        return false;
    }
    // The variable holds for this process and for anything it starts later.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(blocchi));
    return true;
}

} // namespace

namespace CartellaProgramma {

QString ModelliInstallati(const QString& cartellaEseguibile) {
    // For an executable in /usr/bin this is /usr/share/donatori/Reports once the path is cleaned.
    const QString modelli = QDir(cartellaEseguibile).filePath(QStringLiteral("../../share/donatori/Reports"));
    return QFileInfo(modelli).isDir() ? QDir::cleanPath(modelli) : QString();
}

bool Scegli(const QString& cartellaEseguibile, QString* errore) {
    // Reset first, so a failure below leaves the executable's folder in use and Propria false.
    g_scelta = cartellaEseguibile;
    g_propria = false;
    const QString nominata = qEnvironmentVariable(kVariabile);
    const QString modelli = ModelliInstallati(cartellaEseguibile);
    QString cartella;
    // A blank variable counts as unset; a non-blank one wins even over a LUMA.ini beside the
    // executable.
    if (!nominata.trimmed().isEmpty())
        cartella = QDir(nominata).absolutePath();
    else if (QFileInfo::exists(QDir(cartellaEseguibile).filePath(QStringLiteral("LUMA.ini"))) ||
             modelli.isEmpty())
        return true;
    else
        cartella = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                       .filePath(QStringLiteral("Donatori"));
    for (const char* sotto : {"Dati", "Reports", "Exports", "Logs"}) {
        if (!QDir().mkpath(QDir(cartella).filePath(QLatin1String(sotto)))) {
            *errore = QStringLiteral("Impossibile creare la cartella %1.")
                          .arg(QDir(cartella).filePath(QLatin1String(sotto)));
            return false;
        }
    }
    if (!modelli.isEmpty() &&
        !copiaModelli(modelli, QDir(cartella).filePath(QStringLiteral("Reports")), errore))
        return false;
    // A folder named by the environment for a program that is not installed gets no templates and
    // no lock folder.
    if (!modelli.isEmpty() && !cartellaBlocchi(errore))
        return false;
    g_scelta = cartella;
    g_propria = true;
    return true;
}

QString Percorso() {
    return g_scelta.isEmpty() ? QCoreApplication::applicationDirPath() : g_scelta;
}

bool Propria() {
    return g_propria;
}

QString Log() {
    // Only when the folder is not the user's own do the logs depend on the current working folder.
    return g_propria ? QDir(g_scelta).filePath(QStringLiteral("Logs"))
                     : QDir::current().filePath(QStringLiteral("Logs"));
}

} // namespace CartellaProgramma

/*
 * Reads single keys from LUMA.ini in the program folder under "Impostazioni", opening a new
 * QSettings on every read and write; values come back trimmed, and a blank database path or backup
 * folder falls back to a derived default.
 */
#include "LumaIni.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kSezione = QStringLiteral("Impostazioni");
}

LumaIni::LumaIni(const QString& cartellaProgramma)
    : m_cartellaProgramma(cartellaProgramma),
      m_percorsoFile(QDir(cartellaProgramma).filePath(QStringLiteral("LUMA.ini"))) {}

QString LumaIni::valore(const QString& chiave) const {
    QSettings ini(m_percorsoFile, QSettings::IniFormat);
    // Trimmed, so a key holding only spaces reads as empty, the same as a missing key.
    return ini.value(kSezione + QLatin1Char('/') + chiave).toString().trimmed();
}

QString LumaIni::percorsoDB() const {
    const QString percorso = valore(QStringLiteral("PercorsoDB"));
    return percorso.isEmpty() ? percorsoDBPredefinito(m_cartellaProgramma) : percorso;
}

QString LumaIni::nomeServer() const {
    return valore(QStringLiteral("NomeServer"));
}

QString LumaIni::percorsoBackup() const {
    return valore(QStringLiteral("PercorsoBackup"));
}

QString LumaIni::cartellaBackup(const QString& percorsoDB) const {
    const QString cartella = percorsoBackup();
    // For example, with percorsoDB "/dati/DBLUMA.GDB" and no PercorsoBackup, backups go to
    // "/dati".
    return cartella.trimmed().isEmpty() ? QFileInfo(percorsoDB).absolutePath() : cartella;
}

void LumaIni::scriviPercorsoBackup(const QString& cartella) const {
    QSettings ini(m_percorsoFile, QSettings::IniFormat);
    ini.setValue(kSezione + QStringLiteral("/PercorsoBackup"), cartella);
}

QString LumaIni::percorsoDBPredefinito(const QString& cartellaProgramma) {
    return QDir(cartellaProgramma).filePath(QStringLiteral("Dati/DBLUMA.GDB"));
}

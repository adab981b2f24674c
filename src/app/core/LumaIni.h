#pragma once

#include <QString>

/// The settings file LUMA.ini beside the executable, section "Impostazioni".
/// The program never writes the database path or the server: they are edited
/// by hand. Only the backup folder is written back.
class LumaIni {
public:
    explicit LumaIni(const QString& cartellaProgramma);

    QString percorsoFile() const { return m_percorsoFile; }

    /// "PercorsoDB", or Dati/DBLUMA.GDB under the program folder when the key
    /// is missing or blank.
    QString percorsoDB() const;
    /// "NomeServer": empty means the embedded engine on this workstation.
    QString nomeServer() const;
    /// "PercorsoBackup": folder for database backups, empty when missing.
    QString percorsoBackup() const;
    /// Where backups go: "PercorsoBackup", or else the database's own folder.
    QString cartellaBackup(const QString& percorsoDB) const;
    void scriviPercorsoBackup(const QString& cartella) const;

    static QString percorsoDBPredefinito(const QString& cartellaProgramma);

private:
    QString valore(const QString& chiave) const;

    QString m_cartellaProgramma;
    QString m_percorsoFile;
};

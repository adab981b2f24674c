#pragma once

#include "Connessione.h"

#include <QDateTime>
#include <QString>

#include <functional>

/// Backup, restore and compaction of the section's database. A restored
/// database replaces the old file only after it has opened and passed a
/// check, and only while no other connection is attached; the old file is
/// kept until the new one is in use, so a failure leaves the old database
/// working.
class ManutenzioneDatabase {
public:
    ManutenzioneDatabase(ParametriConnessione parametri, QString cartellaBackup);

    /// Every line of progress, the services' own included.
    std::function<void(const QString&)> suRiga;
    /// The session lets go of the database before its file is replaced and
    /// takes it back afterwards.
    std::function<void()> scollega;
    std::function<bool()> ricollega;
    /// The workstation's clock, which names the backups.
    std::function<QDateTime()> orologio = [] { return QDateTime::currentDateTime(); };

    /// A new backup in the folder; its path in *file.
    [[nodiscard]] bool Backup(QString* file, QString* errore);
    [[nodiscard]] bool Ripristina(const QString& fileBackup, QString* errore);
    [[nodiscard]] bool Compatta(QString* errore);

    /// "1102024937.gbk" for 1 October 2024 at 09:03:07: day, month, year,
    /// hour, minute and second without leading zeros.
    static QString NomeBackup(const QDateTime& momento);
    /// The restored database beside the old one: four characters cut, "_1.gdb".
    static QString NomeRipristinato(const QString& percorsoDB);
    /// Connections to the database other than the caller's own; -1 when it
    /// cannot be told.
    static int AltreConnessioni(const ParametriConnessione& parametri, QString* errore);

    inline static const QString kInUso =
        QStringLiteral("Sotituzione vecchio db con il nuovo IMPOSSIBILE. DB IN USO");

private:
    void scrivi(const QString& riga) const;
    [[nodiscard]] bool ripristinaESostituisci(const QString& fileBackup, QString* errore);
    [[nodiscard]] bool sostituisci(const QString& ripristinato, QString* errore);

    ParametriConnessione m_parametri;
    QString m_cartella;
};

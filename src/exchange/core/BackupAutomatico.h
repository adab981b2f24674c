#pragma once

#include "Connessione.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

/// Backups that make themselves: when the newest one is older than the
/// interval, a new one goes into the folder "Automatici" of the backup
/// folder, named after its moment ("20261213-183005.gbk"). It takes that name
/// only once it has been restored into a temporary database and every table
/// held the rows the backup counted; then the old ones are thinned out: the
/// newest copy of each of the last 7 days that have one and of each of the
/// last 4 weeks are kept, the others removed.
class BackupAutomatico {
public:
    BackupAutomatico(ParametriConnessione parametri, QString cartellaBackup);

    /// The clock; the real one unless a test sets another.
    std::function<QDateTime()> orologio = [] { return QDateTime::currentDateTime(); };
    /// The backup's and the restore's progress lines.
    std::function<void(const QString&)> suRiga;
    /// Called with the new copy before it is verified: lets the tests damage
    /// it, as a failing disk would.
    std::function<void(const QString& copia)> primaDellaVerifica;

    /// Where the automatic copies go.
    QString cartella() const;
    /// The moment of the newest verified copy; invalid when there is none.
    QDateTime ultimo() const;
    /// True when the newest verified copy is older than the given days (or missing).
    bool scaduto(int giorni) const;
    /// The newest verified copy's file; empty when there is none.
    QString fileUltimo() const;
    /// "Ultimo backup verificato: 13/12/2026 18:30", or "Nessun backup verificato".
    QString descrizioneUltimo() const;
    /// True when no verified copy is younger than a week: the program warns.
    bool daSegnalare() const;

    enum class Esito { NonServe, Fatto, Fallito };
    /// When a copy is due: makes it, verifies it, thins the old ones out.
    /// The new copy's path in *file; the reason of a failure in *errore.
    Esito Esegui(int giorni, QString* file, QString* errore);

    /// Of the copies' moments, the ones the rule does not keep.
    static QList<QDateTime> DaEliminare(QList<QDateTime> copie);
    /// The copy's name for its moment, and back (invalid for another name).
    static QString NomeCopia(const QDateTime& momento);
    static QDateTime MomentoDi(const QString& nomeFile);

    /// The interval chosen on this workstation ("GiorniBackupAutomatico", 1 day by default).
    static int GiorniImpostati();

    static constexpr int kGiornalieri = 7;
    static constexpr int kSettimanali = 4;

private:
    QList<QDateTime> copie() const;

    ParametriConnessione m_parametri;
    QString m_cartellaBackup;
};

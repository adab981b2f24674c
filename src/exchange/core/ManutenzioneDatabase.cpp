/*
 * Backs up, restores and compacts the database through ServiziDatabase, reporting each step to
 * suRiga. Restore and compact share ripristinaESostituisci(), which restores into a new file
 * beside the database, opens it and checks it with VerificaRipristino. sostituisci() then detaches
 * the program through scollega, requires that no other connections remain and swaps the files by
 * renaming. It reattaches through ricollega and puts the old file back if the new one cannot take
 * over. Compact is a backup to a fixed file followed by that same restore.
 */
#include "ManutenzioneDatabase.h"

#include "ServiziDatabase.h"
#include "TDataMod.h"
#include "VerificaRipristino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace {

// The files can be moved only where the program sees them: the embedded
// engine, or a server on this very computer.
bool fileRaggiungibili(const ParametriConnessione& parametri) {
    const QString server = parametri.nomeServer.trimmed().toLower();
    return parametri.incorporato() || server == QLatin1String("localhost") ||
           server == QLatin1String("127.0.0.1");
}

} // namespace

ManutenzioneDatabase::ManutenzioneDatabase(ParametriConnessione parametri, QString cartellaBackup)
    : m_parametri(std::move(parametri)), m_cartella(std::move(cartellaBackup)) {}

void ManutenzioneDatabase::scrivi(const QString& riga) const {
    if (suRiga)
        suRiga(riga);
}

// The fields are not padded, so 2 March 2024 09:05:03 gives "232024953.gbk", and different moments
// can collide: day 1 of month 12 and day 11 of month 2 both start "112".
QString ManutenzioneDatabase::NomeBackup(const QDateTime& momento) {
    const QDate d = momento.date();
    const QTime t = momento.time();
    return QStringLiteral("%1%2%3%4%5%6.gbk")
        .arg(d.day())
        .arg(d.month())
        .arg(d.year())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

// Replaces the last four characters of the path, so "dati.gdb" becomes "dati_1.gdb".
QString ManutenzioneDatabase::NomeRipristinato(const QString& percorsoDB) {
    return percorsoDB.left(percorsoDB.size() - 4) + QStringLiteral("_1.gdb");
}

// Opens its own connection under a unique name and counts the user attachments in Firebird's
// MON$ATTACHMENTS other than itself, leaving out system ones; it returns -1 with errore set when
// it cannot connect or read.
int ManutenzioneDatabase::AltreConnessioni(const ParametriConnessione& parametri, QString* errore) {
    TDataMod controllo(QStringLiteral("controllo-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!controllo.Connetti(parametri, false)) {
        *errore = controllo.errore();
        return -1;
    }
    QSqlQuery q(controllo.DB());
    if (!q.exec(QStringLiteral(
            "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
            "AND MON$SYSTEM_FLAG = 0")) ||
        !q.next()) {
        *errore = QStringLiteral("Impossibile leggere le connessioni al database.");
        return -1;
    }
    return q.value(0).toInt();
}

bool ManutenzioneDatabase::Backup(QString* file, QString* errore) {
    if (!QDir(m_cartella).exists()) {
        *errore = QStringLiteral("Cartella dei backup inesistente: %1").arg(m_cartella);
        return false;
    }
    // Two backups in the same second, or names that run together, never
    // overwrite each other: a suffix tells them apart.
    const QString nome = NomeBackup(orologio());
    QString percorso = QDir(m_cartella).filePath(nome);
    // If the name exists, the next tries are the same name with "_2.gbk", then "_3.gbk", and so on
    // until one is free.
    for (int n = 2; QFileInfo::exists(percorso); ++n)
        percorso = QDir(m_cartella).filePath(nome.chopped(4) + QStringLiteral("_%1.gbk").arg(n));
    if (!ServiziDatabase::Backup(m_parametri, percorso, suRiga, errore))
        return false;
    scrivi(QString());
    scrivi(QStringLiteral("Backup completato"));
    if (file)
        *file = percorso;
    return true;
}

bool ManutenzioneDatabase::Ripristina(const QString& fileBackup, QString* errore) {
    scrivi(QStringLiteral("Restore in corso"));
    if (!ripristinaESostituisci(fileBackup, errore))
        return false;
    scrivi(QStringLiteral("Restore completato"));
    return true;
}

bool ManutenzioneDatabase::Compatta(QString* errore) {
    scrivi(QStringLiteral("Inizio compattazione database"));
    scrivi(QString());
    // The compaction copy has a fixed name in the backup folder; it is removed before the backup
    // and removed again only when the whole compaction succeeds.
    const QString copia = QDir(m_cartella).filePath(QStringLiteral("fileComp.gbk"));
    QFile::remove(copia);
    if (!ServiziDatabase::Backup(m_parametri, copia, suRiga, errore))
        return false;
    scrivi(QStringLiteral("Salvataggio dati completato"));
    scrivi(QString());
    scrivi(QStringLiteral("Ricostruzione Indici e dati in corso"));
    scrivi(QString());
    if (!ripristinaESostituisci(copia, errore))
        return false;
    scrivi(QStringLiteral("Ricostruzione Indici e dati completato"));
    scrivi(QString());
    scrivi(QStringLiteral("Compattazione database completata"));
    QFile::remove(copia);
    return true;
}

bool ManutenzioneDatabase::ripristinaESostituisci(const QString& fileBackup, QString* errore) {
    // Checked before anything is restored, since the swap renames the database file and needs it
    // on this computer.
    if (!fileRaggiungibili(m_parametri)) {
        *errore = QStringLiteral("Il database si sostituisce solo sul computer che lo ospita (%1).")
                      .arg(m_parametri.nomeServer);
        return false;
    }
    const QString ripristinato = NomeRipristinato(m_parametri.percorsoDB);
    // A restored file left by an earlier run is removed before restoring, and a partial one is
    // removed after a failure.
    QFile::remove(ripristinato);
    ServiziDatabase::RigheRipristinate righe;
    if (!ServiziDatabase::Ripristina(m_parametri, fileBackup, ripristinato, suRiga, errore, &righe)) {
        QFile::remove(ripristinato);
        scrivi(QString());
        scrivi(*errore);
        return false;
    }
    // The new database must open, hold the program's schema and every row
    // the backup holds before it may take the old one's place.
    ParametriConnessione nuovo = m_parametri;
    nuovo.percorsoDB = ripristinato;
    bool valido = false;
    {
        // The check connection lives only inside this block, so its TDataMod is gone before the
        // files are swapped.
        TDataMod prova(QStringLiteral("prova-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!prova.Connetti(nuovo))
            *errore = QStringLiteral("Il database ripristinato non si apre.\n") + prova.errore();
        else
            valido = VerificaRipristino(prova.DB(), righe, errore);
    }
    if (!valido) {
        QFile::remove(ripristinato);
        scrivi(QString());
        scrivi(*errore);
        return false;
    }
    return sostituisci(ripristinato, errore);
}

bool ManutenzioneDatabase::sostituisci(const QString& ripristinato, QString* errore) {
    // scollega runs before the count, so the program's own connection is not counted among the
    // others.
    if (scollega)
        scollega();
    // riprendi counts as success when no ricollega is set.
    const auto riprendi = [this] { return !ricollega || ricollega(); };
    const int altre = AltreConnessioni(m_parametri, errore);
    // Any other connection, or a count that failed with -1, stops the swap; errore becomes kInUso
    // only for a real count and otherwise keeps the read error.
    if (altre != 0) {
        scrivi(QString());
        scrivi(kInUso);
        if (altre > 0)
            *errore = kInUso;
        riprendi();
        return false;
    }
    scrivi(QString());
    scrivi(QStringLiteral("Sotituzione vecchio db con il nuovo"));
    // The old database is kept as "<path>.prima" until the new one is in place and the program has
    // reconnected, and it is deleted only after both succeed.
    const QString vecchio = m_parametri.percorsoDB + QStringLiteral(".prima");
    QFile::remove(vecchio);
    if (!QFile::rename(m_parametri.percorsoDB, vecchio)) {
        *errore = QStringLiteral("Impossibile mettere da parte il vecchio database: resta in uso.");
        riprendi();
        return false;
    }
    if (!QFile::rename(ripristinato, m_parametri.percorsoDB) || !riprendi()) {
        // The old database goes back in its place, untouched.
        QFile::remove(m_parametri.percorsoDB);
        QFile::rename(vecchio, m_parametri.percorsoDB);
        *errore =
            QStringLiteral("Il database ripristinato non ha preso il posto del vecchio, che resta in uso.");
        // riprendi is called again after the old file is back, so the program reconnects to it.
        riprendi();
        return false;
    }
    QFile::remove(vecchio);
    return true;
}

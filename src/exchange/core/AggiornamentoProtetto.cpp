#include "AggiornamentoProtetto.h"

#include "BackupVerificato.h"
#include "ServiziDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <fcntl.h>
#include <unistd.h>

namespace {

// With forced writes off the upgrade's pages may still sit in the system's
// cache: they reach the disk before the upgrade says it is done. Only the
// embedded engine's file is ours to reach; a server flushes its own.
void scriviSulDisco(const ParametriConnessione& parametri) {
    if (!parametri.incorporato())
        return;
    const int file = open(QFile::encodeName(parametri.percorsoDB).constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return;
    fsync(file);
    close(file);
}

} // namespace

AggiornamentoProtetto::AggiornamentoProtetto(QSqlDatabase db, ParametriConnessione parametri,
                                             const StatoSchema& stato, QString cartellaBackup,
                                             int livelloAtteso)
    : m_db(db), m_parametri(std::move(parametri)), m_cartellaBackup(std::move(cartellaBackup)),
      m_esecutore(db, stato.livello, stato.pendenti, livelloAtteso), m_livelloPrima(stato.livello) {}

QString AggiornamentoProtetto::NomeCopia(const QDateTime& momento) {
    return QStringLiteral("prima-aggiornamento-%1.gbk")
        .arg(momento.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString AggiornamentoProtetto::ComeSenzaBackup() {
    return QStringLiteral("Per aggiornare comunque, senza copia: luma db upgrade --senza-backup");
}

EsitoAggiornamento AggiornamentoProtetto::esegui() {
    m_copia.clear();
    m_veloce = false;
    m_esecutore.primaDelPrimoPasso = [this](QString* motivo) { return preparaPassi(motivo); };
    m_esecutore.dopoLUltimoPasso = [this](QString* errore) { ripristina(errore); };
    return m_esecutore.esegui();
}

bool AggiornamentoProtetto::copiaVerificata(QString* motivo) {
    QDir().mkpath(m_cartellaBackup);
    const QString nome = NomeCopia(QDateTime::currentDateTime());
    QString file = QDir(m_cartellaBackup).filePath(nome);
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = QDir(m_cartellaBackup).filePath(nome.chopped(4) + QStringLiteral("_%1.gbk").arg(n));
    // The copy holds the database as it is: at its level, not the program's.
    const BackupVerificato backup{m_parametri, suRiga, primaDellaVerifica, m_livelloPrima};
    QString errore;
    if (!backup.Esegui(file, &errore)) {
        *motivo =
            QStringLiteral("Aggiornamento DB NON eseguito: la copia di sicurezza del database in %1 non è "
                           "riuscita.\n%2")
                .arg(QDir::toNativeSeparators(m_cartellaBackup), errore.trimmed());
        return false;
    }
    m_copia = file;
    if (suCopia)
        suCopia(file);
    return true;
}

int AggiornamentoProtetto::altreConnessioni() const {
    // The embedded engine holds the file for this process alone.
    if (m_parametri.incorporato())
        return 0;
    // The runner's own lock has a connection of its own, from this process
    // on this computer like ours (the address differs by its port).
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "SELECT COUNT(*) FROM MON$ATTACHMENTS A JOIN MON$ATTACHMENTS M ON M.MON$ATTACHMENT_ID = "
        "CURRENT_CONNECTION WHERE A.MON$SYSTEM_FLAG = 0 AND NOT (A.MON$REMOTE_PID IS NOT DISTINCT FROM ? "
        "AND A.MON$REMOTE_HOST IS NOT DISTINCT FROM M.MON$REMOTE_HOST "
        "AND A.MON$REMOTE_PROCESS IS NOT DISTINCT FROM M.MON$REMOTE_PROCESS)"));
    q.addBindValue(QCoreApplication::applicationPid());
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool AggiornamentoProtetto::preparaPassi(QString* motivo) {
    if (senzaBackup)
        return true;
    if (!copiaVerificata(motivo))
        return false;
    // Another workstation still connected could be writing its own work:
    // that is not in the copy, so the usual settings stay.
    if (altreConnessioni() != 0)
        return true;
    QString errore;
    m_veloce = ServiziDatabase::ScrittureForzate(m_parametri, false, &errore);
    if (!m_veloce && suRiga)
        suRiga(QStringLiteral("Scritture forzate lasciate attive: ") + errore);
    return true;
}

void AggiornamentoProtetto::ripristina(QString* errore) {
    if (!m_veloce)
        return;
    QString motivo;
    if (!ServiziDatabase::ScrittureForzate(m_parametri, true, &motivo)) {
        *errore =
            QStringLiteral("Impossibile riattivare le scritture forzate del database (%1): riattivarle con "
                           "«gfix -write sync».")
                .arg(motivo.trimmed());
        return;
    }
    m_veloce = false;
    scriviSulDisco(m_parametri);
}

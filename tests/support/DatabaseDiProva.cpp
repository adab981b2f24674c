/*
 * Builds a test database in a fresh temporary folder, creates its tables with the Attuale or
 * Versione20 layout, and connects a data module under a name of its own; the destructor closes
 * that connection before deleting the database file. Folder, server and password come from
 * environment variables, so the same code serves the embedded engine and a server. The query
 * helpers run on the data module's connection, and on failure they log or return the engine's
 * message.
 */
#include "DatabaseDiProva.h"

#include <QSqlRecord>

#include "CreazioneDatabase.h"
#include "FileDatabase.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <QtDebug>

namespace {

QString cartellaBase() {
    // The server runs as its own user: its files go where it may write.
    const QString base = qEnvironmentVariable("LUMA_TEST_TCP_DIR", QStringLiteral("/tmp/luma-tcp-tests"));
    // Defaults to /tmp/luma-tcp-tests when LUMA_TEST_TCP_DIR is unset; embedded runs use the
    // system temporary folder instead.
    return DatabaseDiProva::suServer() ? base : QDir::tempPath();
}

} // namespace

bool DatabaseDiProva::suServer() {
    return !qEnvironmentVariableIsEmpty("LUMA_TEST_SERVER");
}

// The comma expression creates the base folder first, then QTemporaryDir turns the luma-XXXXXX
// template into a unique subfolder; the UUID keeps each instance's connection name apart.
DatabaseDiProva::DatabaseDiProva(Layout layout)
    : m_cartella(
          (QDir().mkpath(cartellaBase()), QDir(cartellaBase()).filePath(QStringLiteral("luma-XXXXXX")))),
      m_dataMod(std::make_unique<TDataMod>(QStringLiteral("prova-") +
                                           QUuid::createUuid().toString(QUuid::WithoutBraces))) {
    // 0x7777 sets every read, write and execute flag for owner, user, group and others, so the
    // server's process can create the file inside.
    if (suServer())
        QFile::setPermissions(m_cartella.path(), QFileDevice::Permissions(0x7777));
    m_parametri = parametriNuovo(QStringLiteral("prova.fdb"));
    const bool creato = layout == Layout::Attuale ? CreazioneDatabase::crea(m_parametri, &m_errore)
                                                  : CreazioneDatabase::creaVersione20(m_parametri, &m_errore);
    // On a failed create m_valido stays false with the reason in m_errore, and the destructor then
    // deletes nothing.
    if (!creato)
        return;
    m_valido = m_dataMod->Connetti(m_parametri);
    if (!m_valido)
        m_errore = m_dataMod->errore();
}

DatabaseDiProva::~DatabaseDiProva() {
    // The connection goes first so the database is no longer in use when it is deleted.
    m_dataMod.reset();
    QString errore;
    if (m_valido && !FileDatabase::elimina(m_parametri, &errore))
        qWarning("Database di prova non eliminato: %s", qPrintable(errore));
}

ParametriConnessione DatabaseDiProva::parametriNuovo(const QString& nomeFile) const {
    ParametriConnessione parametri;
    parametri.percorsoDB = QDir(m_cartella.path()).filePath(nomeFile);
    parametri.nomeServer = qEnvironmentVariable("LUMA_TEST_SERVER");
    parametri.password = qEnvironmentVariable("LUMA_PASSWORD_DB");
    return parametri;
}

bool DatabaseDiProva::esegui(const QString& sql) {
    QSqlQuery q(db());
    if (q.exec(sql))
        return true;
    qWarning().noquote() << "SQL fallito:" << sql << "\n" << q.lastError().text();
    return false;
}

QStringList DatabaseDiProva::righe(const QString& sql) {
    QSqlQuery q(db());
    QStringList valori;
    if (!q.exec(sql))
        return {q.lastError().text()};
    while (q.next()) {
        QStringList celle;
        for (int i = 0; i < q.record().count(); ++i)
            celle << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString().trimmed());
        valori << celle.join(QLatin1Char('|'));
    }
    return valori;
}

QVariant DatabaseDiProva::valore(const QString& sql) {
    QSqlQuery q(db());
    // Also invalid when the query succeeds but returns no rows, so toInt() on it gives 0.
    if (q.exec(sql) && q.next())
        return q.value(0);
    return {};
}

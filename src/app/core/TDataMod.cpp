/*
 * Wraps one named QIBASE connection: the constructor registers it, Connetti opens and checks it,
 * and the destructor closes and removes it. The reason for the last failure is kept in m_errore. A
 * file-level pointer marks one instance as current; it is set only through impostaCorrente and
 * cleared when that instance is destroyed.
 */
#include "TDataMod.h"

#include "ContestoOperatore.h"
#include "ErroreSql.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace {
TDataMod* dataModCorrente = nullptr;

// Tables the session opens at start: without them this is not our database.
const char* const kTabellePrincipali[] = {"TB_PASSWORD", "TB_DONATORI", "TB_AZIENDA", "TB_GRUPPI",
                                          "TB_SOTTOGRUPPI3"};
} // namespace

TDataMod::TDataMod(const QString& nomeConnessione) : m_nomeConnessione(nomeConnessione) {
    // Registration happens before any parameters are known; DB() later looks the connection up by
    // this name.
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomeConnessione);
}

TDataMod::~TDataMod() {
    if (dataModCorrente == this)
        dataModCorrente = nullptr;
    Disconnetti();
    QSqlDatabase::removeDatabase(m_nomeConnessione);
}

QSqlDatabase TDataMod::DB() const {
    // Passing false means the lookup never tries to open, so aperto and Disconnetti never start a
    // connection attempt.
    return QSqlDatabase::database(m_nomeConnessione, false);
}

bool TDataMod::aperto() const {
    return DB().isOpen();
}

void TDataMod::Disconnetti() {
    QSqlDatabase db = DB();
    if (db.isOpen())
        db.close();
}

bool TDataMod::Connetti(const ParametriConnessione& parametri, bool verificaTabelle) {
    // Any open connection is closed and the old error cleared first, so after a failure the
    // connection is closed and m_errore describes only this attempt.
    Disconnetti();
    m_parametri = parametri;
    m_errore.clear();

    QSqlDatabase db = DB();
    if (!db.isValid()) {
        m_errore = QStringLiteral("Il driver del database (QIBASE) non è installato.");
        return false;
    }
    // The embedded engine needs a local file, so its absence is reported with a plain sentence
    // before the driver is asked.
    if (parametri.incorporato() && !QFileInfo::exists(parametri.percorsoDB)) {
        m_errore = QStringLiteral("Il file del database %1 non esiste.").arg(parametri.descrizione());
        return false;
    }
    db.setHostName(parametri.incorporato() ? QString() : parametri.nomeServer.trimmed());
    db.setDatabaseName(parametri.percorsoDB);
    db.setUserName(parametri.utente);
    db.setPassword(parametri.password);
    // Asks the engine for the UTF8 character set on this connection.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        m_errore = QStringLiteral("Impossibile aprire il database %1.\n%2")
                       .arg(parametri.descrizione(), TestoErrore(db.lastError()));
        return false;
    }
    // When verificaTabelle is false the loop leaves at once and no table is checked; otherwise it
    // stops at the first missing table.
    for (const char* tabella : kTabellePrincipali) {
        if (!verificaTabelle)
            break;
        QSqlError errore;
        if (!tabellaEsiste(QLatin1String(tabella), &errore)) {
            // A server going down is not a foreign database.
            m_errore =
                ConnessionePersa(errore)
                    ? QStringLiteral("Impossibile aprire il database %1.\n%2")
                          .arg(parametri.descrizione(), TestoErrore(errore))
                    : QStringLiteral("Il database %1 non è un database del programma: manca la tabella %2.")
                          .arg(parametri.descrizione(), QLatin1String(tabella));
            // Closed on every failure after opening, so a caller never receives a connection that
            // is open but unchecked.
            db.close();
            return false;
        }
    }
    // Every connection says who works on it, so the history signs its changes.
    QString errore;
    if (!ContestoOperatore::Applica(db, &errore)) {
        m_errore =
            QStringLiteral("Impossibile aprire il database %1.\n%2").arg(parametri.descrizione(), errore);
        db.close();
        return false;
    }
    return true;
}

bool TDataMod::tabellaEsiste(const QString& tabella, QSqlError* errore) const {
    QSqlQuery q(DB());
    q.prepare(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
    q.addBindValue(tabella.toUpper());
    // A failed query also gives false; the error handed back lets Connetti tell a lost connection
    // from a missing table.
    const bool trovata = q.exec() && q.next();
    if (errore)
        *errore = q.lastError();
    return trovata;
}

TDataMod* TDataMod::corrente() {
    return dataModCorrente;
}

void TDataMod::impostaCorrente(TDataMod* dataMod) {
    dataModCorrente = dataMod;
}

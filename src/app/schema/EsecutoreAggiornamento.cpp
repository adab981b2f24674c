#include "EsecutoreAggiornamento.h"

#include "EseguiSql.h"
#include "PreparaAggiornamento.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

QList<int> EsitoAggiornamento::falliti() const {
    QList<int> numeri;
    for (const PassoEseguito& passo : passi) {
        if (!passo.riuscito)
            numeri << passo.numero;
    }
    return numeri;
}

EsecutoreAggiornamento::EsecutoreAggiornamento(QSqlDatabase db, int livelloDB, QList<int> pendenti,
                                               int livelloAtteso)
    : m_db(db), m_livelloDB(livelloDB), m_pendenti(std::move(pendenti)), m_livelloAtteso(livelloAtteso),
      m_cartellaLog(QDir::current().filePath(QStringLiteral("Logs"))) {}

int EsecutoreAggiornamento::quotaPerPasso() const {
    // A database ahead of the program (level above the expected one) would
    // make the count zero or negative: then only the pending rows count.
    const int mancanti = qMax(0, m_livelloAtteso - m_livelloDB);
    const int passi = m_pendenti.size() + mancanti;
    return passi > 0 ? qMax(1, 100 / passi) : 100;
}

QString EsecutoreAggiornamento::percorsoLog() const {
    const QDate oggi = QDate::currentDate();
    return QDir(m_cartellaLog)
        .filePath(
            QStringLiteral("%1%2%3_AggiornaDBErrors").arg(oggi.year()).arg(oggi.month()).arg(oggi.day()));
}

EsitoAggiornamento EsecutoreAggiornamento::esegui() {
    EsitoAggiornamento esito;
    if (m_pendenti.isEmpty() && m_livelloDB >= m_livelloAtteso) {
        esito.nessunoDaEseguire = true;
        return esito;
    }
    QDir().mkpath(m_cartellaLog);
    assicuraRigaSysdb();
    const int quota = quotaPerPasso();
    m_avanzamento = 0;

    QSet<int> giaEseguiti;
    for (int numero : std::as_const(m_pendenti)) {
        esito.passi << eseguiPasso(numero);
        giaEseguiti.insert(numero);
        avanza(quota);
    }
    for (int numero = m_livelloDB + 1; numero <= m_livelloAtteso; ++numero) {
        // A pending row above the level was just run by the first loop: running
        // it again would fail on what it created and mark it failed for good.
        if (!giaEseguiti.contains(numero))
            esito.passi << eseguiPasso(numero);
        aggiornaLivello();
        avanza(quota);
    }
    m_avanzamento = 100;
    if (suAvanzamento)
        suAvanzamento(m_avanzamento);

    esito.successo = esito.falliti().isEmpty();
    if (esito.successo) {
        aggiornaVersione();
        QFile::remove(percorsoLog());
    }
    return esito;
}

PassoEseguito EsecutoreAggiornamento::eseguiPasso(int numero) {
    PassoEseguito passo;
    passo.numero = numero;
    if (const PassoAggiornamento* definizione = PassiAggiornamento::trova(numero))
        passo.descrizione = definizione->descrizione;

    const EsitoPreparazione preparazione = PreparaAggiornamento(m_db, numero);
    if (!preparazione.riuscita) {
        passo.errore = preparazione.errore;
    } else if (preparazione.istruzione.vuota()) {
        passo.riuscito = true;
    } else {
        passo.riuscito = EseguiEConferma(m_db, preparazione.istruzione.testo, preparazione.istruzione.valori,
                                         &passo.errore);
    }
    if (passo.riuscito)
        passo.riuscito =
            EseguiEConferma(m_db, QStringLiteral("UPDATE TB_SYSSQL\nSET BESEGUITO = 'S'\nWHERE IDSQL = ?"),
                            {numero}, &passo.errore);
    if (!passo.riuscito) {
        marca(numero, QStringLiteral("E"));
        registraErrore(passo);
    }
    if (suPasso)
        suPasso(passo);
    return passo;
}

void EsecutoreAggiornamento::marca(int numero, const QString& esito) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("UPDATE TB_SYSSQL\nSET BESEGUITO = ?\nWHERE IDSQL = ?"));
    q.addBindValue(esito);
    q.addBindValue(numero);
    q.exec();
}

void EsecutoreAggiornamento::avanza(int quota) {
    m_avanzamento = qMin(100, m_avanzamento + quota);
    if (suAvanzamento)
        suAvanzamento(m_avanzamento);
}

void EsecutoreAggiornamento::aggiornaLivello() {
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("UPDATE TB_SYSDB\nSET DB_UPDATE = \n"
                          "(SELECT MAX(IDSQL) FROM TB_SYSSQL WHERE BESEGUITO = 'S')"));
}

void EsecutoreAggiornamento::aggiornaVersione() {
    QSqlQuery massimi(m_db);
    if (!massimi.exec(
            QStringLiteral("SELECT MAX(IDB_MAJOR) iDbMajor,\n MAX(IDB_MINOR) iDbMinor,\n"
                           " MAX(IDB_RELEASE) iDbRelease\nFROM TB_SYSSQL\nWHERE BESEGUITO = 'S'")) ||
        !massimi.next() || massimi.value(0).isNull())
        return;
    QSqlQuery aggiorna(m_db);
    aggiorna.prepare(QStringLiteral("UPDATE TB_SYSDB\nSET DB_MAJOR = ?,\nDB_MINOR = ?,\nDB_RELEASE = ?"));
    aggiorna.addBindValue(massimi.value(0).toInt());
    aggiorna.addBindValue(massimi.value(1).toInt());
    aggiorna.addBindValue(massimi.value(2).toInt());
    aggiorna.exec();
}

void EsecutoreAggiornamento::assicuraRigaSysdb() {
    // Without its one row the level could never be recorded, and every start
    // would run all the steps again.
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM TB_SYSDB")) && q.next() && q.value(0).toInt() == 0)
        q.exec(QStringLiteral(
            "INSERT INTO TB_SYSDB (DB_MAJOR, DB_MINOR, DB_RELEASE, DB_UPDATE) VALUES (0, 0, 0, 0)"));
}

void EsecutoreAggiornamento::registraErrore(const PassoEseguito& passo) {
    QFile log(percorsoLog());
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&log);
    out << "Agg. n° " << passo.numero << " - " << passo.descrizione << "\n" << passo.errore << "\n\n";
}

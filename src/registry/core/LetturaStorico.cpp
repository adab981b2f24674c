/*
 * Reads one donor's change history from TB_STORICO and turns it into display words and CSV rows.
 * Leggi builds its WHERE clause from the filter and binds the values in the same order as the
 * placeholders it appends. Operatori lists the distinct operators for that donor and writes an
 * unsigned change as "", which is the same convention FiltroStorico::operatore uses to ask for
 * NULL rows. NomeTabella, NomeOperazione and NomeOperatore map stored codes to words and hand back
 * any code they don't know unchanged. RigheCsv relies on them and keeps the column order of
 * IntestazioneCsv.
 */
#include "LetturaStorico.h"

#include "ErroreSql.h"

#include <QSqlQuery>
#include <QVariant>

namespace LetturaStorico {

bool Leggi(QSqlDatabase db, const FiltroStorico& filtro, QList<VoceStorico>* voci, QString* errore) {
    QString sql =
        QStringLiteral("SELECT DMOMENTO, SOPERATORE, SPOSTAZIONE, SUTENTEDB, STABELLA, SOPERAZIONE, "
                       "SCHIAVE, SCAMPO, SVECCHIO, SNUOVO FROM TB_STORICO WHERE ITESSERA = ?");
    // The card number is always the first bound value, because the base query ends with its
    // placeholder; each optional condition below appends its own value in the same order as its
    // "?".
    QVariantList valori{filtro.tessera};
    if (filtro.dal.isValid()) {
        sql += QStringLiteral(" AND DMOMENTO >= ?");
        valori << QDateTime(filtro.dal, QTime(0, 0));
    }
    if (filtro.al.isValid()) {
        sql += QStringLiteral(" AND DMOMENTO < ?");
        // The end date is inclusive because the query compares against the next midnight with "<".
        // For example, al = 10/03 binds 11/03 00:00, so every change made on 10/03 is kept.
        valori << QDateTime(filtro.al.addDays(1), QTime(0, 0));
    }
    if (filtro.operatore) {
        // An empty name asks for unsigned changes, so "IS NULL" is used and no value is bound; the
        // count of placeholders and bound values still matches.
        if (filtro.operatore->isEmpty()) {
            sql += QStringLiteral(" AND SOPERATORE IS NULL");
        } else {
            sql += QStringLiteral(" AND SOPERATORE = ?");
            valori << *filtro.operatore;
        }
    }
    // ID_STORICO breaks ties between rows that share the same moment, so the order stays stable.
    sql += QStringLiteral(" ORDER BY DMOMENTO DESC, ID_STORICO DESC");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& valore : valori)
        q.addBindValue(valore);
    // On failure only errore is written, and only when it is not null; voci keeps whatever it held
    // before.
    if (!q.exec()) {
        if (errore)
            *errore = TestoErrore(q.lastError());
        return false;
    }
    // voci must be non-null. It is cleared only once the query has run, so earlier contents
    // survive a failed read.
    voci->clear();
    while (q.next()) {
        // The value indices follow the SELECT column order. vecchio and nuovo stay QVariant so
        // that a NULL stays distinguishable from an empty text.
        voci->append({q.value(0).toDateTime(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString().trimmed(), q.value(4).toString().trimmed(),
                      q.value(5).toString().trimmed(), q.value(6).toString(), q.value(7).toString().trimmed(),
                      q.value(8), q.value(9)});
    }
    return true;
}

// A failed query returns an empty list, which looks the same as a donor with no recorded changes.
QStringList Operatori(QSqlDatabase db, int tessera) {
    QSqlQuery q(db);
    // COALESCE turns NULL operators into '', and "ORDER BY 1" sorts that entry before every name.
    q.prepare(QStringLiteral("SELECT DISTINCT COALESCE(SOPERATORE, '') FROM TB_STORICO WHERE ITESSERA = ? "
                             "ORDER BY 1"));
    q.addBindValue(tessera);
    QStringList operatori;
    if (q.exec()) {
        while (q.next())
            operatori << q.value(0).toString();
    }
    return operatori;
}

QString NomeTabella(const QString& tabella) {
    static const QHash<QString, QString> nomi = {
        {QStringLiteral("TB_DONATORI"), QStringLiteral("Donatore")},
        {QStringLiteral("TB_DONAZIONI"), QStringLiteral("Donazione")},
        {QStringLiteral("TB_BENEMERENZE"), QStringLiteral("Benemerenza")},
        {QStringLiteral("TB_CONSEGNATI"), QStringLiteral("Consegna")},
        {QStringLiteral("TB_ABILITAZIONI"), QStringLiteral("Abilitazione")},
        {QStringLiteral("TB_INTERVALLI"), QStringLiteral("Intervallo personalizzato")},
        {QStringLiteral("TB_SIMPATIZZANTI"), QStringLiteral("Simpatizzante")},
        {QStringLiteral("TB_PASSWORD"), QStringLiteral("Operatore")},
    };
    // Any table missing from the map comes back as its own name.
    return nomi.value(tabella, tabella);
}

QString NomeOperazione(const QString& operazione) {
    if (operazione == QLatin1String("I"))
        return QStringLiteral("Inserimento");
    if (operazione == QLatin1String("U"))
        return QStringLiteral("Modifica");
    if (operazione == QLatin1String("D"))
        return QStringLiteral("Eliminazione");
    // Codes other than I, U and D come back unchanged.
    return operazione;
}

QString NomeOperatore(const QString& operatore) {
    return operatore.isEmpty() ? QStringLiteral("(nessun operatore)") : operatore;
}

QStringList IntestazioneCsv() {
    return {QStringLiteral("momento"),   QStringLiteral("operatore"), QStringLiteral("postazione"),
            QStringLiteral("utente_db"), QStringLiteral("tabella"),   QStringLiteral("operazione"),
            QStringLiteral("chiave"),    QStringLiteral("campo"),     QStringLiteral("vecchio"),
            QStringLiteral("nuovo")};
}

// Each row follows the column order of IntestazioneCsv. The operator and operation become words,
// while the table stays as its stored name.
QList<QVariantList> RigheCsv(const QList<VoceStorico>& voci) {
    QList<QVariantList> righe;
    for (const VoceStorico& v : voci)
        righe << QVariantList{v.momento,    NomeOperatore(v.operatore),
                              v.postazione, v.utenteDb,
                              v.tabella,    NomeOperazione(v.operazione),
                              v.chiave,     v.campo,
                              v.vecchio,    v.nuovo};
    return righe;
}

} // namespace LetturaStorico

/*
 * Reads donation types and section group names from the database, and builds the pieces of list
 * statements and titles that several lists share; both readers trim the texts they return.
 */
#include "CriteriElenco.h"

#include <QSqlQuery>
#include <QStringList>

namespace CriteriElenco {

QList<TipoDonazione> TipiDonazione(QSqlDatabase db) {
    QList<TipoDonazione> tipi;
    QSqlQuery q(db);
    // A failed query gives an empty list, and no error is reported.
    if (q.exec(
            QStringLiteral("SELECT IDTIPODONAZ, SDESCRIZIONE FROM TB_TIPODONAZIONI ORDER BY SDESCRIZIONE")))
        while (q.next())
            tipi.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return tipi;
}

std::optional<QString> NomeGruppo(QSqlDatabase db, int idGruppo, int idSezione) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT SGRUPPOSEZIONE FROM TB_SEZ_GRUPPI WHERE IDGRUPPO = :GRUPPO AND IDSEZIONE = "
                       ":SEZIONE"));
    q.bindValue(QStringLiteral(":GRUPPO"), idGruppo);
    q.bindValue(QStringLiteral(":SEZIONE"), idSezione);
    // Only the first matching row is used; a query error and a missing group both give nullopt.
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toString().trimmed();
}

QString CondizioneTipi(const QList<TipoDonazione>& tipi, const QString& colonna, QVariantMap& valori) {
    QStringList termini;
    for (int i = 0; i < tipi.size(); ++i) {
        // Each type gets its own parameter, TIPO1, TIPO2, … in list order, so two types give " AND
        // (IDTIPO = :TIPO1 OR IDTIPO = :TIPO2)"; a second call with the same map and list rebinds
        // the same names to the same codes.
        const QString nome = QStringLiteral("TIPO%1").arg(i + 1);
        valori.insert(nome, tipi.at(i).codice);
        termini << QStringLiteral("%1 = :%2").arg(colonna, nome);
    }
    return QStringLiteral(" AND (") + termini.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString DescrizioniTipi(const QList<TipoDonazione>& tipi) {
    QStringList descrizioni;
    for (const TipoDonazione& t : tipi)
        descrizioni << t.descrizione;
    return descrizioni.join(QLatin1Char(','));
}

QString DataTitolo(const QDate& data) {
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString TestoOrdine(Ordine ordine) {
    return ordine == Ordine::Tessera ? QStringLiteral(" - Ordinati per Tessera")
                                     : QStringLiteral(" - Ordinati per Donatore");
}

} // namespace CriteriElenco

/*
 * Reads the newsletter screen's choices from the database with forward-only queries. A failing
 * query gives an empty list or no donor; no error is reported.
 */
#include "ScelteGiornalini.h"

#include <QSqlQuery>
#include <QVariant>

QList<QPair<QString, QString>> ScelteGiornalini::TipiDonazione(QSqlDatabase db) {
    QList<QPair<QString, QString>> tipi;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(
            QStringLiteral("SELECT IDTIPODONAZ, SDESCRIZIONE FROM TB_TIPODONAZIONI WHERE BINCREMENTA = 'S' "
                           "ORDER BY SDESCRIZIONE")))
        while (q.next())
            tipi.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return tipi;
}

QStringList ScelteGiornalini::GruppiSanguigni(QSqlDatabase db) {
    QStringList gruppi;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT SGRUPPO FROM TB_GRUPPI ORDER BY SGRUPPO")))
        while (q.next())
            gruppi << q.value(0).toString().trimmed();
    return gruppi;
}

std::optional<ScelteGiornalini::Donatore> ScelteGiornalini::CercaDonatore(QSqlDatabase db,
                                                                          const QString& testo) {
    // Spaces are collapsed first. Text that converts to an integer, such as "123", is looked up as
    // an exact card number. Anything else is a case-insensitive prefix of the surname or of
    // "surname name", so "ROSSI M" finds "ROSSI MARIO".
    const QString cercato = testo.simplified();
    if (cercato.isEmpty())
        return std::nullopt;
    QSqlQuery q(db);
    bool numero = false;
    const int tessera = cercato.toInt(&numero);
    if (numero) {
        q.prepare(QStringLiteral("SELECT ITESSERA, SCOGNOME, SNOME FROM TB_DONATORI WHERE ITESSERA = ?"));
        q.addBindValue(tessera);
    } else {
        q.prepare(QStringLiteral("SELECT FIRST 1 ITESSERA, SCOGNOME, SNOME FROM TB_DONATORI "
                                 "WHERE UPPER(SCOGNOME) STARTING WITH ? OR UPPER(SCOGNOME || ' ' || SNOME) "
                                 "STARTING WITH ? ORDER BY SCOGNOME, SNOME, ITESSERA"));
        q.addBindValue(cercato.toUpper());
        q.addBindValue(cercato.toUpper());
    }
    // Empty text, a failed query or no matching row all give no donor.
    if (!q.exec() || !q.next())
        return std::nullopt;
    // The name is the surname and first name, each trimmed, joined by one space.
    return Donatore{q.value(0).toInt(),
                    (q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed())};
}

#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

/// The blood group line shown beside "Gruppo :" and printed.
namespace GruppoDonatore {

/// StaStGruppo1: the descriptions of the five sub-group 1 values
/// (IDSOTTOGR1_1 to _5) in position order, joined with nothing between them.
/// descrizioni maps ISOTTOGRUPPO1 to SDESCRIZIONE.
QString StaStGruppo1(const QVariantMap& valori, const QMap<int, QString>& descrizioni);

/// The descriptions of sub-group 1 (TB_SOTTOGRUPPI1) by number, trimmed.
/// False with the engine's text in errore when the table cannot be read.
bool DescrizioniSottogruppo1(QSqlDatabase db, QMap<int, QString>* descrizioni, QString* errore = nullptr);

/// StaStGruppo1 as an SQL expression over a row of TB_DONATORI, for the
/// filter dialog.
QString EspressioneStaStGruppo1();

/// StaGruppo: empty without a group; otherwise the group, " Rh " and the
/// Rh factor when there is one, then the sub-groups 1 to 4 each after a blank.
QString StaGruppo(const QVariantMap& valori, const QString& staStGruppo1);

} // namespace GruppoDonatore

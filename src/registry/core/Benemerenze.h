#pragma once

#include "EseguiSql.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

/// Merit award rows: one row per donor and milestone in TB_BENEMERENZE,
/// born not delivered.
namespace Benemerenze {

/// Rebuilds the award rows of one donor: for every milestone when
/// traguardo is 0, otherwise for that milestone only. Delete and insert run in
/// one transaction, so a failure leaves the donor's rows as they were.
[[nodiscard]] bool CreaBenemerenze(QSqlDatabase db, int tessera, int traguardo, QString* errore);

/// The statements of CreaBenemerenze, for a caller that runs them inside a
/// larger unit of work of its own (the donor's save).
QList<IstruzioneSql> IstruzioniDonatore(int tessera, int traguardo);

/// The same for every donor at once, in one set-based pass.
[[nodiscard]] bool CreaBenemerenzePerTutti(QSqlDatabase db, int traguardo, QString* errore);

/// The statements of CreaBenemerenzePerTutti, for a caller that runs them
/// inside a larger unit of work of its own.
QList<IstruzioneSql> IstruzioniPerTutti(int traguardo);

} // namespace Benemerenze

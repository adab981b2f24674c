#pragma once

#include <QSqlDatabase>
#include <QString>

/// The data work some steps do while being prepared. Each runs in one
/// transaction (or under a savepoint of the step's transaction): it either
/// completes or leaves the data as it was.
namespace LavoriPassi {

/// Step 14: numbers the existing donations in date order.
[[nodiscard]] bool NumeraDonazioni(QSqlDatabase db, QString* errore);
/// Step 18: numbers the existing donors in card order.
[[nodiscard]] bool NumeraDonatori(QSqlDatabase db, QString* errore);
/// Step 50: gives each milestone its id, then its generator and trigger.
[[nodiscard]] bool NumeraTraguardi(QSqlDatabase db, QString* errore);
/// Step 68: the donor-number index, and the counting procedures and
/// triggers of the donations made to stand aside for a marked transaction.
[[nodiscard]] bool ContatoriPerTransazione(QSqlDatabase db, QString* errore);
/// True when the eight counting triggers of TB_DONAZIONI know the mark.
bool ContatoriPerTransazioneApplicati(QSqlDatabase db);

} // namespace LavoriPassi

#pragma once

#include <QSqlDatabase>
#include <QString>

/// Milestones and the award rows every donor has for each of them.
namespace Traguardi {

/// A new milestone: every donor gets a not-delivered award row for it.
[[nodiscard]] bool DopoInserimento(QSqlDatabase db, int traguardo, QString* errore);

/// An edited milestone: the donors' rows keep their hand-over state and
/// take the new description.
[[nodiscard]] bool DopoModifica(QSqlDatabase db, int traguardo, QString* errore);

/// Removes the milestone and every donor's award row for it, together.
[[nodiscard]] bool Elimina(QSqlDatabase db, int traguardo, QString* errore);

} // namespace Traguardi

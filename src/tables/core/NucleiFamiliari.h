#pragma once

#include <QSqlDatabase>
#include <QString>

/// Family units: a head of family (a donor) and the donors whose
/// ID_FAMIGLIA holds his card number. One level only.
namespace NucleiFamiliari {

enum class Esito { Aggiunto, EGiaCapofamiglia, InAltroNucleo, CapoInAltroNucleo, Errore };

/// Makes the donor a member of the head's family, unless he heads a family
/// himself (this one included) or already belongs to one, or the head has
/// meanwhile become a member of a family: families keep one level.
Esito Aggiungi(QSqlDatabase db, int capo, int tessera, QString* errore);

/// Takes the member out of his family.
[[nodiscard]] bool Rimuovi(QSqlDatabase db, int tessera, QString* errore);

/// The head of the donor's family: his own card when he belongs to none.
int CapoDi(QSqlDatabase db, int tessera);

} // namespace NucleiFamiliari

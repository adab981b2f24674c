#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

/// The checks an operator row passes before it is saved, and the rule that
/// keeps one level-0 operator.
namespace RegoleOperatori {

inline constexpr int kLunghezzaMinima = 8;
inline constexpr int kLunghezzaMassima = 33;

/// An operator row as the screen is about to save it.
struct DatiOperatore {
    QString codice;
    QString codiceVecchio;                ///< the code the row had, empty for a new row
    std::optional<QString> passwordNuova; ///< typed in this edit, if any
    bool passwordSalvata = false;         ///< the row already has a stored password
    QVariant livello;
};

/// A refusal: its message and the column the operator is sent back to.
struct Rifiuto {
    QString testo;
    QString colonna;
};

/// The checks in order; the first that fails refuses the save.
std::optional<Rifiuto> Controlla(QSqlDatabase db, const DatiOperatore& dati);

/// True when another level-0 operator than this one exists, so this one may go.
bool PuoEssereEliminato(QSqlDatabase db, const QString& codice);

/// The text shown in the password column: one "*" a character, as many as fit.
QString Asterischi(const QString& password);

} // namespace RegoleOperatori

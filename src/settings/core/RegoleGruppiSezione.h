#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

/// The groups a section is divided into (TB_SEZ_GRUPPI): the checks before
/// a group is saved or deleted and the donors' group that follows.
namespace RegoleGruppiSezione {

inline const QString kTitolo = QStringLiteral("Gruppi Sezione");
inline const QString kNomeMancante = QStringLiteral("Impossibile proseguire. Descrizione Gruppo Mancante!");
inline const QString kNomeDuplicato = QStringLiteral("Impossibile proseguire. Descrizione Gruppo Duplicata!");
inline const QString kDonatoriAssegnati =
    QStringLiteral("Tutti i donatori sono stati assegnati al Gruppo Inserito!");
inline const QString kDonatoriNelGruppo =
    QStringLiteral("Impossibile proseguire. Esistono dei donatori per il gruppo che si vuole cancellare!");

/// The refusal of a group about to be saved: a blank name, or a name another
/// group of the section already has. idGruppo is the row's own number (null
/// for a new row), so saving a group unchanged is not a duplicate of itself.
std::optional<QString> ControllaNome(QSqlDatabase db, int idSezione, const QVariant& idGruppo,
                                     const QString& nome);

/// After a group is saved: when it is the section's only group, every donor
/// is put in it. Returns true when the donors were moved.
[[nodiscard]] bool AssegnaUnicoGruppo(QSqlDatabase db, int idSezione, QString* errore);

/// What deleting a group means.
enum class Cancellazione {
    Consentita,  ///< nobody is in the group
    UnicoGruppo, ///< the last group: allowed, and every donor then has no group
    Rifiutata    ///< donors are in the group
};
Cancellazione PuoCancellare(QSqlDatabase db, int idSezione, int idGruppo);

/// After the last group is deleted: no donor has a group any longer.
[[nodiscard]] bool LiberaDonatori(QSqlDatabase db, QString* errore);

} // namespace RegoleGruppiSezione

#pragma once

#include <QSettings>
#include <QString>

#include <memory>

/// The settings of this workstation: organisation "Pralo", application
/// NomeProgramma, in the groups "Settings/VisualizzaOpzioni",
/// "Settings/Stampa" and "Settings/Varie".
namespace ImpostazioniPostazione {

inline const QString kVisualizzaOpzioni = QStringLiteral("Settings/VisualizzaOpzioni");
inline const QString kStampa = QStringLiteral("Settings/Stampa");
inline const QString kVarie = QStringLiteral("Settings/Varie");

/// A settings object on the workstation's store, open on the group given.
std::unique_ptr<QSettings> apri(const QString& gruppo);

} // namespace ImpostazioniPostazione

/*
 * Opens QSettings for organisation "Pralo" and the session's program name, or "Donatori" when that
 * is empty. The object is positioned inside the requested group, so keys are relative to it. The
 * caller owns the returned object.
 */
#include "ImpostazioniPostazione.h"

#include "Sessione.h"

namespace ImpostazioniPostazione {

std::unique_ptr<QSettings> apri(const QString& gruppo) {
    const QString applicazione =
        sessione().NomeProgramma.isEmpty() ? QStringLiteral("Donatori") : sessione().NomeProgramma;
    auto impostazioni = std::make_unique<QSettings>(QStringLiteral("Pralo"), applicazione);
    impostazioni->beginGroup(gruppo);
    return impostazioni;
}

} // namespace ImpostazioniPostazione

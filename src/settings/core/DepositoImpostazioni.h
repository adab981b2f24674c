#pragma once

#include "DepositoSegreti.h"

/// Secrets in the workstation's settings file, group "Settings/Varie": the
/// store of last resort, used when no keychain service runs. The file is
/// readable by its owner only.
class DepositoImpostazioni : public DepositoSegreti {
public:
    std::optional<QString> leggi(const QString& nome) override;
    [[nodiscard]] bool scrivi(const QString& nome, const QString& valore, QString* errore) override;
    QString descrizione() const override;
    /// Removes the secret from the file (once a keychain holds it).
    void cancella(const QString& nome);
};

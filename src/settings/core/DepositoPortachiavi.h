#pragma once

#include "DepositoImpostazioni.h"

/// Secrets in the system keychain (Secret Service, KWallet, macOS Keychain,
/// Windows Credential Store). When no keychain service answers, the secret
/// goes to the settings file instead and descrizione() says so.
class DepositoPortachiavi : public DepositoSegreti {
public:
    std::optional<QString> leggi(const QString& nome) override;
    [[nodiscard]] bool scrivi(const QString& nome, const QString& valore, QString* errore) override;
    QString descrizione() const override;

private:
    QString servizio() const;

    DepositoImpostazioni m_riserva;
    bool m_senzaPortachiavi = false;
};

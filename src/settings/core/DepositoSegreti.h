#pragma once

#include <QString>

#include <memory>
#include <optional>

/// Where the workstation keeps a secret such as the SMS account's password.
/// The program uses the system keychain; tests install a store of their own.
class DepositoSegreti {
public:
    virtual ~DepositoSegreti() = default;

    /// The secret under the name, or nothing when none is kept.
    virtual std::optional<QString> leggi(const QString& nome) = 0;
    /// Keeps the secret; false with a reason when it cannot be kept.
    virtual bool scrivi(const QString& nome, const QString& valore, QString* errore) = 0;
    /// A sentence telling the operator where secrets end up.
    virtual QString descrizione() const = 0;
};

/// The store in use: the system keychain when one answers, otherwise the
/// workstation's settings file.
DepositoSegreti& depositoSegreti();

/// Replaces the store in use (nullptr restores the keychain's).
void ImpostaDepositoSegreti(std::unique_ptr<DepositoSegreti> deposito);

/// The SMS account's password, as kept by the store in use ("PwdSMS").
inline const QString kSegretoPasswordSMS = QStringLiteral("PwdSMS");

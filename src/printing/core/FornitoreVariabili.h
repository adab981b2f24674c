#pragma once

#include <QString>
#include <QVariant>

#include <optional>

/// Answers the program's variables a template asks for, and the section's
/// logo. The main window installs one for the whole run.
class FornitoreVariabili {
public:
    virtual ~FornitoreVariabili() = default;
    /// The value of a variable; nullopt when the program has no such name.
    virtual std::optional<QVariant> variabile(const QString& nome) const = 0;
    /// The image file for pictures named exactly "logo"; empty when none.
    virtual QString fileLogo() const = 0;

    /// The installed provider; nullptr when none (no variables, no logo).
    static const FornitoreVariabili* corrente();
    /// Installs a provider; returns the previous one.
    static const FornitoreVariabili* imposta(const FornitoreVariabili* fornitore);
};

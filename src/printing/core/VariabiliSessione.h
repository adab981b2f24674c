#pragma once

#include "FornitoreVariabili.h"

/// The session's answers: "Sede" the section's name, "Dati" its address
/// lines as one text, "Data" the date kept for printed forms; the logo set
/// in the options.
class VariabiliSessione : public FornitoreVariabili {
public:
    std::optional<QVariant> variabile(const QString& nome) const override;
    QString fileLogo() const override;

    /// The text of the memo "Dati": the section's name, then its lines.
    static QString intestazione();
};

#pragma once

#include "Espressione.h"

#include <QString>

#include <memory>
#include <vector>

/// The text of a memo split into literal pieces and [expressions]; "[[" is a
/// literal "[". Parsed once when the report is prepared.
class TestoCompilato {
public:
    /// False, with a message, when an expression is unclosed or invalid.
    bool compila(const QString& testo, QString& errore);

    /// The text with every expression replaced by its value; trasforma, when
    /// given, is applied to each value (rich text escapes it).
    QString valuta(ContestoEspressione& contesto, QString& errore,
                   QString (*trasforma)(const QString&) = nullptr) const;

    std::vector<const Espressione::Nodo*> aggregati() const;

private:
    struct Pezzo {
        QString letterale;
        std::shared_ptr<Espressione> espressione;
    };
    std::vector<Pezzo> m_pezzi;
};

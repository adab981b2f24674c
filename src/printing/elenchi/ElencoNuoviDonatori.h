#pragma once

#include "StampaElenco.h"

#include <QDate>

/// The donors enrolled in a period.
class ElencoNuoviDonatori {
public:
    struct Opzioni {
        QDate dal;
        QDate al;
        bool intestazione = true;
    };

    static StampaElenco Componi(const Opzioni& opzioni);
};

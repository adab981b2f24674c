#pragma once

#include "StampaElenco.h"

/// The merit awards handed over, one row per donor and award, with the
/// date of the donor's last donation.
class ElencoBenemerenze {
public:
    struct Opzioni {
        bool intestazione = true;
    };

    static StampaElenco Componi(const Opzioni& opzioni);
};

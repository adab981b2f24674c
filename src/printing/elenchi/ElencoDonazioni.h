#pragma once

#include "CriteriElenco.h"
#include "StampaElenco.h"

/// The donations of a day or a period, by day and type, with the count of
/// each day and type.
class ElencoDonazioni {
public:
    struct Opzioni {
        QDate dal;
        QDate al;
        QList<CriteriElenco::TipoDonazione> tipi; ///< never empty
        CriteriElenco::Ordine ordine = CriteriElenco::Ordine::Tessera;
        CriteriElenco::GruppoSezione gruppo;
        bool intestazione = true;
    };

    static StampaElenco Componi(const Opzioni& opzioni);
};

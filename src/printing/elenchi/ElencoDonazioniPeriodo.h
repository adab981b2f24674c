#pragma once

#include "CriteriElenco.h"
#include "StampaElenco.h"

/// The donors who gave in a period, each with the donations of the
/// selected types, optionally only those in one state or with a minimum
/// number of such donations.
class ElencoDonazioniPeriodo {
public:
    struct Opzioni {
        QDate dal;
        QDate al;
        QList<CriteriElenco::TipoDonazione> tipi; ///< never empty
        QString stato = QStringLiteral("T");      ///< "T" every state, or a state letter
        int minimo = 1;                           ///< 1 to 999
        CriteriElenco::Ordine ordine = CriteriElenco::Ordine::Tessera;
        CriteriElenco::GruppoSezione gruppo;
        bool intestazione = true;
        bool dettaglio = false; ///< shows each donor's donations
    };

    static StampaElenco Componi(const Opzioni& opzioni);
};

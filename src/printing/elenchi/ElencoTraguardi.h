#pragma once

#include "CriteriElenco.h"
#include "StampaElenco.h"

/// The donors who reached a milestone within a range in a period: each row
/// is the donation whose progressive number equals the milestone's.
class ElencoTraguardi {
public:
    struct Opzioni {
        int da = 0; ///< numbers of donations of the first and last milestone
        int a = 0;
        QDate dal;
        QDate al;
        QString citta; ///< empty: every city
        CriteriElenco::GruppoSezione gruppo;
        bool intestazione = true;
    };

    /// A milestone as the range drop-downs list it.
    struct Traguardo {
        QString descrizione;
        int donazioni = 0;
    };

    /// The milestones in number-of-donations order.
    static QList<Traguardo> Traguardi(QSqlDatabase db);

    static StampaElenco Componi(const Opzioni& opzioni);
};

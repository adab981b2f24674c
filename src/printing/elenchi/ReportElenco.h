#pragma once

#include "StampaElenco.h"

#include <QSqlDatabase>

#include <memory>

class Report;
class SorgenteDati;

/// Turns a composed list into a report ready to prepare.
class ReportElenco {
public:
    /// Checks that the list has something to show, loads its template, fills
    /// "Dati", "BandIntesta", "Titolo", "Sottotitolo" and the objects the
    /// options show or hide, and gives the template its data sets. False when
    /// nothing is to be printed: the operator has been told why (an empty
    /// list or a database error). A fault of the template stays in
    /// report.errore(), for whoever runs the report to show.
    static bool Prepara(const StampaElenco& elenco, QSqlDatabase db, Report& report);

    /// The data set a statement of the list gives its template; with a
    /// limit, no more than that many rows (the designer's preview).
    static std::shared_ptr<SorgenteDati> Sorgente(const StampaElenco::Dati& dati, QSqlDatabase db,
                                                  int limite = 0);
};

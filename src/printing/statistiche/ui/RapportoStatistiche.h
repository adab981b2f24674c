#pragma once

#include "StatisticheAnno.h"

#include <QString>

/// The yearly report for the members' assembly, as a PDF: a cover with the
/// section's name, the year and its main figures, then one page for each
/// chart with the table of its numbers, every page numbered.
namespace RapportoStatistiche {

struct Intestazione {
    QString sezione;
    QString gruppo; ///< empty: the whole section
};

/// Writes the report; false with the reason when the file cannot be written
/// whole (nothing is left under its name then).
bool ScriviPdf(const StatisticheAnno::Riepilogo& riepilogo, const Intestazione& intestazione, const QString& file,
               int* pagine, QString* errore);

} // namespace RapportoStatistiche

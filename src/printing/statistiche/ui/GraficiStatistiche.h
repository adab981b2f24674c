#pragma once

#include "StatisticheAnno.h"

#include <QList>
#include <QString>
#include <QStringList>

class QChart;

/// The year's charts, each with the table of its numbers: the same for the
/// "Statistiche" screen and for the yearly report in PDF.
namespace GraficiStatistiche {

/// One chart's numbers as a small table: a header row, then one row per line.
struct Tabella {
    QStringList intestazione;
    QList<QStringList> righe;
};

struct Grafico {
    QString titolo;
    Tabella tabella;
};

/// The charts in the order the screen and the report show them: donations
/// per month against last year, the age and sex of active donors, blood
/// groups, new/lapsed/returning over ten years, the donation index over ten years.
QList<Grafico> Elenco(const StatisticheAnno::Riepilogo& riepilogo);

/// The chart of that position in Elenco(), new, owned by the caller.
QChart* Crea(const StatisticheAnno::Riepilogo& riepilogo, int posizione);

} // namespace GraficiStatistiche

#pragma once

#include "CriteriElenco.h"
#include "CriterioFiltro.h"
#include "StampaElenco.h"

#include <QMap>

/// The donor register's printouts: the card of one donor, the cards of a
/// selection, the list of a selection.
namespace StampaDonatori {

enum Scelta { kScheda = 1, kSchede = 2, kElenco = 3, kAnnulla = 9 };
enum class Ordine { Tessera, Codice, Nominativo, Gruppo };

struct Opzioni {
    int scelta = kScheda;
    bool pensionati = false;
    int tessera = 0;                     ///< the card of one donor
    CriteriElenco::GruppoSezione gruppo; ///< the operator's section group
    Ordine ordine = Ordine::Tessera;
    QString condizione;            ///< the print filter's condition, already made safe
    QList<CriterioFiltro> criteri; ///< the print filter's criteria, for the subtitle
    bool intestazione = true;
};

/// The fields the print filter offers, with their labels, in order.
QList<QPair<QString, QString>> CampiFiltro();

/// The list's subtitle: each criterion in words, joined by " - ", then the order.
QString Sottotitolo(const QList<CriterioFiltro>& criteri, Ordine ordine);

/// The printout the options ask for, with the data sets frDonatori.sqlStampa,
/// sqlStampaAbilitazioni and sqlSottostampa.
StampaElenco Componi(const Opzioni& opzioni);

} // namespace StampaDonatori

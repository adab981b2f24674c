#pragma once

#include "ModoStampa.h"

#include <QString>

class TfrSysDBForm;

/// Prints a table screen's rows as shown, with its template: a pending edit
/// is saved first, the template reads the data set "<screen>.tbSysForm", and
/// its memo "Dati" gets the section heading when asked. intestazione shows or
/// hides the heading band "BandIntesta".
void StampaTabella(TfrSysDBForm& schermata, const QString& modello, bool conDatiSezione, ModoStampa modo,
                   bool intestazione = true);

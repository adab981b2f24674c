#pragma once

#include "SelezioneDonatori.h"

class Report;

/// The lists of "Stampa Indirizzi/Disponibilità Donatori": the people of a
/// selection ("ElencoDonatoriDispo") or the donors of an availability
/// ("ElencoDonatoriDispoSoll"), with the contact the operator asked for.
namespace ElencoGiornalini {

/// The window and data set the templates of this screen read.
inline const QString kDati = QStringLiteral("frStampaGiornalini.sqlSysForm");

/// The description of a donation type, for the subtitle; the code when unknown.
QString DescrizioneTipo(QSqlDatabase db, const QString& tipo);

/// The text of the memo "Recapito": telephone, mobile, e-mail or all three.
QString Recapito(SelezioneDonatori::Recapito recapito);

/// The subtitle: type and date of the availability, blood group and Rh, city,
/// the states checked and the order.
QString Sottotitolo(const SelezioneDonatori::Criteri& criteri, const QString& descrizioneTipo);

/// Loads the list's template and fills it for the rows of a selection.
/// gruppoSezione: the operator's section group name, empty for none.
void Prepara(Report& report, const SelezioneDonatori::Criteri& criteri, const RigheDati& righe,
             const QString& descrizioneTipo, const QString& gruppoSezione, bool intestazione);

} // namespace ElencoGiornalini

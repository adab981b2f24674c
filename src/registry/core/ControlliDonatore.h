#pragma once

#include "Messaggio.h"

#include <QString>
#include <QVariantMap>

#include <optional>

/// The donor field a refusal sends the focus to.
enum class CampoDonatore { Nessuno, Tessera, Cognome, CodiceFiscale };

/// Why a donor cannot be written as he stands: the operator's message, its
/// caption and icon, and where the focus goes.
struct RifiutoDonatore {
    QString testo;
    QString titolo;
    CampoDonatore campo = CampoDonatore::Nessuno;
    Icona icona = Icona::Errore;
};

/// The donor archive a screen or command works on.
enum class Archivio { Donatori, Pensionati };

/// The checks on a donor record that need no database: the save checks in
/// the order the operator meets them, and the telephone warnings. Values are
/// keyed by column name (ITESSERA, SCOGNOME, ...).
namespace ControlliDonatore {

/// Refusal of a record without card number.
RifiutoDonatore SenzaTessera();

/// Refusal of a card number another donor holds, typed into the field or
/// given to a donor being renumbered.
RifiutoDonatore TesseraDuplicata();

/// The first save check the record fails, in the order card number,
/// surname, sex, birth date (donor archive only), Rh of a given group.
std::optional<RifiutoDonatore> ControllaSalvataggio(const QVariantMap& valori, Archivio archivio);

/// The warning on leaving "Telefono :" (landline) or "Cellulare :" (mobile):
/// a landline begins with 0, a mobile with 3. Warnings change nothing.
std::optional<RifiutoDonatore> ControllaTelefono(const QString& colonna, const QString& numero);

} // namespace ControlliDonatore

#pragma once

#include "RigheDati.h"

#include <QDate>
#include <QString>

/// The addresses of a selection as a SYLK spreadsheet, the format spreadsheet
/// programs open as ".xls": a header row "TITOLO", "COGNOME", "NOME",
/// "INDIRIZZO", "CAP", "CITTA", "PR" and one row per person, every cell text
/// (postcodes keep their leading zeros), in the Windows code page.
namespace EsportazioneSylk {

/// The file's name for a day: "20261213_Etichette.xls".
QString NomeProposto(const QDate& oggi);

/// Writes (replaces) the file; false with the reason.
[[nodiscard]] bool Scrivi(const QString& percorso, const RigheDati& righe, QString* errore);

} // namespace EsportazioneSylk

#pragma once

#include <QString>

/// The program folder: LUMA.ini, Dati/, Reports/, Exports/ and Logs/.
///
/// Run from where it was built (or copied by hand) it is the executable's
/// own folder, as on a Windows workstation. Installed by the package (the
/// executable beside ../../share/donatori, where the report templates are)
/// nobody but root may write there, so each user gets a folder of their own,
/// $XDG_DATA_HOME/Donatori (usually ~/.local/share/Donatori). A LUMA.ini
/// beside the executable keeps the executable's folder in any case, and the
/// environment variable LUMA_CARTELLA names any other. An installed
/// program's embedded engine keeps its lock files under the user's cache
/// folder (~/.cache/Donatori/firebird) unless FIREBIRD_LOCK says otherwise.
namespace CartellaProgramma {

inline constexpr const char* kVariabile = "LUMA_CARTELLA";

/// Chooses the folder for this run, from the executable's folder and the
/// environment; on an installed program's first start it makes the folders
/// and copies the report templates, so the designer can change them.
/// False, with the reason, when the folder cannot be prepared.
bool Scegli(const QString& cartellaEseguibile, QString* errore);

/// The folder chosen; the executable's folder until Scegli has run.
QString Percorso();

/// Whether the folder is the user's own (installed, or named by the
/// environment) rather than the executable's.
bool Propria();

/// Where the logs go: Logs/ in the program folder when the program is
/// installed or the folder named, else Logs/ under the current folder.
QString Log();

/// The report templates of an installed executable; empty when it is not installed.
QString ModelliInstallati(const QString& cartellaEseguibile);

} // namespace CartellaProgramma

#pragma once

/// Loads Qt's own Italian texts, so that the standard buttons ("Sì", "No",
/// "Annulla") and the print and file dialogs read as the rest of the
/// program. The texts come with the system (Debian: qt6-translations-l10n);
/// without them Qt's English stays. Call once, after the application object.
void CaricaTraduzioniQt();

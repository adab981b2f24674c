#pragma once

#include <QIcon>

/// Icons that say what their button does: the desktop theme's, by their
/// freedesktop names, or one drawn here when the theme has none.
namespace IconeAzioni {

/// "document-print": a printer.
QIcon stampa();
/// "view-filter": a funnel.
QIcon filtro();

} // namespace IconeAzioni

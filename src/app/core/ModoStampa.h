#pragma once

/// Where a printout goes when the operator asks for it: the preview window
/// (the toolbar's "Anteprima") or the printer through the print dialog
/// ("Stampa").
enum class ModoStampa { Anteprima, Stampante };

#pragma once

/// The answer of a print-choice dialog: the number of the chosen printout,
/// counting from 1, or kAnnulla when the operator pressed Cancel.
class SceltaStampa {
public:
    static constexpr int kAnnulla = 9;

    /// The printout to run, from 1 to scelte; 0 when there is nothing to run:
    /// Cancel says nothing, any other answer "Nessun Report di Stampa Selezionato!".
    static int Valuta(int risultato, int scelte);
};

/*
 * Holds one process-wide provider pointer; imposta swaps it and returns the old one for restoring.
 */
#include "FornitoreVariabili.h"

namespace {
const FornitoreVariabili* installato = nullptr;
}

const FornitoreVariabili* FornitoreVariabili::corrente() {
    return installato;
}

const FornitoreVariabili* FornitoreVariabili::imposta(const FornitoreVariabili* fornitore) {
    const FornitoreVariabili* precedente = installato;
    installato = fornitore;
    return precedente;
}

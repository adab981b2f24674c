/*
 * Holds one process-wide store. It is created as a DepositoPortachiavi on first use and can be
 * replaced through ImpostaDepositoSegreti. After a null replacement, the next call creates a
 * keychain store again.
 */
#include "DepositoSegreti.h"

#include "DepositoPortachiavi.h"

namespace {
std::unique_ptr<DepositoSegreti>& depositoAttuale() {
    static std::unique_ptr<DepositoSegreti> deposito;
    return deposito;
}
} // namespace

DepositoSegreti& depositoSegreti() {
    std::unique_ptr<DepositoSegreti>& deposito = depositoAttuale();
    if (!deposito)
        deposito = std::make_unique<DepositoPortachiavi>();
    return *deposito;
}

void ImpostaDepositoSegreti(std::unique_ptr<DepositoSegreti> deposito) {
    // Replacing the store destroys the previous one, so references obtained earlier from
    // depositoSegreti() no longer refer to a live object.
    depositoAttuale() = std::move(deposito);
}

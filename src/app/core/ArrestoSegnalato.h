#pragma once

#include "Messaggio.h"

#include <functional>

/// Ends the process cleanly when the system asks it to (log-out, shutdown,
/// `systemctl stop`, Ctrl+C for luma). The first SIGTERM or SIGHUP (and
/// SIGINT where asked) is handed over; a second one ends the process at once;
/// and whatever happens, the process is gone two seconds after the first.
namespace ArrestoSegnalato {

/// The program: the first signal calls suRichiesta from the event loop,
/// which is to drop any edit in progress and leave the event loop.
void InstallaPerProgramma(std::function<void(int segnale)> suRichiesta);

/// luma: the first signal says so on standard error and ends the process
/// with 128 + the signal's number. Nothing it had not committed is kept: the
/// engine rolls back the transactions of an attachment that went away.
void InstallaPerRigaDiComando();

/// True once a signal asked the program to end.
bool Richiesto();

/// The clean end is done: the two-second limit no longer applies.
void Concluso();

/// While the program ends on a signal nobody is there to answer: every
/// question gets "No" (or its only button), so an edit in progress is
/// dropped, never saved half-checked.
class RisponditoreArresto : public RisponditoreMessaggi {
public:
    Risposta rispondi(const RichiestaMessaggio& richiesta) override;
};

/// The signal's name for messages and the log ("SIGTERM", ...).
const char* Nome(int segnale);

} // namespace ArrestoSegnalato

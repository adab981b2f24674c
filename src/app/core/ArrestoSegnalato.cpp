/*
 * Turns SIGTERM and SIGHUP (and SIGINT on the command line) into an orderly end. In the program
 * the handler records the signal, arms a two-second alarm and writes the signal's number as one
 * byte into a socket pair. A QSocketNotifier reads the other end of that pair in the event loop
 * and calls the stored callback. Concluso cancels the alarm after a clean end.
 */
#include "ArrestoSegnalato.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ArrestoSegnalato {

namespace {

volatile std::sig_atomic_t g_ricevuto = 0;
int g_coppia[2] = {-1, -1};
std::function<void(int)> g_suRichiesta;

constexpr unsigned kSecondiMassimi = 2;

// Only async-signal-safe calls in here: write, alarm, _exit.
void gestore(int segnale) {
    // A second signal, while the first is still being handled, ends the process at once: 128 + 15
    // = 143 for SIGTERM.
    if (g_ricevuto != 0)
        _exit(128 + segnale);
    g_ricevuto = segnale;
    // A clean end that does not come in time is cut short by SIGALRM.
    alarm(kSecondiMassimi);
    const char byte = char(segnale);
    if (g_coppia[1] >= 0 && write(g_coppia[1], &byte, 1) < 0)
        _exit(128 + segnale);
}

void gestoreRigaDiComando(int segnale) {
    static const char testo[] = "Interrotto da un segnale: nulla di ciò che non era già confermato è stato scritto.\n";
    if (write(STDERR_FILENO, testo, sizeof testo - 1) < 0) {
        // Nothing more can be said.
    }
    _exit(128 + segnale);
}

void installa(void (*funzione)(int), std::initializer_list<int> segnali) {
    struct sigaction azione = {};
    azione.sa_handler = funzione;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    for (int segnale : segnali)
        sigaction(segnale, &azione, nullptr);
}

} // namespace

void InstallaPerProgramma(std::function<void(int)> suRichiesta) {
    g_suRichiesta = std::move(suRichiesta);
    // A second call reuses the existing pair; if the pair cannot be made, no handler is installed.
    if (g_coppia[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM, 0, g_coppia) != 0)
        return;
    // Created without a parent, it lives for the whole process; it is disabled after its first
    // read, so the callback runs at most once.
    auto* notifica = new QSocketNotifier(g_coppia[0], QSocketNotifier::Read);
    QObject::connect(notifica, &QSocketNotifier::activated, notifica, [notifica] {
        notifica->setEnabled(false);
        char byte = 0;
        if (read(g_coppia[0], &byte, 1) == 1 && g_suRichiesta)
            g_suRichiesta(int(byte));
    });
    installa(gestore, {SIGTERM, SIGHUP});
}

void InstallaPerRigaDiComando() {
    installa(gestoreRigaDiComando, {SIGTERM, SIGHUP, SIGINT});
}

bool Richiesto() {
    return g_ricevuto != 0;
}

void Concluso() {
    alarm(0);
}

Risposta RisponditoreArresto::rispondi(const RichiestaMessaggio& richiesta) {
    switch (richiesta.pulsanti) {
    case Pulsanti::Ok:
        return Risposta::Ok;
    case Pulsanti::OkCancel:
        return Risposta::Cancel;
    default:
        return Risposta::No;
    }
}

const char* Nome(int segnale) {
    switch (segnale) {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGINT:
        return "SIGINT";
    default:
        return "segnale";
    }
}

} // namespace ArrestoSegnalato

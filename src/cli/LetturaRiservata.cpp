/*
 * Reads one line from standard input with terminal echo turned off, when standard input is a
 * terminal whose settings could be read.
 */
#include "LetturaRiservata.h"

#include <QTextStream>

#include <termios.h>
#include <unistd.h>

QString LeggiSenzaEco() {
    termios prima{};
    const bool terminale = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &prima) == 0;
    if (terminale) {
        termios senzaEco = prima;
        senzaEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &senzaEco);
    }
    QTextStream in(stdin);
    const QString riga = in.readLine();
    // Restores the saved settings; skipped otherwise, as prima was never filled.
    if (terminale)
        tcsetattr(STDIN_FILENO, TCSANOW, &prima);
    return riga;
}

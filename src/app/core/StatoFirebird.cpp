/*
 * Calls fb_interpret repeatedly, each call moving the cursor to the next message, until it returns
 * zero.
 */
#include "StatoFirebird.h"

namespace StatoFirebird {

QString Testo(const ISC_STATUS* stato) {
    QString testo;
    char buffer[1024];
    const ISC_STATUS* cursore = stato;
    while (fb_interpret(buffer, sizeof buffer, &cursore)) {
        if (!testo.isEmpty())
            testo += QLatin1String(" - ");
        testo += QString::fromUtf8(buffer);
    }
    return testo;
}

} // namespace StatoFirebird

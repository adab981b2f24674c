/*
 * Builds the engine's connection string and a message text, leaving out the server when its
 * trimmed name is empty.
 */
#include "Connessione.h"

QString ParametriConnessione::stringaConnessione() const {
    return incorporato() ? percorsoDB : nomeServer.trimmed() + QLatin1Char(':') + percorsoDB;
}

QString ParametriConnessione::descrizione() const {
    return incorporato() ? QStringLiteral("\"%1\"").arg(percorsoDB)
                         : QStringLiteral("\"%1\" sul server %2").arg(percorsoDB, nomeServer.trimmed());
}

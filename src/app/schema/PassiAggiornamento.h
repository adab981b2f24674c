#pragma once

#include "Sessione.h"

#include <QString>
#include <QStringList>

/// One built-in schema step: its number, the schema version it belongs to,
/// its description (stored in TB_SYSSQL) and its statement, given as lines
/// that are sent together as one statement (possibly none).
struct PassoAggiornamento {
    int numero = 0;
    VersioneSchema versione;
    QString descrizione;
    QStringList righe;

    QString istruzione() const { return righe.join(QLatin1Char('\n')); }
};

namespace PassiAggiornamento {

/// Number of the last built-in step: the schema level the program expects.
constexpr int kUltimo = 77;

/// The step with that number, or nullptr when there is none.
const PassoAggiornamento* trova(int numero);

} // namespace PassiAggiornamento

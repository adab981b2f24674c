#include "Sessione.h"

#include <QFileInfo>

QString VersioneSchema::testo() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(release);
}

Sessione& sessione() {
    static Sessione valori;
    return valori;
}

QString NomeProgrammaDa(const QString& percorsoEseguibile) {
    // On Windows the name loses ".exe"; here executables have no extension,
    // so the complete base name is the same thing.
    return QFileInfo(percorsoEseguibile).completeBaseName();
}

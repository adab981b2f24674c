#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/// What every benchmark program does first.
namespace Banco {

/// The engine's lock files go to the folder bench/run chose, or else to a
/// folder of this run's own, removed at exit.
inline void CartellaBlocchi() {
    static QTemporaryDir blocchi;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", blocchi.path().toUtf8());
}

/// The command line's argument at that place as a number, or the default.
inline int Numero(int argc, char* argv[], int indice, int predefinito) {
    return argc > indice ? QString::fromLocal8Bit(argv[indice]).toInt() : predefinito;
}

} // namespace Banco

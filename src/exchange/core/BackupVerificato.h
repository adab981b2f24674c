#pragma once

#include "Connessione.h"
#include "ServiziDatabase.h"

#include <QString>

#include <functional>

/// A backup that counts only once it has been restored into a temporary
/// database beside it and every table held the rows the backup counted.
/// Until then it has a name of its own (".da-verificare"), so a copy that
/// does not restore whole never passes for a good one; a failed copy is
/// removed.
struct BackupVerificato {
    ParametriConnessione parametri;
    /// The backup's and the restore's progress lines.
    ServiziDatabase::Riga suRiga;
    /// Called with the new copy before it is verified: lets the tests damage
    /// it, as a failing disk would.
    std::function<void(const QString& copia)> primaDellaVerifica;
    /// The schema level the restored copy must hold at least (0: none).
    int livelloMinimo = 1;

    /// Backs up into `file` (which must not exist yet); the reason of a failure in *errore.
    bool Esegui(const QString& file, QString* errore) const;

private:
    bool verifica(const QString& copia, QString* errore) const;
};

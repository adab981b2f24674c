#pragma once

#include "Connessione.h"

#include <QHash>
#include <QString>

#include <functional>

/// The engine's backup and restore services, on the embedded engine or on
/// the server, with their verbose output handed over line by line. Paths
/// are as the engine sees them.
namespace ServiziDatabase {

using Riga = std::function<void(const QString&)>;

/// Rows restored per table, as the restore's own output counts them.
using RigheRipristinate = QHash<QString, qint64>;

/// Backs the database up into the file (default options). A run fails when
/// the service reports an error, when its output holds an error line, and
/// when the output ends before the line that closes a complete run: the
/// engine lets a restore of a cut-short backup end without an error.
[[nodiscard]] bool Backup(const ParametriConnessione& parametri, const QString& fileBackup, const Riga& suRiga,
            QString* errore);

/// Restores the file into a new database at nuovoPercorso (create, all the
/// space of each page, 3000 page buffers); the rows of each table that the
/// output reports go into *righe.
[[nodiscard]] bool Ripristina(const ParametriConnessione& parametri, const QString& fileBackup,
                const QString& nuovoPercorso, const Riga& suRiga, QString* errore,
                RigheRipristinate* righe = nullptr);

/// Turns the engine's synchronous page writes ("forced writes") on or off
/// for the database; the setting is kept in the database's header.
bool ScrittureForzate(const ParametriConnessione& parametri, bool attive, QString* errore);

} // namespace ServiziDatabase

#pragma once

#include "Sessione.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

/// What the database says of its own schema at start-up.
struct StatoSchema {
    VersioneSchema versione; ///< DB_MAJOR, DB_MINOR, DB_RELEASE, or 0.0.0
    int livello = 0;         ///< DB_UPDATE, or 0
    QList<int> pendenti;     ///< steps whose BESEGUITO is not "S", by number

    /// True when the upgrade window must run.
    bool richiedeAggiornamento(int livelloAtteso) const {
        return livello < livelloAtteso || !pendenti.isEmpty();
    }
};

/// Reads TB_SYSDB and the pending rows of TB_SYSSQL. A database without those
/// tables reads as level 0, version 0.0.0, nothing pending.
StatoSchema LeggiStatoSchema(QSqlDatabase db);

/// Steps marked "E" (failed), by number.
QList<int> PassiFalliti(QSqlDatabase db);

/// The start-up warning that lists the failed steps; empty when there are none.
QString AvvisoPassiFalliti(const QList<int>& falliti);

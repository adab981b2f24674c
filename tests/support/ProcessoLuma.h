#pragma once

#include <QString>
#include <QStringList>

class DatabaseDiProva;

/// What the real command-line companion answered.
struct EsitoLuma {
    int codice = -1; ///< exit code, -1 when it did not end normally
    QString out;
    QString err; ///< standard error, trimmed
};

/// Runs the built `luma` (from LUMA_BIN_DIR), behind a prefix command when
/// given (e.g. to drop root's rights).
EsitoLuma EseguiLuma(const QStringList& argomenti, const QStringList& prefisso = {});

/// Runs it on the test database (or on another path of the same server):
/// the test lets go of the file meanwhile, since the embedded engine lets
/// one process at a time hold it, and takes it back afterwards.
EsitoLuma EseguiLumaSu(DatabaseDiProva& db, const QStringList& argomenti, const QString& database = {});

#pragma once

#include "ModelloReport.h"

#include <QByteArray>
#include <QString>

/// Reads and writes templates in the ".lrx" XML format (docs/report-format.md).
/// Reading is strict: anything it does not know is refused with the line
/// where it stands, so a damaged file never reaches the layout.
class FormatoModello {
public:
    static constexpr const char* kEstensione = ".lrx";

    /// Parses a template; on failure returns false and a message for the operator.
    [[nodiscard]] static bool leggi(const QByteArray& xml, ModelloReport& modello, QString& errore);
    static QByteArray scrivi(const ModelloReport& modello);
};

#pragma once

#include <QString>
#include <QVariant>

/// The related-record return shared by the table screens of one run: a
/// screen opened through another's "Relativo" button hands back, when it
/// closes, the key of the row it ended on, and the next screen shown goes to
/// that row.
struct RitornoRelativo {
    int maschereCreate = 0;   ///< table screens created in this run
    int ultimaMaschera = 0;   ///< number of the last one created
    int ritornoInSospeso = 0; ///< marker waiting for the next screen activated
    QVariant chiaveRitorno;   ///< key of the closed screen's row; null for none
    QString mascheraChiusa;   ///< internal name of the screen that closed

    /// The one instance of the process; the main window resets it when it
    /// first shows.
    static RitornoRelativo& corrente();
};

#pragma once

#include <QString>

/// One line from standard input, not echoed when it comes from a terminal:
/// passwords never pass through the command line or the shell's history.
QString LeggiSenzaEco();

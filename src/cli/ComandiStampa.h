#pragma once

#include "RigaComando.h"

#include <QCoreApplication>

#include <memory>

/// "stampa donazioni|donazioni-periodo|nuovi-donatori|traguardi|benemerenze":
/// the lists of the Stampe menu, with their dialogs' options, written as PDF.
QList<Comando> ComandiStampa();

/// The application object of the companion: printing lays text out with
/// fonts, which need a GUI application (offscreen when there is no display);
/// every other command keeps to a core one.
std::unique_ptr<QCoreApplication> CreaApplicazione(int& argc, char** argv);

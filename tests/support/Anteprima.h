#pragma once

#include "Fotografia.h"

#include <QApplication>
#include <QWidget>

/// Closes the preview windows a printout opened; true when one was open.
/// With a name, a picture of it is kept (see fotografa).
inline bool ChiudiAnteprime(const QString& nomeFoto = {}) {
    bool aperta = false;
    for (QWidget* finestra : QApplication::topLevelWidgets()) {
        if (!finestra->isVisible() || !finestra->windowTitle().startsWith(QLatin1String("Anteprima - ")))
            continue;
        aperta = true;
        if (!nomeFoto.isEmpty())
            fotografa(finestra, nomeFoto);
        finestra->close();
    }
    return aperta;
}

#pragma once

#include <QDir>
#include <QWidget>

/// Saves a picture of the widget into the folder named by LUMA_SCREENSHOT_DIR,
/// when set, so the look of a screen can be reviewed after a test run.
inline void fotografa(QWidget* finestra, const QString& nome) {
    const QString cartella = qEnvironmentVariable("LUMA_SCREENSHOT_DIR");
    if (!cartella.isEmpty() && QDir().mkpath(cartella))
        finestra->grab().save(QDir(cartella).filePath(nome + QStringLiteral(".png")));
}

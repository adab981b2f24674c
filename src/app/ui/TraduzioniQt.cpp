/*
 * Installs Qt's own Italian texts from Qt's translations folder.
 */
#include "TraduzioniQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void CaricaTraduzioniQt() {
    // The application owns the translator; it is deleted at once when no file loads.
    auto* traduttore = new QTranslator(QCoreApplication::instance());
    if (traduttore->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traduttore);
    else
        delete traduttore;
}

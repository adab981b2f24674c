#pragma once

#include "BandaModello.h"

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>

/// A report template: the page and its bands, as read from a ".lrx" file.
struct ModelloReport {
    QString titolo;
    QSizeF pagina{210, 297}; ///< millimetres, portrait
    bool orizzontale = false;
    double margineSinistro = 10;
    double margineSuperiore = 10;
    double margineDestro = 10;
    double margineInferiore = 10;
    int ppi = 96; ///< the template's unit: the program moves objects in 1/ppi inch
    QList<BandaModello> bande;
    QString file; ///< the file it was read from, for messages; not saved

    /// Where an object stands, for messages: file, line, band and object.
    QString posizione(const BandaModello& banda, const OggettoModello* oggetto = nullptr) const;

    /// The page as printed, with the orientation applied.
    QSizeF paginaOrientata() const;
    double larghezzaUtile() const { return paginaOrientata().width() - margineSinistro - margineDestro; }

    /// Template units (1/ppi inch) from millimetres, rounded: 10 mm at 96 ppi is 38.
    int unitaDaMillimetri(double millimetri) const;
    double millimetriDaUnita(int unita) const { return unita * 25.4 / ppi; }

    BandaModello* banda(const QString& nome);
    /// The object with that name in any band, or nullptr; names compare exactly.
    OggettoModello* oggetto(const QString& nome);
};

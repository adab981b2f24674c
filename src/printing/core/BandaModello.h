#pragma once

#include "OggettoModello.h"

#include <QList>
#include <QPair>
#include <QString>

/// A horizontal strip of a template, printed as the data and pages ask.
struct BandaModello {
    enum class Tipo {
        TitoloReport,       ///< once, at the top of the first page
        IntestazionePagina, ///< at the top of every page
        Dati,               ///< once per row of its data set
        Dettaglio,          ///< once per row of its data set, opened for each master row
        IntestazioneGruppo, ///< when its condition changes between master rows
        PiedeGruppo,        ///< closes the group of the same rank
        PiePagina,          ///< at the bottom of every page
        Riepilogo           ///< once, after the last row
    };

    Tipo tipo = Tipo::Dati;
    QString nome;
    double altezza = 10; ///< millimetres
    bool visibile = true;
    QString dati;                             ///< data bands: qualified data-set name "window.dataset"
    QString condizione;                       ///< group header: expression whose change starts a group
    QList<QPair<QString, QString>> parametri; ///< detail: parameter name and expression on the master row
    int colonne = 1;                          ///< data bands: rows laid out across, for label sheets
    double larghezzaColonna = 0;              ///< millimetres; 0 = the printable width divided by colonne
    bool nuovaPagina = false;                 ///< group header: starts on a new page
    bool ripeti = false; ///< group header: shown again at the top of each page of its group
    QList<OggettoModello> oggetti;
    int riga = 0; ///< line in the template file, for messages; 0 when not read from one

    bool datiRighe() const { return tipo == Tipo::Dati || tipo == Tipo::Dettaglio; }

    static QString nomeTipo(Tipo tipo);
    /// The kind as the designer names it, in Italian.
    static QString descrizioneTipo(Tipo tipo);
    static bool tipoDaNome(const QString& nome, Tipo& tipo);
};

#pragma once

#include "ImpostazioniEtichette.h"

#include <QList>

struct BandaModello;
struct ModelloReport;

/// A sheet of self-adhesive labels, whatever is printed on them: how the
/// labels are laid out on the page and where the next print starts.
/// Positions on a sheet run down each column, then across.
class FoglioEtichette {
public:
    /// The sheet as stored; lays out with the fall-backs of effettive().
    explicit FoglioEtichette(const ImpostazioniEtichette& impostazioni);

    const ImpostazioniEtichette& impostazioni() const { return m_i; }

    /// Label height: the height between the margins over the rows, cut down
    /// to a whole tenth of a millimetre.
    double altezzaEtichetta() const;
    /// The bottom margin that makes exactly the rows fill a column, cut down
    /// to a whole millimetre.
    double margineInferiore() const;
    /// Label width: the width between the margins, less the spaces between
    /// columns, over the columns.
    double larghezzaEtichetta() const;

    /// Blank positions before the first free one: used columns times rows,
    /// plus the labels used in the first free column.
    int posizioniUsate() const;

    /// The sheet position after printing that many labels after the used
    /// positions; a filled sheet starts a new one.
    static void avanza(ImpostazioniEtichette& impostazioni, int stampate);

    /// For labels numbered in sheet order (down each column, then across),
    /// the order in which a report that fills rows across must receive them:
    /// each entry is a label's number, or -1 for an empty place in the last
    /// row of the last sheet.
    QList<int> ordineDiStampa(int etichette) const;

    /// Sets the page (size, margins) of a report and its label band
    /// (height, columns, pitch) to this sheet.
    void imposta(ModelloReport& modello, BandaModello& banda) const;

private:
    ImpostazioniEtichette m_i;
};

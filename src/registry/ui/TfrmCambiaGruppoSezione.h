#pragma once

#include "ArchivioDonatori.h"

#include <QDialog>

class QComboBox;

/// "Spostamento Donatore in altro Gruppo": the other real groups of the
/// section to move a donor to.
class TfrmCambiaGruppoSezione : public QDialog {
    Q_OBJECT
public:
    TfrmCambiaGruppoSezione(const QList<GruppoSezione>& gruppi, QWidget* parent = nullptr);

    /// The IDGRUPPO chosen, 0 for none.
    int gruppoScelto() const;

    QComboBox* cbGruppi;
};

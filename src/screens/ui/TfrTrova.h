#pragma once

#include "CampoMaschera.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class TabellaDati;

/// Finds a row by the start of a field's value, ignoring case. "Trova" looks
/// when OK is pressed; "Trova estesa" looks again at every keystroke.
class TfrTrova : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Trova, TrovaEstesa };

    TfrTrova(Modo modo, TabellaDati* tabella, const QList<CampoMaschera>& campi, QWidget* parent = nullptr);

    QComboBox* cbCampo;
    QLineEdit* edValore;
    QLabel* lbEsito;

public slots:
    /// Looks for the typed text; true when a row was found.
    bool cerca();

private:
    TabellaDati* m_tabella;
    QList<CampoMaschera> m_campi;
};

#pragma once

#include "ImpostazioniEtichette.h"

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QDoubleSpinBox;
class QFontComboBox;
class QSpinBox;

/// "Imposta Foglio Etichette": the sheet of one kind of label (the kind is
/// given: "PROVETTA", "INDIRIZZI", …), created with the new-row values when
/// the kind has none. OK refuses a sheet without rows or columns and saves
/// the row; Cancel saves nothing.
class TfrFoglioEtichette : public QDialog {
    Q_OBJECT
public:
    TfrFoglioEtichette(QSqlDatabase db, const QString& tipo, QWidget* parent = nullptr);

    /// Opens the dialog for the kind; true when the sheet was saved.
    static bool Imposta(QSqlDatabase db, const QString& tipo, QWidget* parent = nullptr);

    /// The sheet as the fields show it.
    ImpostazioniEtichette impostazioni() const;

    QDoubleSpinBox* edAltezza;
    QDoubleSpinBox* edLarghezza;
    QDoubleSpinBox* edSinistro;
    QDoubleSpinBox* edDestro;
    QDoubleSpinBox* edSuperiore;
    QDoubleSpinBox* edInferiore;
    QSpinBox* edColonne;
    QSpinBox* edRighe;
    QDoubleSpinBox* edSpazio;
    QFontComboBox* cbFont;
    QDoubleSpinBox* edDimensione;
    QCheckBox* chkBold;

public slots:
    void accept() override;

private:
    QSqlDatabase m_db;
    ImpostazioniEtichette m_impostazioni;
};

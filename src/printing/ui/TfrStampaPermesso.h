#pragma once

#include "PermessoDonatore.h"

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

/// "Stampa Permesso": the donor's identity document, the day and hours of
/// the leave permit, the doctor, the margins of the pre-printed form and the
/// kind of permit. OK stores the document typed in the donor's record and
/// the margins on the workstation; Cancel stores nothing.
class TfrStampaPermesso : public QDialog {
    Q_OBJECT
public:
    TfrStampaPermesso(QSqlDatabase db, int tessera, const PermessoDonatore::Documenti& documenti,
                      const QDateTime& adesso, QWidget* parent = nullptr);

    QComboBox* cbTipoDoc;
    QLineEdit* edNumDoc;
    QDateEdit* edRilasciatoIl;
    QLineEdit* edRilasciatoDa;
    QDateEdit* edData;
    QTimeEdit* edDalle;
    QTimeEdit* edAlle;
    QLineEdit* edDottore;
    QDoubleSpinBox* edMargineSx;
    QDoubleSpinBox* edMargineSup;
    QRadioButton* rbParziale;
    QRadioButton* rbTotale;

    /// Runs the dialog through the dialog door; true on OK.
    bool esegui();

    QString data() const;
    QString dalle() const;
    QString alle() const;
    bool totale() const;
    double margineSx() const;
    double margineSup() const;

public slots:
    void accept() override;

private:
    void mostraDocumento(int tipo);

    QSqlDatabase m_db;
    int m_tessera;
    PermessoDonatore::Documenti m_documenti;
};

#pragma once

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QCheckBox;

/// A print-choice dialog: the printouts under "Tipo di Stampa " (the first
/// chosen at first) and the box "Stampa Intestazione LUMA". Its result is the
/// number of the chosen printout, from 1, or 9 for Cancel; OK also sets
/// whether lists print their heading.
class TfrSceltaStampa : public QDialog {
    Q_OBJECT
public:
    TfrSceltaStampa(const QString& nome, const QString& didascalia, const QStringList& scelte,
                    QWidget* parent = nullptr);

    QButtonGroup* rgTipo;
    QCheckBox* chkIntestazione;

    /// Runs the dialog through the dialog door: the printout to run, from 1,
    /// or 0 when there is none (Cancel, or no choice, which is said).
    int esegui();

public slots:
    void accept() override;
    void reject() override;

private:
    int m_scelte;
};

#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;

/// "Inserire Modulo": asks the operator to put the pre-printed form in the
/// printer before it prints; for the donation sheet also the date printed
/// on it ("Data ", the report variable "Data"), which OK keeps.
class TfrInserireModulo : public QDialog {
    Q_OBJECT
public:
    TfrInserireModulo(const QString& modulo, const QString& stampante, bool conData,
                      QWidget* parent = nullptr);

    QLabel* lbModulo;
    QLabel* lbStampante;
    QDateEdit* edData; ///< nullptr without the date field

    /// Runs the dialog; true on OK, after storing the date.
    bool esegui();
};

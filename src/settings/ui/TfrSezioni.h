#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;
class QTableWidget;

/// "Sezioni LUMA": the association's sections, to which a new installation
/// adds its own before choosing it in the options.
class TfrSezioni : public QDialog {
    Q_OBJECT
public:
    explicit TfrSezioni(QSqlDatabase db, QWidget* parent = nullptr);

    QTableWidget* grSezioni;
    QLineEdit* edNome;
    QLineEdit* edCitta;
    QPushButton* btAggiungi;

    /// What "Aggiungi" does; false when the section was refused.
    bool aggiungi();

private:
    void ricarica();

    QSqlDatabase m_db;
};

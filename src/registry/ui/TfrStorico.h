#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

/// "Storico": who changed what of one donor (his register row, donations,
/// awards, deliveries, enablement, personalised intervals), newest first,
/// filtered by period and operator. Read only: the history is never edited.
class TfrStorico : public QDialog {
    Q_OBJECT
public:
    TfrStorico(QSqlDatabase db, int tessera, const QString& nominativo, QWidget* parent = nullptr);

    QCheckBox* chkDal;
    QDateEdit* edDal;
    QCheckBox* chkAl;
    QDateEdit* edAl;
    QComboBox* cbOperatore;
    QTableWidget* Griglia;
    QLabel* lblRighe;

    /// Reads the history again with the filters as they stand.
    void carica();

private:
    QSqlDatabase m_db;
    int m_tessera;
};

#pragma once

#include <QSqlDatabase>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

/// "Ricalcolo Totali Donazioni": rebuilds every donor's donation counters
/// (RicalcoloDonazioni), showing the number of donors and how far it is.
class TfrRicalcDonazioni : public QWidget {
    Q_OBJECT
public:
    explicit TfrRicalcDonazioni(QSqlDatabase db, QWidget* parent = nullptr);

    QLabel* lbContatore;
    QProgressBar* pbAvanzamento;
    QPushButton* butAvviaRicalc;
    QLabel* lbEsito;

    /// "Avvia Ricalcolo".
    void AvviaRicalcolo();

private:
    QSqlDatabase m_db;
};

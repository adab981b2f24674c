#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;

/// "Codice di servizio della sezione": the section chooses its own service
/// code, typed twice; it is kept as a one-way hash and never shown again.
class TCodiceServizioDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCodiceServizioDlg(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit* edCodice;
    QLineEdit* edConferma;
    QPushButton* btOK;
    QPushButton* btCancel;

public slots:
    /// "OK": keeps the code, or tells why not and stays open.
    void conferma();

private:
    QSqlDatabase m_db;
};

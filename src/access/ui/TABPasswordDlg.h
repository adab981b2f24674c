#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;

/// "Accesso tabella Utenti": the password of a level-0 operator, or the
/// service code, opens the operators screen.
class TABPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TABPasswordDlg(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit* edCodice;
    QPushButton* btOK;
    QPushButton* btCancel;

public slots:
    /// "OK": accepts the code or tells the operator why not, clearing the field.
    void conferma();

signals:
    /// The code was accepted: the operators screen may open.
    void accessoConsentito();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void confermaSeCompilato();

    QSqlDatabase m_db;
};

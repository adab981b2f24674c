#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QPushButton;
class QSpinBox;

/// "Impostazione limitazioni accesso": sets the minimum operator level of one
/// screen, confirmed by a level-0 password or the service code.
class TABLevelDlg : public QDialog {
    Q_OBJECT
public:
    TABLevelDlg(QSqlDatabase db, const QString& nomeMaschera, int livelloAttuale, QWidget* parent = nullptr);

    QSpinBox* seLivello;
    QLineEdit* edPassword;
    QPushButton* btOK;
    QPushButton* btCancel;

public slots:
    /// "OK": checks the password; when accepted writes the limit and closes.
    void btOKClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QSqlDatabase m_db;
    QString m_nomeMaschera;
};

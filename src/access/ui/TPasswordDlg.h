#pragma once

#include "Accesso.h"

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// "Accesso al Programma": the operator logs in with code and password and,
/// when the section has groups, chooses the group to work for. On OK the
/// session knows the operator, the level, the section and the group.
class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QSqlDatabase db, QWidget* parent = nullptr);

    QLabel* lblSezione;
    QLabel* lblGruppo;
    QComboBox* cbGruppo;
    QLineEdit* edUtente;
    QLineEdit* edPassword;
    QPushButton* btEntra;
    QPushButton* btEsci;

    /// The main window's caption after a login: "LUMA - <section>[ - Gruppo : <group>]".
    QString titoloPrincipale() const { return m_titolo; }

public slots:
    /// "Entra": checks code and password; on success fills the session and
    /// closes with OK, otherwise tells the operator and clears the fields.
    void entra();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void entraSeCompilato();

    QSqlDatabase m_db;
    Accesso::SezioneLogin m_sezione;
    QString m_titolo;
    bool m_conGruppi = false;
};

#pragma once

#include <QSqlDatabase>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// The technician's page "Manutenzione": a masked code field; the
/// installation's service code shows the procedures (and tells the screen to
/// show the page "Configurazione"), anything else hides them again.
class PaginaManutenzione : public QWidget {
    Q_OBJECT
public:
    explicit PaginaManutenzione(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit* edPassword;
    QPushButton* btCheckVerifica;
    QPushButton* btCampiDoc;
    QPushButton* btPassaporto;
    QPushButton* btSvuota;
    QPlainTextEdit* mmLog;

    bool sbloccata() const { return m_sbloccata; }
    /// What leaving the code field does.
    void verificaCodice();

signals:
    void sbloccoCambiato(bool sbloccata);

private:
    void svuota();

    QSqlDatabase m_db;
    QWidget* m_procedure;
    bool m_sbloccata = false;
};

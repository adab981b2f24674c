#pragma once

#include "Connessione.h"
#include "StatoSchema.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSqlDatabase;
class QTimer;

/// "Aggiornamento DB": one second after it opens it makes the verified copy
/// of the database (into cartellaBackup) and runs the built-in steps,
/// showing the progress and where the copy is, then waits for OK. Without
/// the copy no step runs.
class TfrAggiornamentoDB : public QDialog {
    Q_OBJECT
public:
    TfrAggiornamentoDB(QSqlDatabase db, const StatoSchema& stato, const ParametriConnessione& parametri,
                       const QString& cartellaBackup, QWidget* parent = nullptr);
    ~TfrAggiornamentoDB() override;

    QProgressBar* gUpdateDB;
    QLabel* lblAggiornaDB;
    QLabel* lblCopia;
    QLineEdit* edCopia;
    QLabel* lblAggiornatoDB;
    QPushButton* butOK;
    QTimer* timer;

    /// Folder of the error log; "Logs" under the current folder when not set.
    void impostaCartellaLog(const QString& cartella) { m_cartellaLog = cartella; }
    bool inCorso() const { return m_inCorso; }

public slots:
    void reject() override;

private slots:
    void timerTimer();

private:
    void coloraBarra(const QColor& colore);
    void mostraEsito(const QString& testo, const QColor& colore);

    struct Dati;
    Dati* d;
    QString m_cartellaLog;
    bool m_inCorso = false;
};

#pragma once

#include "StatoSchema.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QSqlDatabase;
class QTimer;

/// "Aggiornamento DB": one second after it opens it runs the built-in steps,
/// showing the progress, then waits for OK.
class TfrAggiornamentoDB : public QDialog {
    Q_OBJECT
public:
    TfrAggiornamentoDB(QSqlDatabase db, const StatoSchema& stato, QWidget* parent = nullptr);
    ~TfrAggiornamentoDB() override;

    QProgressBar* gUpdateDB;
    QLabel* lblAggiornaDB;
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

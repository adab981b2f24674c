#pragma once

#include "SessioneFtp.h"
#include "TfrSysDBForm.h"

class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

/// "Trasmissione aggiornamenti dati a  sede provinciale": the journal rows
/// in a read-only grid, "Invia Dati" and the coloured log of the sending.
/// The FTP session lives with the screen, so one left open by a failed
/// upload is closed by the next run.
class TfrmInvioDati : public TfrSysDBForm {
    Q_OBJECT
public:
    explicit TfrmInvioDati(QWidget* parent = nullptr, QSqlDatabase db = {});

    QListWidget* lboxStatus;
    QTableView* grExport;
    /// How much of the file has gone up, while it goes.
    QProgressBar* pbInvio;
    QPushButton* butInvioDati;

    /// The folder the file is written into before it goes up.
    QString cartellaEsportazioni;

protected:
    void FormCreate() override;

private:
    void inviaDati();

    SessioneFtp m_sessione;
};

#pragma once

#include "Connessione.h"

#include <QWidget>

#include <functional>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

/// "Manutenzione DB": backup, restore and compaction of the database, with
/// the services' output in the text area, and the folder of backups.
class TfrManutenzioneDB : public QWidget {
    Q_OBJECT
public:
    explicit TfrManutenzioneDB(QWidget* parent = nullptr);
    ~TfrManutenzioneDB() override;

    QAction* actBackup;
    QAction* actRestore;
    QAction* actCompatta;
    QAction* actConfermaDir;
    QAction* actEsci;
    QTabWidget* pcPagine;
    QPlainTextEdit* mmLog;
    QLineEdit* edDatabase;
    QLineEdit* edCartella;

    /// Chooses the backup to restore; the program asks with a dialog, tests replace it.
    std::function<QString(const QString& cartella)> sceltaBackup;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void backup();
    void restore();
    void compatta();
    void confermaDir();
    bool cambiaPagina(int pagina);
    void mostraAmministrazione();
    void mostraImpostazione();
    void controllaServer();
    bool conferma(const QString& testo);
    void scrivi(const QString& riga);

    ParametriConnessione m_parametri;
    int m_paginaCorrente = 0;
};

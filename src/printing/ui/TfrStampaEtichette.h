#pragma once

#include "ImpostazioniEtichette.h"

#include <QDialog>
#include <QSqlDatabase>

class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TfrAnteprima;

/// "Stampa Etichette": the tube labels of one donation, on the label sheet
/// (continuing where the last print stopped) or on a single-label printer.
/// The sheet position can be corrected here when a new sheet is loaded; it
/// is saved when the screen closes, and moves past the labels once their
/// preview printed or saved them.
class TfrStampaEtichette : public QDialog {
    Q_OBJECT
public:
    TfrStampaEtichette(QSqlDatabase db, int numeroDonazione, bool singola, const QString& stampante,
                       QWidget* parent = nullptr);

    QTableWidget* grdEtichette;
    QSpinBox* edColonneVuote;
    QSpinBox* edEtichetteVuote;
    QSpinBox* edEtichette;
    QPushButton* btnStampa;
    QToolButton* btnFoglio; ///< the sheet dialog of the kind

    /// Fills the labels and prints them (on a sheet: opens their preview,
    /// which outlives this screen); the screen then closes.
    void stampa();
    /// Opens the sheet dialog and reloads the settings after OK.
    void impostaFoglio();

    const ImpostazioniEtichette& impostazioni() const { return m_impostazioni; }

public slots:
    void done(int risultato) override;

private:
    void carica();
    void avanzaDopoLaStampa(TfrAnteprima* anteprima) const;
    void limitaPosizione();
    void mostraTabella();
    void prendiCampi();

    QSqlDatabase m_db;
    int m_numero;
    bool m_singola;
    QString m_stampante;
    ImpostazioniEtichette m_impostazioni;
};

/// After a donation is saved: when it is dated today and its type prints
/// labels, asks "Vuoi stampare le etichette?" and on Yes opens the label
/// screen with the workstation's label printer. True when the screen opened.
bool OffriEtichetteDonazione(QSqlDatabase db, int numeroDonazione, QWidget* parent = nullptr);

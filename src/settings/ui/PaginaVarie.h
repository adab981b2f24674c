#pragma once

#include "RigaStampante.h"
#include "ValoriPostazione.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

/// The page "Varie" of the options: the printers of the printed forms, the
/// reuse of freed card numbers, the unsent-data warning, the automatic
/// backup (its interval, the newest verified copy) and the SMS account.
class PaginaVarie : public QWidget {
    Q_OBJECT
public:
    explicit PaginaVarie(RigaStampante::SceltaStampante* scelta, QWidget* parent = nullptr);

    RigaStampante* stPermesso;
    RigaStampante* stIndirizzi;
    RigaStampante* stDonazioni;
    RigaStampante* stEsami;
    RigaStampante* stEtichette;
    QCheckBox* cbStampPerEtic;
    QCheckBox* cbRecupTessere;
    QCheckBox* cbMessaggioInvio;
    QCheckBox* cbInvioSMS;
    QLineEdit* edUserSMS;
    QLineEdit* edPwdSMS;
    QLineEdit* edMittenteSMS;
    QPushButton* btTestSMS;
    QPlainTextEdit* mmRispostaSMS;
    QLabel* lblDepositoPwd;
    QSpinBox* seGiorniBackup;
    QLabel* lblUltimoBackup;
    QLineEdit* edFileBackup;

    void carica(const ValoriPostazione& valori, bool passwordMemorizzata, const QString& deposito);
    void raccogli(ValoriPostazione& valori) const;
    /// The newest verified automatic copy: its description, its file (empty
    /// when there is none) and whether it is too old (shown in red).
    void mostraBackup(const QString& descrizione, const QString& file, bool daSegnalare);
    /// The password typed in this visit, if any: a stored one is never shown back.
    std::optional<QString> passwordDigitata() const;

    /// What "TEST" does: asks the gateway and shows its answer.
    void provaSMS();

private:
    void abilitaSMS(bool attivo);

};

/*
 * Builds the page of printers, station flags, automatic backup and SMS account, and copies it to
 * and from a ValoriPostazione. carica fills every widget from the stored values, raccogli writes
 * them into a structure the caller passes in, and mostraBackup shows what the caller found about
 * the newest automatic copy. The five printer rows share the chooser given to the constructor, and
 * only the donations and exams rows carry margins. The SMS password is never read back into its
 * field: passwordDigitata returns only what was typed. The SMS fields stay disabled while sending
 * is off.
 */
#include "PaginaVarie.h"

#include "GatewaySms.h"
#include "Sessione.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

PaginaVarie::PaginaVarie(RigaStampante::SceltaStampante* scelta, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tsVarie"));
    // Only rows built with margini true have seSinistro and seSuperiore, and carica and raccogli
    // touch them only for stDonazioni and stEsami.
    const auto riga = [&](const char* nome, const QString& titolo, bool margini) {
        auto* stampante = new RigaStampante(titolo, margini, scelta);
        stampante->setObjectName(QLatin1String(nome));
        return stampante;
    };
    stPermesso = riga("stPermesso", QStringLiteral("Stampante Permesso"), false);
    stIndirizzi = riga("stIndirizzi", QStringLiteral("Stampante Indirizzi"), false);
    stDonazioni = riga("stDonazioni", QStringLiteral("Stampante Donazioni"), true);
    stEsami = riga("stEsami", QStringLiteral("Stampante Esami"), true);
    stEtichette = riga("stEtichette", QStringLiteral("Stampante Etichette"), false);
    const auto spunta = [](const char* nome, const QString& testo) {
        auto* casella = new QCheckBox(testo);
        casella->setObjectName(QLatin1String(nome));
        return casella;
    };
    cbStampPerEtic = spunta("cbStampPerEtic", QStringLiteral("Stampante Specifica per Etichette"));
    cbRecupTessere = spunta("cbRecupTessere", QStringLiteral("Recupero n° tessera donatori cancellati"));
    cbMessaggioInvio = spunta("cbMessaggioInvio", QStringLiteral("Visualizza Messaggio Dati da Inviare"));
    cbInvioSMS = spunta("cbInvioSMS", QStringLiteral("Abilita Invio SMS"));
    // A specific labels printer is what the flag asks for; "Default" gives it up.
    connect(stEtichette, &RigaStampante::cambiata, cbStampPerEtic, &QCheckBox::setChecked);
    // The flag reaches the session on every toggle, before the options are saved; carica's
    // setChecked also sets it when the stored value differs from the box.
    connect(cbMessaggioInvio, &QCheckBox::toggled, this,
            [](bool attivo) { sessione().MessaggioInvioAttivo = attivo; });

    edUserSMS = new QLineEdit;
    edUserSMS->setObjectName(QStringLiteral("edUserSMS"));
    edPwdSMS = new QLineEdit;
    edPwdSMS->setObjectName(QStringLiteral("edPwdSMS"));
    edPwdSMS->setEchoMode(QLineEdit::Password);
    edMittenteSMS = new QLineEdit;
    edMittenteSMS->setObjectName(QStringLiteral("edMittenteSMS"));
    // The sender cannot be typed longer than ValoriPostazione::kMaxMittenteSMS characters.
    edMittenteSMS->setMaxLength(ValoriPostazione::kMaxMittenteSMS);
    btTestSMS = new QPushButton(QStringLiteral("TEST"));
    btTestSMS->setObjectName(QStringLiteral("btTestSMS"));
    mmRispostaSMS = new QPlainTextEdit;
    mmRispostaSMS->setObjectName(QStringLiteral("mmRispostaSMS"));
    mmRispostaSMS->setReadOnly(true);
    mmRispostaSMS->setMaximumHeight(60);
    lblDepositoPwd = new QLabel;
    lblDepositoPwd->setObjectName(QStringLiteral("lblDepositoPwd"));
    lblDepositoPwd->setWordWrap(true);
    lblDepositoPwd->setStyleSheet(QStringLiteral("color: #555;"));
    connect(cbInvioSMS, &QCheckBox::toggled, this, &PaginaVarie::abilitaSMS);
    connect(btTestSMS, &QPushButton::clicked, this, &PaginaVarie::provaSMS);

    auto* sms = new QGroupBox(QStringLiteral("SMS"));
    auto* campiSms = new QFormLayout;
    campiSms->setRowWrapPolicy(QFormLayout::WrapAllRows);
    campiSms->addRow(QStringLiteral("User"), edUserSMS);
    campiSms->addRow(QStringLiteral("Password"), edPwdSMS);
    campiSms->addRow(QStringLiteral("Mittente Visualizzato (max. 11 car.)"), edMittenteSMS);
    auto* layoutSms = new QVBoxLayout(sms);
    layoutSms->addWidget(cbInvioSMS);
    layoutSms->addLayout(campiSms);
    layoutSms->addWidget(lblDepositoPwd);
    auto* prova = new QHBoxLayout;
    prova->addWidget(btTestSMS, 0, Qt::AlignTop);
    prova->addWidget(mmRispostaSMS, 1);
    layoutSms->addLayout(prova);
    layoutSms->addStretch();

    seGiorniBackup = new QSpinBox;
    seGiorniBackup->setObjectName(QStringLiteral("seGiorniBackup"));
    seGiorniBackup->setRange(1, 365);
    // The suffix follows the number: 1 gives " giorno", and 2 to 365 give " giorni".
    connect(seGiorniBackup, &QSpinBox::valueChanged, this, [this](int giorni) {
        seGiorniBackup->setSuffix(giorni == 1 ? QStringLiteral(" giorno") : QStringLiteral(" giorni"));
    });
    // The range already put the value at its minimum of 1 before the handler was connected, and
    // the handler runs only on a change, so the first suffix is set here.
    seGiorniBackup->setSuffix(QStringLiteral(" giorno"));
    lblUltimoBackup = new QLabel;
    lblUltimoBackup->setObjectName(QStringLiteral("lblUltimoBackup"));
    edFileBackup = new QLineEdit;
    edFileBackup->setObjectName(QStringLiteral("edFileBackup"));
    edFileBackup->setReadOnly(true);
    auto* backup = new QGroupBox(QStringLiteral("Backup automatico"));
    auto* layoutBackup = new QFormLayout(backup);
    layoutBackup->addRow(QStringLiteral("Alla chiusura, se l'ultimo è più vecchio di"), seGiorniBackup);
    layoutBackup->addRow(lblUltimoBackup);
    layoutBackup->addRow(edFileBackup);

    auto* altre = new QGroupBox(QStringLiteral("Varie"));
    auto* layoutAltre = new QVBoxLayout(altre);
    layoutAltre->addWidget(cbRecupTessere);
    layoutAltre->addWidget(cbMessaggioInvio);

    auto* stampanti = new QVBoxLayout;
    for (RigaStampante* stampante : {stPermesso, stIndirizzi, stDonazioni, stEsami, stEtichette})
        stampanti->addWidget(stampante);
    stampanti->addWidget(cbStampPerEtic);
    stampanti->addStretch();
    auto* destra = new QVBoxLayout;
    destra->addWidget(altre);
    destra->addWidget(backup);
    destra->addWidget(sms, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(stampanti, 3);
    layout->addLayout(destra, 2);
    // Starts with the SMS fields disabled; carica enables them when sending is on.
    abilitaSMS(false);
}

void PaginaVarie::carica(const ValoriPostazione& valori, bool passwordMemorizzata, const QString& deposito) {
    stPermesso->imposta(valori.stampantePermesso);
    stIndirizzi->imposta(valori.stampanteIndirizzi);
    stDonazioni->imposta(valori.stampanteDonazioni);
    stDonazioni->seSinistro->setValue(valori.margineSxDonazioni);
    stDonazioni->seSuperiore->setValue(valori.margineTopDonazioni);
    stEsami->imposta(valori.stampanteEsami);
    stEsami->seSinistro->setValue(valori.margineSxEsami);
    stEsami->seSuperiore->setValue(valori.margineTopEsami);
    stEtichette->imposta(valori.stampanteEtichette);
    cbStampPerEtic->setChecked(valori.stampantePerEtichette);
    cbRecupTessere->setChecked(valori.recuperoTessere);
    cbMessaggioInvio->setChecked(valori.messaggioInvio);
    // setChecked emits toggled only when the state changes, so this direct call is what sets the
    // fields when the box already matched the stored value.
    cbInvioSMS->setChecked(valori.invioSMS);
    abilitaSMS(valori.invioSMS);
    edUserSMS->setText(valori.utenteSMS);
    edMittenteSMS->setText(valori.mittenteSMS);
    // The stored password is never put back into the field. The placeholder only says that one
    // exists, and an empty field means no change (see passwordDigitata).
    edPwdSMS->clear();
    edPwdSMS->setPlaceholderText(passwordMemorizzata ? QStringLiteral("(memorizzata: digitare per cambiarla)")
                                                     : QString());
    lblDepositoPwd->setText(deposito);
    seGiorniBackup->setValue(valori.giorniBackupAutomatico);
}

void PaginaVarie::mostraBackup(const QString& descrizione, const QString& file, bool daSegnalare) {
    lblUltimoBackup->setText(descrizione);
    // A copy flagged as too old shows its description in bold red; otherwise the style goes back
    // to the default.
    lblUltimoBackup->setStyleSheet(daSegnalare ? QStringLiteral("color: #c00000; font-weight: bold;")
                                               : QString());
    edFileBackup->setText(file);
    // Shows the start of a long path rather than its end.
    edFileBackup->setCursorPosition(0);
    // With no file the field is hidden, leaving only the description.
    edFileBackup->setVisible(!file.isEmpty());
}

void PaginaVarie::raccogli(ValoriPostazione& valori) const {
    valori.stampantePermesso = stPermesso->stampante();
    valori.stampanteIndirizzi = stIndirizzi->stampante();
    valori.stampanteDonazioni = stDonazioni->stampante();
    valori.margineSxDonazioni = stDonazioni->seSinistro->value();
    valori.margineTopDonazioni = stDonazioni->seSuperiore->value();
    valori.stampanteEsami = stEsami->stampante();
    valori.margineSxEsami = stEsami->seSinistro->value();
    valori.margineTopEsami = stEsami->seSuperiore->value();
    valori.stampanteEtichette = stEtichette->stampante();
    valori.stampantePerEtichette = cbStampPerEtic->isChecked();
    valori.recuperoTessere = cbRecupTessere->isChecked();
    valori.messaggioInvio = cbMessaggioInvio->isChecked();
    valori.invioSMS = cbInvioSMS->isChecked();
    // User and sender are stored without surrounding spaces.
    valori.utenteSMS = edUserSMS->text().trimmed();
    valori.mittenteSMS = edMittenteSMS->text().trimmed();
    valori.giorniBackupAutomatico = seGiorniBackup->value();
}

std::optional<QString> PaginaVarie::passwordDigitata() const {
    if (edPwdSMS->text().isEmpty())
        return std::nullopt;
    return edPwdSMS->text();
}

void PaginaVarie::provaSMS() {
    // The button stays disabled while the gateway is being asked.
    btTestSMS->setEnabled(false);
    mmRispostaSMS->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString errore;
    const std::optional<QString> informazioni = GatewaySms::DiProva().informazioniAccount(&errore);
    QApplication::restoreOverrideCursor();
    // The button comes back only when sending is on, as abilitaSMS would leave it.
    btTestSMS->setEnabled(cbInvioSMS->isChecked());
    // On success the account details are shown; otherwise the error text that the gateway filled
    // in.
    mmRispostaSMS->setPlainText(informazioni.value_or(errore));
}

// Switches user, password, sender and the test button together; cbInvioSMS itself always stays
// usable.
void PaginaVarie::abilitaSMS(bool attivo) {
    for (QWidget* campo : {static_cast<QWidget*>(edUserSMS), static_cast<QWidget*>(edPwdSMS),
                           static_cast<QWidget*>(edMittenteSMS), static_cast<QWidget*>(btTestSMS)})
        campo->setEnabled(attivo);
}

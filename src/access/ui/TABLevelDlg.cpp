/*
 * Dialog that sets the minimum operator level of one screen, picked from 0 to
 * LivelliMaschere::kSenzaLimite and starting at the current value. OK first requires a password
 * accepted by Accesso::PasswordAmministratore. Only then does it write the level through
 * LivelliMaschere::imposta, and it closes with accept only when that write succeeds.
 */
#include "TABLevelDlg.h"

#include "Accesso.h"
#include "LivelliMaschere.h"
#include "Messaggio.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TABLevelDlg::TABLevelDlg(QSqlDatabase db, const QString& nomeMaschera, int livelloAttuale, QWidget* parent)
    : QDialog(parent), m_db(db), m_nomeMaschera(nomeMaschera) {
    setObjectName(QStringLiteral("ABLevelDlg"));
    setWindowTitle(QStringLiteral("Impostazione limitazioni accesso"));

    seLivello = new QSpinBox;
    seLivello->setObjectName(QStringLiteral("seLivello"));
    seLivello->setRange(0, LivelliMaschere::kSenzaLimite);
    seLivello->setValue(livelloAttuale);

    edPassword = new QLineEdit;
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);

    auto* pulsanti = new QDialogButtonBox;
    btOK = pulsanti->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = pulsanti->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // OK is the default button and Cancel is kept from taking Enter, so Enter in the password
    // field confirms.
    btCancel->setAutoDefault(false);
    connect(btOK, &QPushButton::clicked, this, &TABLevelDlg::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("LIVELLO UTENTE PER  ACCESSO MASCHERA :"), seLivello);
    campi->addRow(QStringLiteral("PASSWORD CONFERMA :"), edPassword);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addWidget(pulsanti);
}

void TABLevelDlg::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Cleared each time the dialog is shown, so a password typed earlier is not reused when the
    // same dialog opens again.
    edPassword->clear();
    edPassword->setFocus();
}

void TABLevelDlg::btOKClick() {
    const QString password = edPassword->text();
    if (password.isEmpty()) {
        Messaggio(QStringLiteral("Inserire Password di accesso!"), QStringLiteral("Gestione Utenti"),
                  Pulsanti::Ok, Icona::Errore);
        return;
    }
    if (!Accesso::PasswordAmministratore(m_db, password)) {
        // A refused password is cleared before the message so the operator types it again.
        edPassword->clear();
        Messaggio(QStringLiteral("Utente non abilitato"), QStringLiteral("Gestione Utenti!"), Pulsanti::Ok,
                  Icona::Errore);
        edPassword->setFocus();
        return;
    }
    QString errore;
    // The wait cursor covers only the write and is restored before any message appears.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool scritto = LivelliMaschere::imposta(m_db, m_nomeMaschera, seLivello->value(), &errore);
    QGuiApplication::restoreOverrideCursor();
    if (!scritto) {
        // On a failed write the message is whatever imposta left in errore, and the dialog stays
        // open.
        Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
        return;
    }
    accept();
}

/*
 * Dialog that opens the user table with a level-0 password or the service code. The code is
 * confirmed with OK or by leaving the field, and both paths end in conferma. conferma refuses an
 * empty or unaccepted code; on success it emits accessoConsentito and then closes with accept.
 */
#include "TABPasswordDlg.h"

#include "Accesso.h"
#include "CampoPassword.h"
#include "Messaggio.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TABPasswordDlg::TABPasswordDlg(QSqlDatabase db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("ABPasswordDlg"));
    setWindowTitle(QStringLiteral("Accesso tabella Utenti"));

    auto* testo = new QLabel(QStringLiteral("INSERIMENTO CODICE ABILITAZIONE\nMODIFICA UTENTI/PASSWORDS"));
    testo->setAlignment(Qt::AlignCenter);
    QFont grassetto = testo->font();
    grassetto.setBold(true);
    testo->setFont(grassetto);

    edCodice = new CampoPassword(33);
    edCodice->setObjectName(QStringLiteral("edCodice"));
    // The dialog filters the field's own events to notice when focus leaves it.
    edCodice->installEventFilter(this);
    btOK = new QPushButton(QStringLiteral("OK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Cancel"));
    connect(btOK, &QPushButton::clicked, this, &TABPasswordDlg::conferma);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(btOK);
    pulsanti->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(testo);
    layout->addWidget(edCodice);
    layout->addLayout(pulsanti);
    setMinimumWidth(340);
    edCodice->setFocus();
}

bool TABPasswordDlg::eventFilter(QObject* oggetto, QEvent* evento) {
    // Leaving the field counts as "OK"; checked again when the queued call
    // runs, since a click on a button may have been handled in between.
    if (oggetto == edCodice && evento->type() == QEvent::FocusOut)
        QMetaObject::invokeMethod(this, &TABPasswordDlg::confermaSeCompilato, Qt::QueuedConnection);
    return QDialog::eventFilter(oggetto, evento);
}

void TABPasswordDlg::confermaSeCompilato() {
    // Nothing happens once the dialog is hidden or accepted, while the field is empty, or when
    // focus has moved to Cancel, so leaving towards Cancel does not confirm.
    if (isVisible() && result() != QDialog::Accepted && !edCodice->text().isEmpty() && !btCancel->hasFocus())
        conferma();
}

void TABPasswordDlg::conferma() {
    // Stops a second confirmation when both a click and a queued focus-out arrive for the same
    // code.
    if (result() == QDialog::Accepted)
        return;
    const QString codice = edCodice->text();
    if (codice.isEmpty()) {
        Messaggio(QStringLiteral("Inserire Password di accesso!"), QStringLiteral("Gestione Utenti"), Pulsanti::Ok,
                  Icona::Errore);
        edCodice->setFocus();
        return;
    }
    if (!Accesso::PasswordAmministratore(m_db, codice)) {
        edCodice->clear();
        Messaggio(QStringLiteral("Utente non abilitato"), QStringLiteral("Gestione Utenti!"), Pulsanti::Ok,
                  Icona::Errore);
        edCodice->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Slots connected in the same thread run before emit returns, so the wait cursor shows while
    // they work and before the dialog closes.
    emit accessoConsentito();
    QApplication::restoreOverrideCursor();
    accept();
}

/*
 * Dialog in which the section chooses its service code, typed twice in masked fields of at most 33
 * characters. OK stores it through Accesso::ScegliCodiceServizio only when both entries match;
 * otherwise the dialog shows an error and stays open.
 */
#include "TCodiceServizioDlg.h"

#include "Accesso.h"
#include "CampoPassword.h"
#include "Messaggio.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTitolo = QStringLiteral("Codice di servizio della sezione");
}

TCodiceServizioDlg::TCodiceServizioDlg(QSqlDatabase db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("CodiceServizioDlg"));
    setWindowTitle(kTitolo);

    auto* testo = new QLabel(
        QStringLiteral("Scegliere il codice di servizio della sezione (almeno %1 caratteri).\n"
                       "Apre la gestione utenti e la manutenzione al posto della password di un "
                       "utente di livello 0.\nIl codice dell'installazione non vale più da quando "
                       "esiste un utente.")
            .arg(Accesso::kLunghezzaMinimaCodice));
    testo->setWordWrap(true);
    edCodice = new CampoPassword(33);
    edCodice->setObjectName(QStringLiteral("edCodice"));
    edConferma = new CampoPassword(33);
    edConferma->setObjectName(QStringLiteral("edConferma"));
    btOK = new QPushButton(QStringLiteral("OK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Annulla"));
    connect(btOK, &QPushButton::clicked, this, &TCodiceServizioDlg::conferma);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* campi = new QFormLayout;
    campi->addRow(QStringLiteral("Codice :"), edCodice);
    campi->addRow(QStringLiteral("Conferma :"), edConferma);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(btOK);
    pulsanti->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(testo);
    layout->addLayout(campi);
    layout->addLayout(pulsanti);
    setMinimumWidth(420);
    edCodice->setFocus();
}

void TCodiceServizioDlg::conferma() {
    // Preset to the mismatch message. When the entries differ, the && skips ScegliCodiceServizio
    // and this text is shown. When they match and the call fails, the message is whatever errore
    // holds after the call.
    QString errore = QStringLiteral("I due codici non coincidono.");
    if (edCodice->text() == edConferma->text() && Accesso::ScegliCodiceServizio(m_db, edCodice->text(), &errore)) {
        accept();
        return;
    }
    Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
    // On failure the confirmation is emptied and the code selected, so typing replaces both.
    edConferma->clear();
    edCodice->selectAll();
    edCodice->setFocus();
}

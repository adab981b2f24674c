/*
 * Lays out a masked code field above a hidden panel that holds four maintenance buttons and a
 * read-only log. Leaving the field runs verificaCodice. It shows the panel only when the
 * operator's level allows administration and the database accepts the service code. It emits
 * sbloccoCambiato only when that outcome changes. Each button runs one ProcedureManutenzione step,
 * under a wait cursor, on a fresh object that writes its progress lines into mmLog; emptying the
 * database asks for confirmation first.
 */
#include "PaginaManutenzione.h"

#include "Accesso.h"
#include "Messaggio.h"
#include "ProcedureManutenzione.h"
#include "Sessione.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

PaginaManutenzione::PaginaManutenzione(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("tsManutenzione"));
    edPassword = new QLineEdit;
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword->setMaxLength(33);
    edPassword->setMaximumWidth(160);
    // editingFinished fires on Enter and when the field loses focus, so either one checks the code
    // again.
    connect(edPassword, &QLineEdit::editingFinished, this, &PaginaManutenzione::verificaCodice);

    const auto pulsante = [](const char* nome, const QString& testo) {
        auto* p = new QPushButton(testo);
        p->setObjectName(QLatin1String(nome));
        return p;
    };
    btCheckVerifica = pulsante("btCheckVerifica", QStringLiteral("Donatori: + check verifica"));
    btCampiDoc = pulsante("btCampiDoc", QStringLiteral("Donatori: + campi doc."));
    btPassaporto = pulsante("btPassaporto", QStringLiteral("Donatori: CI/PASSAPORTO"));
    btSvuota = pulsante("btSvuota", QStringLiteral("Svuotamento Database"));
    mmLog = new QPlainTextEdit;
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);

    // Turns a member pointer of ProcedureManutenzione into a click handler. Each click builds its
    // own ProcedureManutenzione on m_db, with a log callback that appends every line to mmLog,
    // runs that one step and then restores the cursor.
    const auto procedura = [this](bool (ProcedureManutenzione::*passo)()) {
        return [this, passo] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ProcedureManutenzione procedure(m_db,
                                            [this](const QString& riga) { mmLog->appendPlainText(riga); });
            (procedure.*passo)();
            QApplication::restoreOverrideCursor();
        };
    };
    connect(btCheckVerifica, &QPushButton::clicked, this,
            procedura(&ProcedureManutenzione::AggiungiCheckVerifica));
    connect(btCampiDoc, &QPushButton::clicked, this,
            procedura(&ProcedureManutenzione::AggiungiCampiDocumenti));
    connect(btPassaporto, &QPushButton::clicked, this,
            procedura(&ProcedureManutenzione::SvuotaSecondoDocumento));
    // Emptying goes through svuota rather than procedura, so the confirmation comes before it.
    connect(btSvuota, &QPushButton::clicked, this, &PaginaManutenzione::svuota);

    m_procedure = new QWidget;
    auto* pulsanti = new QGridLayout;
    pulsanti->addWidget(btCheckVerifica, 0, 0);
    pulsanti->addWidget(btCampiDoc, 0, 1);
    pulsanti->addWidget(btPassaporto, 1, 0);
    pulsanti->addWidget(btSvuota, 1, 1);
    auto* layoutProcedure = new QVBoxLayout(m_procedure);
    layoutProcedure->setContentsMargins(0, 0, 0, 0);
    layoutProcedure->addLayout(pulsanti);
    layoutProcedure->addWidget(mmLog, 1);
    // The panel stays hidden until verificaCodice unlocks it.
    m_procedure->hide();

    auto* codice = new QFormLayout;
    codice->addRow(QStringLiteral("Password"), edPassword);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(codice);
    layout->addWidget(m_procedure, 1);
    layout->addStretch();
}

void PaginaManutenzione::verificaCodice() {
    // The service code alone is not enough: the procedures are for level 0.
    const bool sbloccata = Accesso::AmministrazioneConsentita(sessione().LivelloOperatore) &&
                           Accesso::CodiceServizioValido(m_db, edPassword->text());
    // A wrong code hides the panel again, even when an earlier code had shown it.
    m_procedure->setVisible(sbloccata);
    // Comparing with the stored state keeps sbloccoCambiato quiet when the outcome repeats, for
    // example when the same right code is entered twice.
    if (sbloccata != m_sbloccata) {
        m_sbloccata = sbloccata;
        emit sbloccoCambiato(sbloccata);
    }
}

void PaginaManutenzione::svuota() {
    // Nothing of the registers survives this: ask first.
    if (Messaggio(
            QStringLiteral("Tutti i donatori, le donazioni, le etichette, i simpatizzanti e i traguardi "
                           "saranno cancellati definitivamente. Proseguire?"),
            QStringLiteral("Svuotamento Database"), Pulsanti::YesNo, Icona::Avviso, true) != Risposta::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProcedureManutenzione procedure(m_db, [this](const QString& riga) { mmLog->appendPlainText(riga); });
    procedure.SvuotaDatabase();
    QApplication::restoreOverrideCursor();
}

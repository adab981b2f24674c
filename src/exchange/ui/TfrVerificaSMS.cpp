/*
 * Builds a form that, each time Verifica is pressed, asks the gateway for the account's credit and
 * for the messages of the last 30 days. It writes them between separator lines in a read-only text
 * area.
 */
#include "TfrVerificaSMS.h"

#include "GatewaySms.h"
#include "Messaggio.h"
#include "RisposteSms.h"
#include "Sessione.h"

#include <QApplication>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrVerificaSMS::TfrVerificaSMS(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frVerificaSMS"));
    setWindowTitle(QStringLiteral("Verifica funzionalità Invio SMS"));
    butVerifica = new QPushButton(QStringLiteral("Verifica"));
    butVerifica->setObjectName(QStringLiteral("butVerifica"));
    reVerifica = new QPlainTextEdit;
    reVerifica->setObjectName(QStringLiteral("reVerifica"));
    reVerifica->setReadOnly(true);
    reVerifica->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A monospaced font, with wrapping off, shows each history line on a single row at fixed
    // character widths.
    reVerifica->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), font().pointSize()));
    connect(butVerifica, &QPushButton::clicked, this, &TfrVerificaSMS::verifica);
    gateway = [] { return GatewaySms::DellaPostazione(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(butVerifica, 0, Qt::AlignLeft);
    layout->addWidget(reVerifica);
    resize(820, 560);
}

QString TfrVerificaSMS::AvvisoIrraggiungibile() {
    return QStringLiteral("Impossibile stabilire la connessione per l'invio degli SMS: \r\n"
                          "probabile causa la mancanza della connessione ad INTERNET.\r\n\r\n"
                          "L'invio degli SMS verrà temporaneamente disabilitato: \r\n"
                          "per disabilitarlo definitivamente utilizzare l'apposita voce in OPZIONI.");
}

void TfrVerificaSMS::verifica() {
    const QString linea = RisposteSms::kSeparatore;
    reVerifica->clear();
    reVerifica->appendPlainText(linea);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const GatewaySms sms = gateway();
    QString errore;
    const std::optional<double> credito = sms.credito(&errore);
    if (!credito) {
        // The wait cursor is removed before the message box, so the box is not shown under it.
        QApplication::restoreOverrideCursor();
        Messaggio(AvvisoIrraggiungibile(), QStringLiteral("Invio SMS"), Pulsanti::Ok, Icona::Errore);
        // A failed credit query turns SMS sending off for the session, as the warning tells the
        // user.
        sessione().SMSAttivo = false;
    } else {
        // QLocale formats the credit with the user's decimal separator.
        reVerifica->appendPlainText(QStringLiteral(" Credito Residuo : €.") + QLocale().toString(*credito));
        reVerifica->appendPlainText(linea);
        // The history is asked for only after the credit was read. If it fails, the failure is
        // reported in the text, not in a box.
        const std::optional<QStringList> storico = sms.storico(QDateTime::currentDateTime(), &errore);
        if (!storico) {
            reVerifica->appendPlainText(QStringLiteral("IMPOSSIBILE SCARICARE LE STATISTICHE"));
        } else {
            reVerifica->appendPlainText(QString());
            reVerifica->appendPlainText(QStringLiteral("STORICO ULTIMI 30 GIORNI"));
            reVerifica->appendPlainText(linea);
            for (const QString& riga : *storico)
                reVerifica->appendPlainText(riga);
        }
        QApplication::restoreOverrideCursor();
    }
    // The closing lines are written in both branches, so every check ends the same way.
    reVerifica->appendPlainText(linea);
    reVerifica->appendPlainText(QStringLiteral("Fine Verifica"));
}

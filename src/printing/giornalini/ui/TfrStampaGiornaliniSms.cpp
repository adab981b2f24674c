// "SMS Sollecito": the credit, the message, the prepared selection and the
// sending loop, then the offer to store the reminder date of the donors
// the gateway accepted.
#include "TfrStampaGiornalini.h"

#include "InvioSms.h"
#include "Messaggio.h"
#include "Sessione.h"
#include "TfrVerificaSMS.h"
#include "ValoriPostazione.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The longest text accepted for one SMS; the character counter and the truncation both use it.
constexpr int kMassimoCaratteri = 160;

// Maps the colour that InvioSms gives a log line to the text colour of the log. Nero falls through
// to black.
QColor colore(InvioSms::Colore c) {
    switch (c) {
    case InvioSms::Colore::Blu:
        return QColor(0, 0, 200);
    case InvioSms::Colore::Verde:
        return QColor(0, 130, 0);
    case InvioSms::Colore::Rosso:
        return QColor(200, 0, 0);
    case InvioSms::Colore::Nero:
        break;
    }
    return Qt::black;
}

} // namespace

// Builds the SMS panel; every widget ends up under pnlSms through its layouts. The send button
// starts disabled and only abilitaInvio turns it on.
void TfrStampaGiornalini::costruisciSms() {
    pnlSms = new QGroupBox(QStringLiteral("SMS Sollecito"));
    pnlSms->setObjectName(QStringLiteral("pnlSms"));
    edCredito = new QLineEdit;
    edCredito->setObjectName(QStringLiteral("edCredito"));
    edCredito->setReadOnly(true);
    edCredito->setMaximumWidth(120);
    lblMittente = new QLabel;
    lblMittente->setObjectName(QStringLiteral("lblMittente"));
    reSMSMessage = new QPlainTextEdit;
    reSMSMessage->setObjectName(QStringLiteral("reSMSMessage"));
    reSMSMessage->setMaximumHeight(60);
    reSMSMessage->setTabChangesFocus(true);
    lblCaratteri = new QLabel(QStringLiteral("%1 disponili").arg(kMassimoCaratteri));
    lblCaratteri->setObjectName(QStringLiteral("lblCaratteri"));
    lblInviabili = new QLabel;
    lblInviabili->setObjectName(QStringLiteral("lblInviabili"));
    btnInviaSms = new QPushButton(QStringLiteral("INVIO SMS"));
    btnInviaSms->setObjectName(QStringLiteral("btnInviaSms"));
    btnInviaSms->setEnabled(false);
    reLogInvio = new QTextEdit;
    reLogInvio->setObjectName(QStringLiteral("reLogInvio"));
    reLogInvio->setReadOnly(true);
    reLogInvio->setMinimumHeight(120);
    pbInvio = new QProgressBar;
    pbInvio->setObjectName(QStringLiteral("pbInvio"));
    pbInvio->setValue(0);
    connect(reSMSMessage, &QPlainTextEdit::textChanged, this, &TfrStampaGiornalini::aggiornaCaratteriSms);
    connect(btnInviaSms, &QPushButton::clicked, this, &TfrStampaGiornalini::inviaSms);

    auto* credito = new QHBoxLayout;
    credito->addWidget(new QLabel(QStringLiteral("Credito Residuo:")));
    credito->addWidget(edCredito);
    credito->addWidget(lblMittente, 1);
    auto* messaggio = new QHBoxLayout;
    messaggio->addWidget(reSMSMessage, 1);
    messaggio->addWidget(lblCaratteri);
    auto* invio = new QHBoxLayout;
    invio->addWidget(lblInviabili, 1);
    invio->addWidget(btnInviaSms);
    auto* l = new QVBoxLayout(pnlSms);
    l->addLayout(credito);
    l->addLayout(messaggio);
    l->addLayout(invio);
    l->addWidget(pbInvio);
    l->addWidget(reLogInvio, 1);
}

// One line of text at most 160 characters long: Enter adds nothing, and
// whatever lines a paste brings are joined into one.
void TfrStampaGiornalini::aggiornaCaratteriSms() {
    const QString testo = reSMSMessage->toPlainText();
    QString riga = testo;
    // Example: a paste of "Ciao" and "Mario" on two lines becomes "CiaoMario", and a 170-character
    // text is cut to its first 160.
    riga.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    riga.truncate(kMassimoCaratteri);
    if (riga != testo) {
        // Setting the text would emit textChanged again; the blocker keeps this slot from running
        // inside itself.
        const QSignalBlocker blocco(reSMSMessage);
        reSMSMessage->setPlainText(riga);
        // setPlainText puts the cursor at the start, so it is moved back to the end where typing
        // continues.
        reSMSMessage->moveCursor(QTextCursor::End);
    }
    // Shows the room left, e.g. 40 characters typed gives "120 disponibili.".
    lblCaratteri->setText(QStringLiteral("%1 disponibili.").arg(kMassimoCaratteri - riga.size()));
    abilitaInvio();
}

void TfrStampaGiornalini::abilitaInvio() {
    // Sending needs both a non-blank message and at least one sendable number in the selection
    // prepared last.
    btnInviaSms->setEnabled(!reSMSMessage->toPlainText().trimmed().isEmpty() && m_smsInviabili > 0);
}

// Shows the configured sender and reads the credit from the gateway, at most once per screen. A
// failed read also switches SMS off for the session.
void TfrStampaGiornalini::mostraCredito() {
    const ValoriPostazione v = ValoriPostazione::leggi();
    lblMittente->setText(v.mittenteSMS.isEmpty()
                             ? QString()
                             : QStringLiteral("Mittente visualizzato '%1'").arg(v.mittenteSMS));
    edCredito->setEnabled(sessione().SMSAttivo);
    if (!sessione().SMSAttivo || m_creditoLetto)
        return;
    // The flag is set before the call, so a failed read is not tried again on this screen.
    m_creditoLetto = true;
    const GatewaySms sms = gateway();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString errore;
    const std::optional<double> credito = sms.credito(&errore);
    QApplication::restoreOverrideCursor();
    if (!credito) {
        // Without an address the connection is not to blame.
        Messaggio(sms.configurato() ? TfrVerificaSMS::AvvisoIrraggiungibile() : GatewaySms::kNonConfigurato,
                  QStringLiteral("Invio SMS"), Pulsanti::Ok, Icona::Errore);
        // With the session flag cleared, later calls return at the check above without contacting
        // the gateway.
        sessione().SMSAttivo = false;
        edCredito->setEnabled(false);
        return;
    }
    // The credit is written in the Italian currency format with the euro sign.
    edCredito->setText(QLocale(QLocale::Italian).toCurrencyString(*credito, QStringLiteral("€")));
}

// Drops a prepared SMS selection so a send can never use rows chosen with older filters. It
// returns at once when nothing is prepared, so the current instruction is not replaced.
void TfrStampaGiornalini::scartaSelezioneSms() {
    if (m_perSms.righe.isEmpty() && m_modelloSms->rowCount() == 0)
        return;
    m_perSms = {};
    m_smsInviabili = 0;
    m_modelloSms->clear();
    grSelezione->hide();
    lblInviabili->setText(QStringLiteral("Filtri cambiati: premere [Prepara]"));
    istruzione(QStringLiteral("Filtri cambiati: premere [Prepara] per preparare di nuovo la selezione"));
    abilitaInvio();
}

// In "Disponibilità" the reminder goes to the donors available at the date
// only; the grid shows exactly those who will get it.
void TfrStampaGiornalini::preparaSms(const RigheDati& selezione) {
    // Only the donors available at the date are kept; m_perSms is exactly what inviaSms later
    // sends to.
    const RigheDati righe = SelezioneDonatori::SoloDisponibili(selezione);
    m_perSms = righe;
    const bool disponibilita = criteri().modo == SelezioneDonatori::Modo::Disponibilita;
    QStringList campi{QStringLiteral("ITESSERA"), QStringLiteral("SCOGNOME"), QStringLiteral("SNOME"),
                      QStringLiteral("STELEFONO2")};
    // The date column is added only in "Disponibilità" mode.
    if (disponibilita)
        campi << QStringLiteral("DDATAULTIMA");
    m_modelloSms->clear();
    m_modelloSms->setHorizontalHeaderLabels(campi);
    m_smsInviabili = 0;
    const int cellulare = righe.indice(QStringLiteral("STELEFONO2"));
    for (const QVariantList& r : righe.righe) {
        QList<QStandardItem*> celle;
        for (const QString& campo : campi) {
            // QList::value gives an empty variant for an index outside the row instead of failing,
            // so such a cell is just empty.
            const QVariant v = r.value(righe.indice(campo));
            // Dates are shown as dd/MM/yyyy, and every other value as trimmed text.
            celle << new QStandardItem(v.metaType().id() == QMetaType::QDate
                                           ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                           : v.toString().trimmed());
        }
        const bool inviabile = InvioSms::Inviabile(r.value(cellulare).toString());
        m_smsInviabili += inviabile ? 1 : 0;
        // Index 3 is always STELEFONO2, the fourth entry of campi: green when the number can
        // receive an SMS, red otherwise.
        celle[3]->setForeground(inviabile ? QColor(0, 130, 0) : QColor(200, 0, 0));
        m_modelloSms->appendRow(celle);
    }
    grSelezione->resizeColumnsToContents();
    grSelezione->horizontalHeader()->setStretchLastSection(true);
    grSelezione->show();
    lblInviabili->setText(QStringLiteral("SMS inviabili con la selezione corrente = %1").arg(m_smsInviabili));
    abilitaInvio();
    istruzione(QStringLiteral("Impostare il messaggio SMS e premere [INVIO SMS]"));
}

// Sends the message to the prepared selection, logging each line in colour. It then offers to
// store today's reminder date for the donors whose number the gateway accepted.
void TfrStampaGiornalini::inviaSms() {
    // The slot can also be called directly, so it checks the same rule as the button.
    if (!btnInviaSms->isEnabled())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reLogInvio->clear();
    // Example: 3 sendable numbers give a maximum of 6. qMax keeps it at least 1, since a 0 to 0
    // bar shows a busy indicator; suAvanzamento later replaces it with the maximum InvioSms
    // reports.
    pbInvio->setMaximum(qMax(1, 2 * m_smsInviabili));
    pbInvio->setValue(0);
    const GatewaySms sms = gateway();
    InvioSms invio(sms);
    invio.suRiga = [this](const QString& riga, InvioSms::Colore c) {
        reLogInvio->setTextColor(colore(c));
        reLogInvio->append(riga);
        // Lets the log and the bar repaint during the send loop while clicks and keys are held
        // back.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    invio.suAvanzamento = [this](int valore, int massimo) {
        pbInvio->setMaximum(qMax(1, massimo));
        pbInvio->setValue(valore);
    };
    const InvioSms::Conteggi esito =
        invio.invia(SelezioneDonatori::Cellulari(m_perSms), reSMSMessage->toPlainText(),
                    ValoriPostazione::leggi().mittenteSMS);
    QApplication::restoreOverrideCursor();
    istruzione(QStringLiteral("Operazione Terminata. Sollecitati %1 donatori").arg(esito.inviati));
    // When the gateway accepted no number, there is no date to store and no question is asked.
    if (esito.numeriInviati.isEmpty())
        return;
    if (Messaggio(QStringLiteral("Memorizzare la data effettuazione sollecito per i Donatori selezionati"),
                  QStringLiteral("Sollecito donatori"), Pulsanti::YesNo, Icona::Domanda,
                  true) != Risposta::Yes)
        return;
    QString errore;
    // Only the prepared rows whose number is among the accepted ones get today's date. A negative
    // count means the write failed.
    const int memorizzati = SelezioneDonatori::MemorizzaSollecito(
        db(), SelezioneDonatori::ConCellulari(m_perSms, esito.numeriInviati), QDate::currentDate(), &errore);
    if (memorizzati < 0)
        MessaggioConDettagli(QStringLiteral("Impossibile memorizzare la data del sollecito."),
                             QStringLiteral("Sollecito donatori"), errore);
}

/*
 * Modal dialog that runs the protected schema upgrade once, on the GUI thread, after a short
 * delay. The constructor builds the widgets and starts a single-shot timer. The timer slot
 * connects the executor's and the protected runner's callbacks to the label, the bar and the
 * copy-path line, then runs the whole upgrade synchronously. At the end it shows a coloured
 * outcome and enables OK. Until OK is enabled, reject does nothing, so Escape and the title bar
 * cannot close the dialog mid-run.
 */
#include "TfrAggiornamentoDB.h"

#include "AggiornamentoProtetto.h"
#include "Sessione.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor kRosso(200, 0, 0);
const QColor kVerde(0, 140, 0);
} // namespace

// Copies of the constructor's arguments, held until timerTimer hands them to
// AggiornamentoProtetto.
struct TfrAggiornamentoDB::Dati {
    QSqlDatabase db;
    StatoSchema stato;
    ParametriConnessione parametri;
    QString cartellaBackup;
};

TfrAggiornamentoDB::TfrAggiornamentoDB(QSqlDatabase db, const StatoSchema& stato,
                                       const ParametriConnessione& parametri, const QString& cartellaBackup,
                                       QWidget* parent)
    : QDialog(parent), d(new Dati{db, stato, parametri, cartellaBackup}) {
    setObjectName(QStringLiteral("frAggiornamentoDB"));
    setWindowTitle(QStringLiteral("Aggiornamento DB"));
    setModal(true);
    setMinimumWidth(480);

    lblAggiornaDB =
        new QLabel(QStringLiteral("Aggiornamento DB alla versione attuale in corso: attendere ....."));
    lblAggiornaDB->setObjectName(QStringLiteral("lblAggiornaDB"));
    QFont carattere = lblAggiornaDB->font();
    carattere.setBold(true);
    lblAggiornaDB->setFont(carattere);
    lblAggiornaDB->setWordWrap(true);

    gUpdateDB = new QProgressBar;
    gUpdateDB->setObjectName(QStringLiteral("gUpdateDB"));
    gUpdateDB->setRange(0, 100);
    gUpdateDB->setValue(0);
    // The bar starts red and turns green only after a run that was neither refused nor empty.
    coloraBarra(kRosso);

    lblCopia = new QLabel(QStringLiteral("Copia di sicurezza del database:"));
    lblCopia->setObjectName(QStringLiteral("lblCopia"));
    // The copy label and line stay hidden until suCopia reports where the copy went.
    lblCopia->hide();
    // A path does not wrap: a line that scrolls, and can be copied.
    edCopia = new QLineEdit;
    edCopia->setObjectName(QStringLiteral("edCopia"));
    edCopia->setReadOnly(true);
    edCopia->hide();

    lblAggiornatoDB = new QLabel(QStringLiteral("Prmere [OK] per proseguire ..."));
    lblAggiornatoDB->setObjectName(QStringLiteral("lblAggiornatoDB"));
    lblAggiornatoDB->hide();

    butOK = new QPushButton(QStringLiteral("OK"));
    butOK->setObjectName(QStringLiteral("butOK"));
    // OK stays disabled until timerTimer ends; reject reads this state to decide whether closing
    // is allowed.
    butOK->setEnabled(false);
    connect(butOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* riga = new QHBoxLayout;
    riga->addWidget(lblAggiornatoDB);
    riga->addStretch();
    riga->addWidget(butOK);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(lblAggiornaDB);
    layout->addWidget(gUpdateDB);
    layout->addWidget(lblCopia);
    layout->addWidget(edCopia);
    layout->addLayout(riga);

    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setSingleShot(true);
    // The one-second delay lets the event loop show the dialog before the blocking run starts.
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &TfrAggiornamentoDB::timerTimer);
    timer->start();
}

TfrAggiornamentoDB::~TfrAggiornamentoDB() {
    delete d;
}

void TfrAggiornamentoDB::reject() {
    // The run cannot be left half-way; once it is over, closing means OK.
    if (butOK->isEnabled())
        accept();
}

void TfrAggiornamentoDB::coloraBarra(const QColor& colore) {
    QPalette tavolozza = gUpdateDB->palette();
    tavolozza.setColor(QPalette::Highlight, colore);
    gUpdateDB->setPalette(tavolozza);
    // The colour goes into both the palette and the style sheet's chunk rule. colore.name() gives
    // "#rrggbb", for example "#c80000" for kRosso and "#008c00" for kVerde.
    gUpdateDB->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #888; border-radius: 3px; "
                                            "text-align: center; height: 22px; }"
                                            "QProgressBar::chunk { background-color: %1; }")
                                 .arg(colore.name()));
}

void TfrAggiornamentoDB::mostraEsito(const QString& testo, const QColor& colore) {
    lblAggiornaDB->setText(testo);
    QPalette tavolozza = lblAggiornaDB->palette();
    tavolozza.setColor(QPalette::WindowText, colore);
    lblAggiornaDB->setPalette(tavolozza);
    lblAggiornatoDB->show();
    // The outcome text can be longer than the starting text, so the dialog is resized to fit it.
    adjustSize();
}

void TfrAggiornamentoDB::timerTimer() {
    timer->stop();
    AggiornamentoProtetto protetto(d->db, d->parametri, d->stato, d->cartellaBackup, sessione().LivelloDBAtteso);
    EsecutoreAggiornamento& esecutore = protetto.esecutore();
    // An empty folder leaves the executor on its own default log folder.
    if (!m_cartellaLog.isEmpty())
        esecutore.impostaCartellaLog(m_cartellaLog);
    esecutore.suAvanzamento = [this](int percentuale) {
        gUpdateDB->setValue(percentuale);
        // Everything runs on this thread: let the bar repaint between steps.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The starting text is captured before any callback replaces it. suPasso and suCopia use it to
    // restore the "in progress" label after a wait or backup message.
    const QString testoIniziale = lblAggiornaDB->text();
    esecutore.suAttesa = [this](const QString& detentore) {
        lblAggiornaDB->setText(
            QStringLiteral("Aggiornamento DB in corso da un'altra postazione (%1): attendere .....").arg(detentore));
        // User input is excluded while the run is inside esegui: painting goes on, but clicks and
        // keys wait.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    esecutore.suPasso = [this, testoIniziale](const PassoEseguito&) {
        lblAggiornaDB->setText(testoIniziale);
    };
    protetto.suRiga = [this](const QString&) {
        lblAggiornaDB->setText(QStringLiteral("Copia di sicurezza del database in corso: attendere ....."));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    protetto.suCopia = [this, testoIniziale](const QString& copia) {
        edCopia->setText(QDir::toNativeSeparators(copia));
        edCopia->setCursorPosition(0);
        lblCopia->show();
        edCopia->show();
        lblAggiornaDB->setText(testoIniziale);
        adjustSize();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // m_inCorso is true only while esegui runs, and inCorso() reports it.
    m_inCorso = true;
    // The wait cursor covers the whole synchronous run and is restored as soon as it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EsitoAggiornamento esito = protetto.esegui();
    QApplication::restoreOverrideCursor();
    m_inCorso = false;

    // The checks run in this order: a refusal hides everything else, and a final error takes
    // precedence over a lost connection. Only "nothing to do" and a clean success show green text.
    if (!esito.rifiuto.isEmpty())
        mostraEsito(esito.rifiuto + QStringLiteral("\n") + AggiornamentoProtetto::ComeSenzaBackup(), kRosso);
    else if (!esito.erroreFinale.isEmpty())
        mostraEsito(QStringLiteral("Aggiornamento DB eseguito con problemi!\n") + esito.erroreFinale, kRosso);
    else if (esito.connessionePersa)
        mostraEsito(QStringLiteral("Connessione al database persa: aggiornamento interrotto!"), kRosso);
    else if (esito.nessunoDaEseguire)
        mostraEsito(QStringLiteral("Nessun Aggiornamento DB da eseguire!"), kVerde);
    else if (esito.successo)
        mostraEsito(QStringLiteral("Aggiornamento DB eseguito con successo!"), kVerde);
    else
        mostraEsito(QStringLiteral("Aggiornamento DB eseguito con problemi!"), kRosso);
    // The bar turns green whenever steps were attempted and not refused, even if some failed; the
    // label's colour carries the failure.
    if (!esito.nessunoDaEseguire && esito.rifiuto.isEmpty())
        coloraBarra(kVerde);
    // From here on, reject accepts, so any way of closing the dialog counts as OK.
    butOK->setEnabled(true);
    butOK->setFocus();
}

/*
 * Builds the screen that sends the export journal to the provincial office: a read-only grid on
 * TB_ESPORTAZIONI, a coloured status list, a progress bar and the "Invia Dati" button. A click
 * runs InvioDati with the session's section, the Exports folder and the screen's own FTP session.
 * The run's callbacks add log lines and move the bar while the event loop keeps turning without
 * user input. When the run ends, the button gets back its earlier state and the grid is read
 * again, so it shows what the run left in the table.
 */
#include "TfrmInvioDati.h"

#include "CartellaProgramma.h"
#include "InvioDati.h"
#include "Sessione.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Field name and header pairs for the journal grid. Their order here is the order of the columns
// on screen.
const QList<CampoMaschera> kColonne{{"IPROGESPORTAZIONE", "Progr."},
                                    {"IDSEZIONE", "Sezione"},
                                    {"IDGRUPPO", "Gruppo"},
                                    {"STIPO", "Tipo"},
                                    {"IDDON", "Id"},
                                    {"IDESPORTAZIONE", "Lotto"},
                                    {"SDATA", "Data"},
                                    {"STIPODONAZIONE", "Tipo Don."},
                                    {"SSESSO", "Sesso"},
                                    {"SSTATO", "Stato"},
                                    {"SDATANASCITA", "Nato il"},
                                    {"SGRUPPO", "Gr. Sang."},
                                    {"SRH", "Rh"},
                                    {"DDATAULTIMA", "Ultima"},
                                    {"DDATAPRIMA", "Prima"},
                                    {"SOPERAZ", "Op."},
                                    {"SINVIATO", "Inviato"},
                                    {"SPRESIDENTE", "Presidente"},
                                    {"SCELLULARE", "Cellulare"}};

} // namespace

TfrmInvioDati::TfrmInvioDati(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frmInvioDati"), parent, db),
      cartellaEsportazioni(QDir(CartellaProgramma::Percorso()).filePath(QStringLiteral("Exports"))) {
    setWindowTitle(QStringLiteral("Trasmissione aggiornamenti dati a  sede provinciale"));
    pnSysDbForm->setText(QStringLiteral("INVIO DATI A SEDE PROVINCIALE"));
    // Ordering, navigator and filter controls of the base form are hidden, because this screen
    // only lists the journal.
    rgOrdina->hide();
    DBNav->hide();
    pnFiltro->hide();
    btAnnullaFilro->hide();
    tbSysForm->setTable(QStringLiteral("TB_ESPORTAZIONI"));
    // Rows are listed by IPROGESPORTAZIONE, ascending.
    tbSysForm->setSort(tbSysForm->fieldIndex(QStringLiteral("IPROGESPORTAZIONE")), Qt::AscendingOrder);

    auto* avviso = new QLabel(QStringLiteral(
        "ATTENZIONE: per eseguire questa procedura è indispensabile essere connessi ad Internet !"));
    avviso->setObjectName(QStringLiteral("lblAvviso"));
    avviso->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    avviso->setWordWrap(true);
    lboxStatus = new QListWidget;
    lboxStatus->setObjectName(QStringLiteral("lboxStatus"));
    lboxStatus->setMinimumHeight(140);
    // A monospaced font keeps the indentation made of spaces in suRiga lined up across log lines.
    lboxStatus->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), font().pointSize()));
    pbInvio = new QProgressBar;
    pbInvio->setObjectName(QStringLiteral("pbInvio"));
    pbInvio->setFormat(QStringLiteral("invio del file: %p%"));
    pbInvio->setValue(0);
    butInvioDati = new QPushButton(QStringLiteral("Invia Dati"));
    butInvioDati->setObjectName(QStringLiteral("butInvioDati"));
    connect(butInvioDati, &QPushButton::clicked, this, &TfrmInvioDati::inviaDati);
    layoutCorpo()->addWidget(avviso);
    layoutCorpo()->addWidget(lboxStatus);
    grExport = aggiungiGriglia(kColonne);
    grExport->setObjectName(QStringLiteral("grExport"));
    grExport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each column's default width is the width of "00/00/00000" in the screen's font, so a date
    // text fits without resizing.
    grExport->horizontalHeader()->setDefaultSectionSize(
        fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")));
    // Extra height is shared 1 to 2, so the grid grows twice as much as the log.
    layoutCorpo()->setStretchFactor(lboxStatus, 1);
    layoutCorpo()->setStretchFactor(grExport, 2);
    layoutCorpo()->addWidget(pbInvio);
    layoutCorpo()->addWidget(butInvioDati, 0, Qt::AlignRight);
    resize(900, 620);
}

void TfrmInvioDati::FormCreate() {
    TfrSysDBForm::FormCreate();
    // The button is on only when livelloMinimo() is at least the operator's LivelloOperatore
    // number.
    butInvioDati->setEnabled(livelloMinimo() >= sessione().LivelloOperatore);
}

void TfrmInvioDati::inviaDati() {
    // Each run starts with an empty log.
    lboxStatus->clear();
    // The FTP session is the screen's member, not a local, so it outlives this InvioDati object.
    InvioDati invio(db(), sessione().IdSezione, cartellaEsportazioni, m_sessione);
    invio.suRiga = [this](const InvioDati::Riga& riga) {
        auto* voce =
            new QListWidgetItem(QString(riga.rientro * 5, QLatin1Char(' ')) + riga.testo, lboxStatus);
        // Verde is drawn green, and every other colour red.
        voce->setForeground(riga.colore == InvioDati::Colore::Verde ? QColor(0, 128, 0) : QColor(200, 0, 0));
        // Selecting the newest line scrolls the list to it. The processEvents call then repaints
        // it mid-run without handling keys or clicks.
        lboxStatus->setCurrentItem(voce);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    invio.suAttesa = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    pbInvio->setValue(0);
    invio.suInvio = [this](qint64 inviati, qint64 totale) {
        // A total of zero or less is skipped, which avoids dividing by zero.
        if (totale <= 0)
            return;
        pbInvio->setMaximum(1000);
        // The bar runs on 1000 steps, computed in qint64 before narrowing to int. For example,
        // 3,000,000 of 12,000,000 bytes gives 250, shown as 25%.
        pbInvio->setValue(int(inviati * 1000 / totale));
    };
    // Clicks made during the run are held back by the event loop and
    // delivered afterwards: the button stays off until they have been, so
    // none of them starts a second run over this one's log.
    const bool abilitato = butInvioDati->isEnabled();
    butInvioDati->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    invio.esegui();
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    butInvioDati->setEnabled(abilitato);
    // The grid is read again after the run.
    tbSysForm->select();
}

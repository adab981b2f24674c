/*
 * Hosts the database maintenance form: a tool bar of actions above two tabs, one for the log of
 * service output and one for the backup folder setting. Each action builds a ManutenzioneDatabase
 * from the connection parameters and the folder field, sends its output lines into the log through
 * scrivi, and shows a message only on failure. The administration tab can be reached only while
 * the database file and the backup folder both exist. m_paginaCorrente records the tab accepted
 * last, so a refused switch can be undone. The two mostra methods keep the tab, that index and the
 * enabled actions in step.
 */
#include "TfrManutenzioneDB.h"

#include "CartellaProgramma.h"
#include "EseguiDialogo.h"
#include "LumaIni.h"
#include "ManutenzioneDatabase.h"
#include "Messaggio.h"
#include "Sessione.h"
#include "TDataMod.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kTitolo = QStringLiteral("Manutenzione DB");
// Shown before a restore, and with one more "!" before a compaction.
const QString kAttenzione =
    QStringLiteral("ATTENZIONE!\r\nTutti gli utenti saranno scollegati!\r\n(Possibile perdita di dati!)");

} // namespace

TfrManutenzioneDB::TfrManutenzioneDB(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frManutenzioneDB"));
    setWindowTitle(kTitolo);
    if (TDataMod* dataMod = TDataMod::corrente())
        m_parametri = dataMod->parametri();

    auto* barra = new QToolBar;
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actBackup = barra->addAction(QStringLiteral("Backup"), this, &TfrManutenzioneDB::backup);
    actRestore = barra->addAction(QStringLiteral("Restore"), this, &TfrManutenzioneDB::restore);
    actCompatta = barra->addAction(QStringLiteral("Compatta"), this, &TfrManutenzioneDB::compatta);
    actConfermaDir = barra->addAction(QStringLiteral("Conferma Dir"), this, &TfrManutenzioneDB::confermaDir);
    // Closes the containing window when the form sits inside one, and the form itself otherwise.
    actEsci = barra->addAction(QStringLiteral("    Esci    "), this, [this] {
        if (parentWidget())
            parentWidget()->close();
        else
            close();
    });

    mmLog = new QPlainTextEdit;
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    edDatabase = new QLineEdit(m_parametri.percorsoDB);
    edDatabase->setObjectName(QStringLiteral("edDatabase"));
    edDatabase->setReadOnly(true);
    edCartella = new QLineEdit(LumaIni(CartellaProgramma::Percorso()).percorsoBackup());
    edCartella->setObjectName(QStringLiteral("edCartella"));

    auto* impostazione = new QWidget;
    auto* modulo = new QFormLayout(impostazione);
    modulo->addRow(QStringLiteral("Nome file Database :"), edDatabase);
    modulo->addRow(QStringLiteral("Directory di Backup :"), edCartella);
    pcPagine = new QTabWidget;
    pcPagine->setObjectName(QStringLiteral("pcPagine"));
    pcPagine->addTab(mmLog, QStringLiteral("Amministarzione Dati"));
    pcPagine->addTab(impostazione, QStringLiteral("Impostazione Directory"));
    // Leaving a page may be refused: the page shown goes back.
    connect(pcPagine, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == m_paginaCorrente || cambiaPagina(pagina))
            return;
        const QSignalBlocker fermo(pcPagine);
        pcPagine->setCurrentIndex(m_paginaCorrente);
    });

    // The default chooser returns the chosen .gbk file, or an empty string when the dialog is
    // cancelled, which restore takes as "do nothing".
    sceltaBackup = [this](const QString& cartella) {
        QFileDialog dialogo(this, QStringLiteral("Scegliere il backup da ripristinare"), cartella,
                            QStringLiteral("Backup (*.gbk)"));
        dialogo.setFileMode(QFileDialog::ExistingFile);
        if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        return dialogo.selectedFiles().first();
    };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addWidget(pcPagine);
    resize(760, 520);
}

TfrManutenzioneDB::~TfrManutenzioneDB() {
    // The backup folder is written back on every close, whether or not it was confirmed.
    LumaIni(CartellaProgramma::Percorso()).scriviPercorsoBackup(edCartella->text().trimmed());
}

void TfrManutenzioneDB::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // The tab is chosen on every show, not once, so a folder deleted in the meantime sends the
    // user back to the setting tab.
    if (QFileInfo::exists(m_parametri.percorsoDB) && QDir(edCartella->text().trimmed()).exists())
        mostraAmministrazione();
    else
        mostraImpostazione();
}

void TfrManutenzioneDB::scrivi(const QString& riga) {
    mmLog->appendPlainText(riga);
    // Lets the log repaint while a service runs on this thread, without accepting clicks or keys
    // that could start a second action.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrManutenzioneDB::mostraAmministrazione() {
    // The index is recorded first and the signal is blocked, so this switch never goes through
    // cambiaPagina's checks again.
    m_paginaCorrente = 0;
    {
        const QSignalBlocker fermo(pcPagine);
        pcPagine->setCurrentIndex(0);
    }
    for (QAction* azione : {actBackup, actRestore, actCompatta, actEsci})
        azione->setEnabled(true);
    actConfermaDir->setEnabled(false);
    // Each visit to the administration tab reports how many other workstations are connected.
    controllaServer();
}

void TfrManutenzioneDB::mostraImpostazione() {
    m_paginaCorrente = 1;
    {
        const QSignalBlocker fermo(pcPagine);
        pcPagine->setCurrentIndex(1);
    }
    // Backup, restore and compaction stay off while the folder is being set.
    for (QAction* azione : {actBackup, actRestore, actCompatta})
        azione->setEnabled(false);
    actConfermaDir->setEnabled(true);
    actEsci->setEnabled(true);
}

void TfrManutenzioneDB::controllaServer() {
    QString errore;
    // A negative count means the query failed, and errore says why.
    int altre = ManutenzioneDatabase::AltreConnessioni(m_parametri, &errore);
    // The program's own session is not another workstation.
    if (altre > 0 && TDataMod::corrente() && TDataMod::corrente()->aperto())
        --altre;
    if (altre < 0)
        Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
    else if (altre > 0)
        scrivi(QStringLiteral("Altre postazioni collegate al database: %1").arg(altre));
}

bool TfrManutenzioneDB::cambiaPagina(int pagina) {
    // The setting tab can always be reached; the administration tab needs the checks below.
    if (pagina == 1) {
        mostraImpostazione();
        return true;
    }
    if (!QFileInfo::exists(m_parametri.percorsoDB)) {
        Messaggio(QStringLiteral("Impostare il nome del Database"), kTitolo);
        return false;
    }
    const QString cartella = edCartella->text().trimmed();
    if (!QDir(cartella).exists()) {
        if (Messaggio(QStringLiteral("Directory di Backup non esistente: crearla ?"), kTitolo,
                      Pulsanti::OkCancel, Icona::Avviso) != Risposta::Ok)
            return false;
        // An empty path is refused even after the user agrees to create it.
        if (cartella.isEmpty() || !QDir().mkpath(cartella)) {
            Messaggio(QStringLiteral("Impossibile Creare '") + cartella + QLatin1Char('\''), kTitolo,
                      Pulsanti::Ok, Icona::Errore);
            return false;
        }
    }
    mostraAmministrazione();
    return true;
}

void TfrManutenzioneDB::confermaDir() {
    // When both are missing, the database is asked for first.
    const bool database = QFileInfo::exists(m_parametri.percorsoDB);
    if (database && QDir(edCartella->text().trimmed()).exists())
        mostraAmministrazione();
    else
        Messaggio(database ? QStringLiteral("Impostare il nome della directory di backup")
                           : QStringLiteral("Impostare il nome del Database"),
                  kTitolo);
}

bool TfrManutenzioneDB::conferma(const QString& testo) {
    return Messaggio(testo, kTitolo, Pulsanti::OkCancel, Icona::Avviso) == Risposta::Ok;
}

void TfrManutenzioneDB::backup() {
    ManutenzioneDatabase manutenzione(m_parametri, edCartella->text().trimmed());
    manutenzione.suRiga = [this](const QString& riga) { scrivi(riga); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString errore;
    // A backup asks for no confirmation and is given no scollega or ricollega.
    const bool riuscito = manutenzione.Backup(nullptr, &errore);
    QApplication::restoreOverrideCursor();
    if (!riuscito)
        MessaggioConDettagli(QStringLiteral("Backup non riuscito."), kTitolo, errore);
}

void TfrManutenzioneDB::restore() {
    // Only operators of level 0 may restore.
    if (sessione().LivelloOperatore != 0) {
        Messaggio(QStringLiteral("Funzione abilitata solo agli utenti di livello 0"),
                  QStringLiteral("Restore Database!"), Pulsanti::Ok, Icona::Errore);
        return;
    }
    if (!conferma(kAttenzione))
        return;
    // The chooser opens in the folder named in the field; an empty result cancels.
    const QString file = sceltaBackup(edCartella->text().trimmed());
    if (file.isEmpty())
        return;
    mmLog->clear();
    ManutenzioneDatabase manutenzione(m_parametri, edCartella->text().trimmed());
    manutenzione.suRiga = [this](const QString& riga) { scrivi(riga); };
    // ManutenzioneDatabase is told how to drop the program's own connection and how to reopen it;
    // ricollega reconnects with the same parameters the form was built with.
    manutenzione.scollega = [] { TDataMod::corrente()->Disconnetti(); };
    manutenzione.ricollega = [this] { return TDataMod::corrente()->Connetti(m_parametri); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString errore;
    const bool riuscito = manutenzione.Ripristina(file, &errore);
    QApplication::restoreOverrideCursor();
    // kInUso gets no box here. For any other failure the headline carries the first line of the
    // error and the details show the whole text.
    if (!riuscito && errore != ManutenzioneDatabase::kInUso)
        MessaggioConDettagli(QStringLiteral("Restore non riuscito: il database precedente resta in uso.\n") +
                                 errore.section(QLatin1Char('\n'), 0, 0),
                             kTitolo, errore);
}

void TfrManutenzioneDB::compatta() {
    // The extra "!" is the only difference from the restore warning.
    if (!conferma(kAttenzione + QLatin1Char('!')))
        return;
    mmLog->clear();
    ManutenzioneDatabase manutenzione(m_parametri, edCartella->text().trimmed());
    manutenzione.suRiga = [this](const QString& riga) { scrivi(riga); };
    manutenzione.scollega = [] { TDataMod::corrente()->Disconnetti(); };
    manutenzione.ricollega = [this] { return TDataMod::corrente()->Connetti(m_parametri); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString errore;
    const bool riuscito = manutenzione.Compatta(&errore);
    QApplication::restoreOverrideCursor();
    if (!riuscito && errore != ManutenzioneDatabase::kInUso)
        MessaggioConDettagli(
            QStringLiteral("Compattazione non riuscita: il database precedente resta in uso.\n") +
                errore.section(QLatin1Char('\n'), 0, 0),
            kTitolo, errore);
}

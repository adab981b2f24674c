/*
 * Drives the import of the old program's archives into the database passed at construction. The
 * grid previews the legacy donors read from the chosen folder and is reloaded whenever that folder
 * changes. Both folder fields are saved to the workstation settings when they change. Each import
 * button runs one ImportazioneDati pass for its register, asking first before it replaces existing
 * rows. The pass uses its own progress bar and keeps the form disabled while it runs. mostraEsito
 * then turns the result into one of four kinds of message.
 */
#include "TfrmImportaDati.h"

#include "CartellaDbf.h"
#include "EseguiDialogo.h"
#include "ImpostazioniPostazione.h"
#include "Messaggio.h"
#include "RegistriLegacy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitolo = QStringLiteral("Importa Dati");
const QString kChiaveCartella = QStringLiteral("CartellaImportazione");
const QString kChiaveDonazioni = QStringLiteral("CartellaDonazioniImportazione");
// The log of the donations import, written in the current directory.
const QString kFileLog = QStringLiteral("ExportDonaz.log");
// The log that importaDati starts anew; the name is relative, so the file lands in the current
// directory.
const QString kFileLogDati = QStringLiteral("AggiornaDati.log");

// Columns of the legacy donors shown in the grid, as the old files name them.
const QStringList kColonne{QStringLiteral("CODICE"),  QStringLiteral("TESSERA"),   QStringLiteral("COGNOME"),
                           QStringLiteral("NOME"),    QStringLiteral("SESSO"),     QStringLiteral("NATO_IL"),
                           QStringLiteral("CITTA"),   QStringLiteral("GRUPPO"),    QStringLiteral("RH"),
                           QStringLiteral("DON_INI"), QStringLiteral("IND_DONAZ"), QStringLiteral("STATO")};

// Both helpers set an object name, so findChild can reach the widget by that name.
QPushButton* pulsante(const char* nome, const QString& testo) {
    auto* p = new QPushButton(testo);
    p->setObjectName(QLatin1String(nome));
    return p;
}

QProgressBar* barra(const char* nome) {
    auto* b = new QProgressBar;
    b->setObjectName(QLatin1String(nome));
    b->setValue(0);
    return b;
}

} // namespace

TfrmImportaDati::TfrmImportaDati(QSqlDatabase db, QWidget* parent)
    : QWidget(parent), m_db(db), m_donatori(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("frmImportaDati"));
    setWindowTitle(kTitolo);
    // The settings are opened once for both starting folders. kDonazioniIniziale is the donations
    // folder used when none was saved.
    const auto impostazioni = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);

    edCartella = new QLineEdit(impostazioni->value(kChiaveCartella).toString());
    edCartella->setObjectName(QStringLiteral("edCartella"));
    butCartella = pulsante("butCartella", QStringLiteral("..."));
    butCartella->setToolTip(QStringLiteral("Scegli la cartella"));
    butCartella->setMaximumWidth(40);
    dbgDonatori = new QTableView;
    dbgDonatori->setObjectName(QStringLiteral("dbgDonatori"));
    // The model belongs to the form and is refilled in place by caricaDonatori.
    dbgDonatori->setModel(m_donatori);
    dbgDonatori->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgDonatori->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are made just taller than the text.
    dbgDonatori->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    dbgDonatori->verticalHeader()->hide();
    butDonatori = pulsante("butDonatori", QStringLiteral("Importa Donatori"));
    pbDonatori = barra("pbDonatori");
    edDonazioni = new QLineEdit(impostazioni->value(kChiaveDonazioni, kDonazioniIniziale).toString());
    edDonazioni->setObjectName(QStringLiteral("edDonazioni"));
    butCartellaDonazioni = pulsante("butCartellaDonazioni", QStringLiteral("..."));
    butCartellaDonazioni->setToolTip(QStringLiteral("Scegli la cartella"));
    butCartellaDonazioni->setMaximumWidth(40);
    butDonazioni = pulsante("butDonazioni", QStringLiteral("Importa Donazioni"));
    pbDonazioni = barra("pbDonazioni");
    butSimpatizzanti = pulsante("butSimpatizzanti", QStringLiteral("Importa Simpatizzanti"));
    pbSimpatizzanti = barra("pbSimpatizzanti");
    edFileDati = new QLineEdit;
    edFileDati->setObjectName(QStringLiteral("edFileDati"));
    butImportaDati = pulsante("butImportaDati", QStringLiteral("Importa Dati"));

    // The default chooser, which can be replaced: it returns the chosen folder, or an empty string
    // on cancel.
    sceltaCartella = [this](const QString& titolo, const QString& attuale) {
        QFileDialog dialogo(this, titolo, attuale);
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        return dialogo.selectedFiles().first();
    };
    // A cancelled choice leaves the field unchanged. A chosen folder is shown with native
    // separators and saved; for the archives folder only, it also reloads the grid.
    const auto scegli = [this](QLineEdit* campo, const QString& titolo) {
        const QString scelta = sceltaCartella(titolo, campo->text());
        if (scelta.isEmpty())
            return;
        campo->setText(QDir::toNativeSeparators(scelta));
        ricordaCartelle();
        if (campo == edCartella)
            caricaDonatori();
    };
    connect(butCartella, &QPushButton::clicked, this,
            [=, this] { scegli(edCartella, QStringLiteral("Cartella di DONATORI, DATIDON e SIMPATIZ")); });
    connect(butCartellaDonazioni, &QPushButton::clicked, this,
            [=, this] { scegli(edDonazioni, QStringLiteral("Cartella dei file delle donazioni")); });
    // Typing a folder and leaving the field has the same effect as choosing it with the button.
    connect(edCartella, &QLineEdit::editingFinished, this, [this] {
        ricordaCartelle();
        caricaDonatori();
    });
    connect(edDonazioni, &QLineEdit::editingFinished, this, &TfrmImportaDati::ricordaCartelle);
    connect(butDonatori, &QPushButton::clicked, this,
            [this] { importa(ImportazioneDati::Registro::Donatori); });
    connect(butDonazioni, &QPushButton::clicked, this,
            [this] { importa(ImportazioneDati::Registro::Donazioni); });
    connect(butSimpatizzanti, &QPushButton::clicked, this,
            [this] { importa(ImportazioneDati::Registro::Simpatizzanti); });
    connect(butImportaDati, &QPushButton::clicked, this, &TfrmImportaDati::importaDati);

    auto* archivi = new QGroupBox(QStringLiteral("Archivi del vecchio programma"));
    auto* grigliaArchivi = new QGridLayout(archivi);
    grigliaArchivi->addWidget(new QLabel(QStringLiteral("Cartella di DONATORI, DATIDON e SIMPATIZ:")), 0, 0);
    grigliaArchivi->addWidget(edCartella, 0, 1);
    grigliaArchivi->addWidget(butCartella, 0, 2);
    grigliaArchivi->addWidget(dbgDonatori, 1, 0, 1, 3);

    auto* importazioni = new QGroupBox(QStringLiteral("Importazioni"));
    auto* griglia = new QGridLayout(importazioni);
    griglia->addWidget(butDonatori, 0, 0);
    griglia->addWidget(pbDonatori, 0, 1, 1, 3);
    griglia->addWidget(new QLabel(QStringLiteral("Cartella donazioni:")), 1, 0);
    griglia->addWidget(edDonazioni, 1, 1, 1, 2);
    griglia->addWidget(butCartellaDonazioni, 1, 3);
    griglia->addWidget(butDonazioni, 2, 0);
    griglia->addWidget(pbDonazioni, 2, 1, 1, 3);
    griglia->addWidget(butSimpatizzanti, 3, 0);
    griglia->addWidget(pbSimpatizzanti, 3, 1, 1, 3);
    griglia->addWidget(butImportaDati, 4, 0);
    griglia->addWidget(edFileDati, 4, 1, 1, 3);
    griglia->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(archivi, 1);
    layout->addWidget(importazioni);
    resize(860, 600);
    caricaDonatori();
}

void TfrmImportaDati::ricordaCartelle() {
    const auto impostazioni = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
    impostazioni->setValue(kChiaveCartella, edCartella->text());
    impostazioni->setValue(kChiaveDonazioni, edDonazioni->text());
}

void TfrmImportaDati::caricaDonatori() {
    // clear() also drops the header labels, so they are set again straight away.
    m_donatori->clear();
    m_donatori->setHorizontalHeaderLabels(kColonne);
    const CartellaDbf cartella(edCartella->text().trimmed());
    // A missing folder leaves an empty grid with its headings, and shows no message.
    if (!cartella.esiste())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<RecordLegacy> donatori;
    QString errore;
    // Rows read before a failure are still shown, and the warning comes after them.
    const bool letti = RegistriLegacy::LeggiDonatori(cartella, &donatori, &errore);
    for (const RecordLegacy& donatore : std::as_const(donatori)) {
        QList<QStandardItem*> riga;
        for (const QString& colonna : kColonne) {
            QString testo = donatore.valore(colonna);
            QDate data;
            // A birth date the legacy reader parses is shown as dd/MM/yyyy; a value it cannot
            // parse is shown as stored.
            if (colonna == QLatin1String("NATO_IL") && RegistriLegacy::Data(testo, &data) && data.isValid())
                testo = data.toString(QStringLiteral("dd/MM/yyyy"));
            riga << new QStandardItem(testo);
        }
        m_donatori->appendRow(riga);
    }
    dbgDonatori->resizeColumnsToContents();
    QApplication::restoreOverrideCursor();
    if (!letti)
        Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Avviso);
}

bool TfrmImportaDati::confermaSostituzione(ImportazioneDati& importazione,
                                           ImportazioneDati::Registro registro) {
    // An empty register is replaced without asking.
    const qint64 righe = importazione.RigheEsistenti(registro);
    if (righe == 0)
        return true;
    // For donors, the warning names the dependent data that is deleted with them.
    const QString cosa =
        registro == ImportazioneDati::Registro::Donatori
            ? QStringLiteral("i donatori, le loro donazioni, abilitazioni, benemerenze e consegne")
        : registro == ImportazioneDati::Registro::Donazioni ? QStringLiteral("le donazioni")
                                                            : QStringLiteral("i simpatizzanti");
    return Messaggio(QStringLiteral("Il database contiene già %1 righe: l'importazione cancellerà %2 e li "
                                    "sostituirà con quelli del vecchio programma.\nProseguire?")
                         .arg(righe)
                         .arg(cosa),
                     kTitolo, Pulsanti::YesNo, Icona::Domanda, true) == Risposta::Yes;
}

void TfrmImportaDati::importa(ImportazioneDati::Registro registro) {
    ImportazioneDati importazione(m_db);
    if (!confermaSostituzione(importazione, registro))
        return;
    // Each register has its own bar, so the other bars keep their last value.
    QProgressBar* barraAttiva = registro == ImportazioneDati::Registro::Donatori    ? pbDonatori
                                : registro == ImportazioneDati::Registro::Donazioni ? pbDonazioni
                                                                                    : pbSimpatizzanti;
    barraAttiva->setValue(0);
    importazione.suAvanzamento = [barraAttiva](int valore, int massimo) {
        // qMax keeps the maximum at 1 or more. For example, massimo 0 gives a maximum of 1 instead
        // of a range of 0, which QProgressBar would show as busy.
        if (barraAttiva->maximum() != massimo)
            barraAttiva->setMaximum(qMax(massimo, 1));
        barraAttiva->setValue(valore);
        // Repaints the bar during the import without letting input in.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Disabled so that no other import or folder change can start while this one runs.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EsitoImportazione esito;
    QString nome;
    switch (registro) {
    case ImportazioneDati::Registro::Donatori:
        esito = importazione.ImportaDonatori(edCartella->text().trimmed());
        nome = QStringLiteral("dei donatori");
        break;
    case ImportazioneDati::Registro::Donazioni:
        esito =
            importazione.ImportaDonazioni(edDonazioni->text().trimmed(), QDir::current().filePath(kFileLog));
        nome = QStringLiteral("delle donazioni");
        break;
    case ImportazioneDati::Registro::Simpatizzanti:
        esito = importazione.ImportaSimpatizzanti(edCartella->text().trimmed());
        nome = QStringLiteral("dei simpatizzanti");
        break;
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (esito.riuscita)
        barraAttiva->setValue(barraAttiva->maximum());
    mostraEsito(nome, esito);
}

void TfrmImportaDati::mostraEsito(const QString& nome, const EsitoImportazione& esito) {
    // Success with warnings shows the count of imported records, any skipped files, and every
    // warning in the details.
    if (esito.riuscita && !esito.avvisi.isEmpty()) {
        QString testo = QStringLiteral("Importazione %1 terminata: %2 record importati, ma %3 record o file "
                                       "lasciati fuori o cambiati.")
                            .arg(nome)
                            .arg(esito.importati)
                            .arg(esito.avvisi.size());
        if (!esito.fileSaltati.isEmpty())
            testo += QStringLiteral("\nFile saltati: ") + esito.fileSaltati.join(QStringLiteral(", "));
        MessaggioConDettagli(testo, kTitolo, esito.avvisi.join(QLatin1Char('\n')), Icona::Avviso);
        return;
    }
    if (esito.riuscita) {
        Messaggio(
            QStringLiteral("Importazione %1 terminata: %2 record importati.").arg(nome).arg(esito.importati),
            kTitolo);
        return;
    }
    // When the only problem is kDonazioniNonTrovate, it gets a plain error box with no details.
    if (esito.problemi == QStringList{ImportazioneDati::kDonazioniNonTrovate}) {
        Messaggio(ImportazioneDati::kDonazioniNonTrovate, kTitolo, Pulsanti::Ok, Icona::Errore);
        return;
    }
    // Any other failure shows a headline with the first problem and details with all of them.
    MessaggioConDettagli(QStringLiteral("Importazione %1 non eseguita: il database è rimasto com'era.\n%2")
                             .arg(nome, esito.problemi.value(0)),
                         kTitolo, esito.problemi.join(QLatin1Char('\n')));
}

// Meant for a file of leave permits of the old program: it only starts its
// log anew, as the old program did, and imports nothing.
void TfrmImportaDati::importaDati() {
    const QFileInfo file(edFileDati->text().trimmed());
    // The file is removed first and then opened for writing, so the log always starts empty.
    QFile::remove(kFileLogDati);
    QFile log(kFileLogDati);
    // A log that cannot be opened is reported, and the check below still runs.
    if (!log.open(QIODevice::WriteOnly))
        Messaggio(QStringLiteral("Impossibile scrivere %1: %2").arg(kFileLogDati, log.errorString()), kTitolo,
                  Pulsanti::Ok, Icona::Errore);
    // An empty field, or a file whose folder does not exist, shows the same message as donations
    // not found.
    if (edFileDati->text().trimmed().isEmpty() || !file.absoluteDir().exists())
        Messaggio(ImportazioneDati::kDonazioniNonTrovate, kTitolo, Pulsanti::Ok, Icona::Errore);
}

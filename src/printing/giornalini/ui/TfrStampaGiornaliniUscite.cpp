// OK of "Stampa Indirizzi/Disponibilità Donatori": the checks, the selection
// and each output, then the reminder date.
#include "TfrStampaGiornalini.h"

#include "ElencoGiornalini.h"
#include "EseguiDialogo.h"
#include "EseguiReport.h"
#include "EsportazioneSylk.h"
#include "LetteraSollecito.h"
#include "Messaggio.h"
#include "Report.h"
#include "Sessione.h"
#include "TfrDesigner.h"
#include "TfrEditorTesto.h"
#include "ValoriPostazione.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>

namespace {

using S = SelezioneDonatori;

// Title of the warnings about availability and about the letter model.
const QString kTitoloDisponibilita = QStringLiteral("Stampa Disponibilità");

// A warning with only the OK button; the title defaults to the availability one.
void avviso(const QString& testo, const QString& titolo = kTitoloDisponibilita) {
    Messaggio(testo, titolo, Pulsanti::Ok, Icona::Avviso);
}

// Where files are proposed: the documents folder, or the home folder on a
// system that has none.
QString cartellaDocumenti() {
    // writableLocation can name a folder that does not exist, hence the check.
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documenti).exists() ? documenti : QDir::homePath();
}

// Returns the first file chosen, or an empty string when the dialog is cancelled or nothing is
// selected.
QString fileScelto(QFileDialog& dialogo) {
    if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

} // namespace

// When SMS output is checked and the new donor type cannot receive SMS, it warns and puts the type
// back to Donatori; otherwise it refreshes what is shown. checkedId of -1 means no output is
// checked yet, and then any type is allowed.
void TfrStampaGiornalini::cambiaTipoDonatori() {
    const S::Tipo tipo = S::Tipo(cbTipoDonatori->currentIndex());
    if (supporto() == SmsSollecito && grSupporto->checkedId() >= 0 && !S::PermetteSms(tipo)) {
        Messaggio(S::kSmsSoloDonatori, QStringLiteral("ATTENZIONE"), Pulsanti::Ok, Icona::Avviso);
        cbTipoDonatori->setCurrentIndex(int(S::Tipo::Donatori));
        return;
    }
    aggiornaVisibilita();
}

// Checks run in a fixed order and stop at the first failure with its own warning. "Selezione" mode
// checks only that SMS goes to a type that allows it; "Disponibilità" mode needs a donation type,
// a valid date and, for letters, a chosen model.
bool TfrStampaGiornalini::controlli() {
    const S::Criteri c = criteri();
    if (c.modo == S::Modo::Selezione && supporto() == SmsSollecito && !S::PermetteSms(c.tipo)) {
        Messaggio(S::kSmsSoloDonatori, QStringLiteral("ATTENZIONE"), Pulsanti::Ok, Icona::Avviso);
        return false;
    }
    if (c.modo != S::Modo::Disponibilita)
        return true;
    if (c.tipoDonazione.isEmpty()) {
        avviso(QStringLiteral("Scegliere il tipo di Donazione"));
        return false;
    }
    if (!c.allaData.isValid()) {
        avviso(QStringLiteral("Scegliere Data Disponibilità"));
        return false;
    }
    if (supporto() == LetteraSollecito && LetteraScelta().isEmpty()) {
        avviso(QStringLiteral("Scegliere Modello Lettera!"));
        return false;
    }
    return true;
}

// Runs after controlli passes. It sets the channel from the output (SMS gives Sms, Elenco gives
// Nessuno, every other output gives Posta), selects the donors and hands them to uscita.
void TfrStampaGiornalini::conferma() {
    if (!btnOk->isEnabled() || !controlli())
        return;
    // The header choice goes into the session before anything is printed.
    sessione().StampaIntestazione = chkIntestazione->isChecked();
    istruzione(QStringLiteral("Stampa in Corso"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Whatever reaches the people leaves out who refused its channel.
    S::Criteri c = criteri();
    const Supporto scelto = supporto();
    c.canale = scelto == SmsSollecito ? S::Canale::Sms
               : scelto == Elenco     ? S::Canale::Nessuno
                                      : S::Canale::Posta;
    RigheDati righe;
    QString errore;
    int esclusi = 0;
    const bool letta = S::Seleziona(db(), c, &righe, &errore, &esclusi);
    // The wait cursor is restored before any message, so it never sits over a dialog.
    QApplication::restoreOverrideCursor();
    if (!letta) {
        istruzione(QString());
        MessaggioConDettagli(QStringLiteral("Impossibile leggere i donatori da stampare."), windowTitle(),
                             errore);
        return;
    }
    // The count of donors left out for refusing the channel is shown even when nothing else was
    // selected.
    if (esclusi > 0)
        Messaggio(S::TestoEsclusi(c.canale, esclusi), windowTitle(), Pulsanti::Ok, Icona::Informazione);
    if (righe.righe.isEmpty()) {
        istruzione(QStringLiteral("Nessun Donatore Selezionato!"));
        return;
    }
    uscita(righe);
}

// Produces the chosen output from the selected rows. SMS only prepares the grid and stops; every
// other output goes on to the reminder date only when it succeeded, i.e. the preview or the export
// returned true.
void TfrStampaGiornalini::uscita(const RigheDati& righe) {
    const S::Criteri c = criteri();
    const bool intestazione = chkIntestazione->isChecked();
    Report report;
    // The printer chosen for this screen in the options comes first.
    const StampanteScelta stampante = ValoriPostazione::leggi().stampanteIndirizzi;
    report.impostaStampante(stampante.predefinita ? QString() : stampante.nome);
    switch (supporto()) {
    case SmsSollecito:
        preparaSms(righe);
        return;
    case SuEtichette:
        // False means the labels or the export were cancelled or failed, so there is no question
        // about the reminder date.
        if (!etichette(righe))
            return;
        break;
    case SuFoglio: {
        // The address settings are stored before printing, so leggiImpostazioniFoglio finds them
        // the next time.
        salvaImpostazioniFoglio();
        FoglioGiornalino::Prepara(report, righe, indirizzoScelto());
        if (!EseguiReport(report, ModoStampa::Anteprima, this))
            return;
        break;
    }
    case Elenco: {
        // The group name goes on the list only when the session has a group section, i.e. a
        // non-zero id.
        const QString gruppo = sessione().IdGruppoSezione != 0 ? sessione().NomeGruppoSezione : QString();
        ElencoGiornalini::Prepara(report, c, righe, ElencoGiornalini::DescrizioneTipo(db(), c.tipoDonazione),
                                  gruppo, intestazione);
        if (!EseguiReport(report, ModoStampa::Anteprima, this))
            return;
        break;
    }
    case LetteraSollecito: {
        // A reminder letter is for the donors who can come now, not for the whole list.
        const RigheDati disponibili = S::SoloDisponibili(righe);
        if (disponibili.righe.isEmpty()) {
            istruzione(QStringLiteral("Nessun Donatore disponibile alla data!"));
            return;
        }
        // The error text from Prepara is shown as it is.
        if (QString errore;
            !LetteraSollecito::Prepara(report, disponibili, LetteraScelta(), intestazione, &errore)) {
            Messaggio(errore, QStringLiteral("Lettera Sollecito"), Pulsanti::Ok, Icona::Errore);
            return;
        }
        if (!EseguiReport(report, ModoStampa::Anteprima, this))
            return;
        break;
    }
    }
    chiediMemorizzaSollecito(righe);
}

// With the Excel box checked it writes a SYLK file in place of the labels, proposing a dated name
// in the documents folder. It returns false on cancel or on a write error.
bool TfrStampaGiornalini::etichette(const RigheDati& righe) {
    if (!chkExcel->isChecked())
        return stampaEtichette(righe);
    const QString proposto =
        QDir(cartellaDocumenti()).filePath(EsportazioneSylk::NomeProposto(QDate::currentDate()));
    // Without a chiediFileExcel function there is no file, and the export counts as cancelled.
    const QString file = chiediFileExcel ? chiediFileExcel(proposto) : QString();
    if (file.isEmpty())
        return false;
    QFile::remove(file);
    QString errore;
    if (!EsportazioneSylk::Scrivi(file, righe, &errore)) {
        MessaggioConDettagli(QStringLiteral("Impossibile scrivere il file %1.").arg(file), windowTitle(),
                             errore);
        return false;
    }
    return true;
}

// Reports how many donors were reminded. In "Selezione" mode it reports every row without asking.
// In "Disponibilità" mode a Yes stores today's date and reports the count written; a No reports
// the available rows, e.g. 10 rows with 7 available gives "Sollecitati 7 donatori".
void TfrStampaGiornalini::chiediMemorizzaSollecito(const RigheDati& righe) {
    int sollecitati = int(righe.righe.size());
    if (criteri().modo == S::Modo::Disponibilita) {
        if (Messaggio(
                QStringLiteral("Memorizzare la data effettuazione sollecito per i Donatori selezionati"),
                QStringLiteral("Sollecito donatori"), Pulsanti::YesNo, Icona::Domanda,
                true) == Risposta::Yes) {
            istruzione(QStringLiteral("Memorizzazione sollecito in corso"));
            QString errore;
            sollecitati = S::MemorizzaSollecito(db(), righe, QDate::currentDate(), &errore);
            // A negative count means the write failed; the instruction is cleared and no total is
            // shown.
            if (sollecitati < 0) {
                istruzione(QString());
                MessaggioConDettagli(QStringLiteral("Impossibile memorizzare la data del sollecito."),
                                     QStringLiteral("Sollecito donatori"), errore);
                return;
            }
        } else {
            istruzione(QStringLiteral("Calcolo donatori contattati in corso: attendere..."));
            sollecitati = int(S::SoloDisponibili(righe).righe.size());
        }
    }
    istruzione(QStringLiteral("Operazione Terminata. Sollecitati %1 donatori").arg(sollecitati));
}

// Fills the address controls from the workstation values; the colour is not among them and keeps
// m_colore.
void TfrStampaGiornalini::leggiImpostazioniFoglio() {
    const ValoriPostazione v = ValoriPostazione::leggi();
    edMargineSx->setValue(v.margineSxGiornalini);
    edMargineSup->setValue(v.margineSupGiornalini);
    cbFont->setCurrentFont(QFont(v.fontGiornalini));
    edDimensione->setValue(v.fontGiornaliniDimensione);
    btnGrassetto->setChecked(v.fontGiornaliniGrassetto);
    btnCorsivo->setChecked(v.fontGiornaliniCorsivo);
}

// The address block in a fixed order: left and top margins in mm, font family, points, bold,
// italic and the colour.
FoglioGiornalino::Indirizzo TfrStampaGiornalini::indirizzoScelto() const {
    return {edMargineSx->value(),
            edMargineSup->value(),
            cbFont->currentFont().family(),
            edDimensione->value(),
            btnGrassetto->isChecked(),
            btnCorsivo->isChecked(),
            m_colore};
}

// Writes every address setting except the colour back into the workstation values.
void TfrStampaGiornalini::salvaImpostazioniFoglio() {
    const FoglioGiornalino::Indirizzo i = indirizzoScelto();
    ValoriPostazione v = ValoriPostazione::leggi();
    v.margineSxGiornalini = i.sinistraMm;
    v.margineSupGiornalini = i.sopraMm;
    v.fontGiornalini = i.carattere;
    v.fontGiornaliniDimensione = i.punti;
    v.fontGiornaliniGrassetto = i.grassetto;
    v.fontGiornaliniCorsivo = i.corsivo;
    if (!v.scriviGiornalini())
        ValoriPostazione{}.scriviGiornalini();
}

// On OK the colour is kept and shown on the button's text; on cancel the old colour stays.
void TfrStampaGiornalini::scegliColore() {
    QColorDialog dialogo(m_colore, this);
    dialogo.setWindowTitle(QStringLiteral("Colore dell'indirizzo"));
    if (EseguiDialogo(dialogo) != QDialog::Accepted)
        return;
    m_colore = dialogo.selectedColor();
    btnColore->setStyleSheet(QStringLiteral("color: %1").arg(m_colore.name()));
}

// The letter goes into the static LetteraScelta, so it stays chosen while the program runs, even
// after the screen is closed.
void TfrStampaGiornalini::scegliLettera() {
    const QString file = chiediLettera ? chiediLettera() : QString();
    if (file.isEmpty())
        return;
    LetteraScelta() = file;
    edLettera->setText(file);
}

void TfrStampaGiornalini::nuovaLettera() {
    QString file = chiediNuovaLettera ? chiediNuovaLettera() : QString();
    if (file.isEmpty())
        return;
    // A name without an extension gets ".rtf", e.g. "invito" becomes "invito.rtf".
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".rtf");
    QString errore;
    // The file is created before it becomes the chosen letter; on failure the previous choice is
    // left as it was.
    if (!LetteraSollecito::ScriviNuova(file, &errore)) {
        MessaggioConDettagli(QStringLiteral("Impossibile creare la lettera %1.").arg(file), windowTitle(),
                             errore);
        return;
    }
    LetteraScelta() = file;
    edLettera->setText(file);
    apriEditorLettera();
}

void TfrStampaGiornalini::apriEditorLettera() {
    if (LetteraScelta().isEmpty()) {
        Messaggio(QStringLiteral("Scegliere un modello per la Lettera"), kTitoloDisponibilita, Pulsanti::Ok,
                  Icona::Avviso);
        return;
    }
    // Whether the editor saved the letter is not used here.
    if (modificaLettera)
        modificaLettera(LetteraScelta());
}

// Shows one button per tag next to its meaning; a click copies that tag to the clipboard and
// closes the dialog.
void TfrStampaGiornalini::copiaTag() {
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("frCopiaTag"));
    dialogo.setWindowTitle(QStringLiteral("Copia TAG"));
    auto* griglia = new QGridLayout(&dialogo);
    int riga = 0;
    for (const LetteraSollecito::Tag& t : LetteraSollecito::ElencoTag()) {
        auto* b = new QPushButton(t.tag);
        b->setObjectName(QStringLiteral("btnTag") + QString::number(riga));
        // The dialog is captured by reference; that is valid because it outlives the buttons until
        // EseguiDialogo returns.
        connect(b, &QPushButton::clicked, &dialogo, [&dialogo, tag = t.tag] {
            QApplication::clipboard()->setText(tag);
            dialogo.accept();
        });
        griglia->addWidget(b, riga, 0);
        // The post-increment moves to the next grid row only after both cells of this row are
        // placed.
        griglia->addWidget(new QLabel(t.significato), riga++, 1);
    }
    EseguiDialogo(dialogo);
}

void TfrStampaGiornalini::apriDesigner() {
    // The designer has no parent and deletes itself when closed, so it outlives this screen.
    auto* designer = new TfrDesigner;
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->apri(Report::percorsoModello(QStringLiteral("Giornalini")));
    designer->show();
}

// Puts the default file dialogs and the letter editor behind the replaceable functions used by the
// export and the letter buttons.
void TfrStampaGiornalini::impostaDialoghiFile() {
    chiediFileExcel = [this](const QString& proposto) {
        // The folder and the name apart: a whole path given as the name is
        // put after the dialog's folder.
        const QFileInfo file(proposto);
        QFileDialog dialogo(this, QStringLiteral("Esport dati in Excel"), file.absolutePath(),
                            QStringLiteral("Excel (*.xls)"));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setDefaultSuffix(QStringLiteral("xls"));
        dialogo.selectFile(file.fileName());
        return fileScelto(dialogo);
    };
    chiediLettera = [this] {
        // Starts in the folder of the current letter, or in the documents folder when none is
        // chosen.
        QFileDialog dialogo(this, QStringLiteral("Scegliere la lettera"),
                            LetteraScelta().isEmpty() ? cartellaDocumenti()
                                                      : QFileInfo(LetteraScelta()).path(),
                            QStringLiteral("Lettere (*.rtf)"));
        dialogo.setFileMode(QFileDialog::ExistingFile);
        return fileScelto(dialogo);
    };
    chiediNuovaLettera = [this] {
        QFileDialog dialogo(this, QStringLiteral("Nuova Lettera"), cartellaDocumenti(),
                            QStringLiteral("Lettere (*.rtf)"));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setDefaultSuffix(QStringLiteral("rtf"));
        return fileScelto(dialogo);
    };
    modificaLettera = [this](const QString& file) {
        TfrEditorTesto editor(TfrEditorTesto::TitoloLettera(), this);
        return editor.modificaFile(file);
    };
}

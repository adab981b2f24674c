/*
 * A dialog wrapping one QTextEdit with two tool bars, a ruler and a spelling checker attached to
 * its document. Formatting actions build a QTextCharFormat and pass it to applica, while
 * formatoCambiato runs the other way, setting the tool bar from the format under the cursor. Text
 * enters through caricaTesto (RTF, HTML or plain) and leaves as RTF. modificaFile chains apriFile,
 * the dialog and salvaFile, relying on the document's modified flag being cleared at load.
 */
#include "TfrEditorTesto.h"

#include "ControlloOrtografico.h"
#include "EseguiDialogo.h"
#include "Messaggio.h"
#include "RigheloTesto.h"
#include "ScritturaRtf.h"
#include "TestoRtf.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TfrEditorTesto::TfrEditorTesto(const QString& titolo, QWidget* parent)
    : QDialog(parent), reTesto(new QTextEdit), m_stampante(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("frEditorTesto"));
    setWindowTitle(titolo);
    reTesto->setObjectName(QStringLiteral("reTesto"));
    reTesto->setAcceptRichText(true);
    reTesto->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont predefinito(QStringLiteral("Liberation Serif"));
    predefinito.setPointSize(12);
    reTesto->document()->setDefaultFont(predefinito);
    // Must exist before costruisciBarra, which reads disponibile() to set up the spelling action.
    ortografia = new ControlloOrtografico(reTesto->document());
    connect(reTesto, &QTextEdit::currentCharFormatChanged, this, &TfrEditorTesto::formatoCambiato);
    connect(reTesto, &QWidget::customContextMenuRequested, this, &TfrEditorTesto::menuContestuale);
    // The ruler only reads the editor's geometry and scroll bar; the layout below gives it its
    // parent.
    m_righello = new RigheloTesto(reTesto);

    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // Creates both tool bars as children of the dialog, which is how findChildren finds them on
    // the next line.
    costruisciBarra();
    for (QToolBar* barra : findChildren<QToolBar*>())
        layout->addWidget(barra);
    layout->addWidget(m_righello);
    layout->addWidget(reTesto, 1);
    layout->addWidget(pulsanti);
    // Run once by hand so the font box, size box and style buttons show the default font before
    // the cursor first moves.
    formatoCambiato(reTesto->currentCharFormat());
    // The operator opens the editor to type: the keys go to the text, not
    // to the first box of the tool bar.
    reTesto->setFocus();
    setMinimumSize(760, 520);
    resize(860, 640);
}

TfrEditorTesto::~TfrEditorTesto() = default;

QString TfrEditorTesto::TitoloLettera() {
    // The bracketed tags are shown to the operator in the title of the letter editor.
    return QStringLiteral("Lettera Sollecito - TAG: [DONATORE] [INDIRIZZO] [DATASTAMPA] [CITTA]");
}

void TfrEditorTesto::costruisciBarra() {
    auto* barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barraEditor"));
    // Adds a plain action to the bar held at the time this lambda was made, and wires it to a
    // member slot.
    const auto azione = [this, barra](const QString& testo, const char* nome, auto slot) {
        QAction* a = barra->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actApri = azione(QStringLiteral("Apri..."), "actApri", &TfrEditorTesto::apriConDialogo);
    actSalva = azione(QStringLiteral("Salva con nome..."), "actSalva", &TfrEditorTesto::salvaConDialogo);
    actStampa = azione(QStringLiteral("Stampa..."), "actStampa", &TfrEditorTesto::stampa);
    actImpostaPagina =
        azione(QStringLiteral("Imposta pagina..."), "actImpostaPagina", &TfrEditorTesto::impostaPagina);
    barra->addSeparator();
    cbFont = new QFontComboBox;
    cbFont->setObjectName(QStringLiteral("cbFont"));
    cbDimensione = new QComboBox;
    cbDimensione->setObjectName(QStringLiteral("cbDimensione"));
    cbDimensione->setEditable(true);
    // The list is only a set of presets; the box is editable, so any size can be typed.
    for (const int p : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36})
        cbDimensione->addItem(QString::number(p));
    barra->addWidget(cbFont);
    barra->addWidget(cbDimensione);
    connect(cbFont, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        QTextCharFormat formato;
        formato.setFontFamilies({f.family()});
        applica(formato);
    });
    connect(cbDimensione, &QComboBox::textActivated, this, [this](const QString& testo) {
        const double punti = testo.toDouble();
        if (punti <= 0 || punti > 400)
            return;
        QTextCharFormat formato;
        formato.setFontPointSize(punti);
        applica(formato);
    });
    // Checkable style actions: imposta fills an empty format from the checked state, so only that
    // one property is merged.
    const auto stile = [this, barra](const QString& testo, const char* nome, auto imposta) {
        QAction* a = barra->addAction(testo);
        a->setObjectName(QLatin1String(nome));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, imposta](bool attivo) {
            QTextCharFormat formato;
            imposta(formato, attivo);
            applica(formato);
        });
        return a;
    };
    actGrassetto = stile(QStringLiteral("G"), "actGrassetto", [](QTextCharFormat& f, bool a) {
        f.setFontWeight(a ? QFont::Bold : QFont::Normal);
    });
    actCorsivo =
        stile(QStringLiteral("C"), "actCorsivo", [](QTextCharFormat& f, bool a) { f.setFontItalic(a); });
    actSottolineato = stile(QStringLiteral("S"), "actSottolineato",
                            [](QTextCharFormat& f, bool a) { f.setFontUnderline(a); });
    // Each style button shows its own effect, so the letters G, C and S appear bold, italic and
    // underlined.
    QFont f = font();
    f.setBold(true);
    actGrassetto->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    actCorsivo->setFont(f);
    f.setItalic(false);
    f.setUnderline(true);
    actSottolineato->setFont(f);
    // The azione lambda copied the first bar's pointer, so Colore joins the first bar even after
    // barra is reassigned on the next line.
    actColore = azione(QStringLiteral("Colore..."), "actColore", &TfrEditorTesto::scegliColore);
    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barraParagrafo"));
    const QList<QPair<QString, Qt::Alignment>> allineamenti{
        {QStringLiteral("Sinistra"), Qt::AlignLeft},
        {QStringLiteral("Centro"), Qt::AlignHCenter},
        {QStringLiteral("Destra"), Qt::AlignRight},
        {QStringLiteral("Giustificato"), Qt::AlignJustify}};
    for (const auto& [testo, a] : allineamenti) {
        QAction* azioneAllinea = barra->addAction(testo);
        // Object names come out as actAllineaSinistra, actAllineaCentro, actAllineaDestra and
        // actAllineaGiustificato.
        azioneAllinea->setObjectName(QStringLiteral("actAllinea") + testo);
        // The init-capture copies each alignment, so each action keeps its own alignment.
        connect(azioneAllinea, &QAction::triggered, this, [this, a = a] { reTesto->setAlignment(a); });
        actAllineamento << azioneAllinea;
    }
    barra->addSeparator();
    actOrtografia = barra->addAction(QStringLiteral("Ortografia"));
    actOrtografia->setObjectName(QStringLiteral("actOrtografia"));
    actOrtografia->setCheckable(true);
    // Checked and enabled only when a dictionary was found; the tooltip says why when it is off.
    actOrtografia->setChecked(ortografia->disponibile());
    actOrtografia->setEnabled(ortografia->disponibile());
    actOrtografia->setToolTip(ortografia->disponibile()
                                  ? QStringLiteral("Controllo ortografico (italiano)")
                                  : QStringLiteral("Dizionario italiano non installato"));
    // Toggling re-runs the highlighter over the whole document through attiva.
    connect(actOrtografia, &QAction::toggled, ortografia, &ControlloOrtografico::attiva);
}

void TfrEditorTesto::formatoCambiato(const QTextCharFormat& formato) {
    // Blocked so that showing the current font does not emit currentFontChanged, which would merge
    // the font back into the text.
    const QSignalBlocker b1(cbFont);
    const QSignalBlocker b2(cbDimensione);
    const QStringList famiglie = formato.fontFamilies().toStringList();
    // A format with no family or a size of 0 falls back to the document's default font, for
    // example 12 points from the constructor.
    cbFont->setCurrentFont(
        QFont(famiglie.isEmpty() ? reTesto->document()->defaultFont().family() : famiglie.constFirst()));
    const double punti = formato.fontPointSize() > 0 ? formato.fontPointSize()
                                                     : reTesto->document()->defaultFont().pointSizeF();
    cbDimensione->setCurrentText(QString::number(punti));
    // Any weight from bold up counts as bold.
    actGrassetto->setChecked(formato.fontWeight() >= QFont::Bold);
    actCorsivo->setChecked(formato.fontItalic());
    actSottolineato->setChecked(formato.fontUnderline());
}

void TfrEditorTesto::applica(const QTextCharFormat& formato) {
    QTextCursor cursore = reTesto->textCursor();
    // With no selection, the word under the cursor takes the format.
    if (!cursore.hasSelection())
        cursore.select(QTextCursor::WordUnderCursor);
    cursore.mergeCharFormat(formato);
    // The format is also merged into the cursor's current format, so text typed next carries it
    // too.
    reTesto->mergeCurrentCharFormat(formato);
}

void TfrEditorTesto::caricaTesto(const QByteArray& contenuto) {
    // RTF is recognised first. Anything else is read as UTF-8, or as Latin-1 when the bytes are
    // not valid UTF-8, then shown as HTML if Qt judges it rich text.
    if (TestoRtf::ERtf(contenuto)) {
        reTesto->setHtml(TestoRtf::InHtml(contenuto));
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString testo = utf8.decode(contenuto);
    if (utf8.hasError())
        testo = QString::fromLatin1(contenuto);
    if (Qt::mightBeRichText(testo))
        reTesto->setHtml(testo);
    else
        reTesto->setPlainText(testo);
}

QByteArray TfrEditorTesto::testoRtf() const {
    return ScritturaRtf::DaDocumento(*reTesto->document());
}

QString TfrEditorTesto::testoHtml() const {
    return reTesto->toHtml();
}

// errore must point somewhere; it is written only on failure.
bool TfrEditorTesto::apriFile(const QString& percorso, QString* errore) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        *errore = file.errorString();
        return false;
    }
    caricaTesto(file.readAll());
    // Cleared after loading so that isModified() later reflects only the operator's edits.
    reTesto->document()->setModified(false);
    // Remembered as the starting path for the Open and Save dialogs.
    m_file = percorso;
    return true;
}

bool TfrEditorTesto::salvaFile(const QString& percorso, QString* errore) {
    // QSaveFile writes beside the target and replaces it only on commit, so a failed save leaves
    // the old file as it was.
    QSaveFile file(percorso);
    const QByteArray rtf = testoRtf();
    // A short write counts as failure, and commit is never reached then.
    if (file.open(QIODevice::WriteOnly) && file.write(rtf) == rtf.size() && file.commit()) {
        m_file = percorso;
        return true;
    }
    *errore = file.errorString();
    return false;
}

bool TfrEditorTesto::modificaFile(const QString& percorso) {
    QString errore;
    if (!apriFile(percorso, &errore)) {
        MessaggioConDettagli(QStringLiteral("Impossibile aprire %1.").arg(percorso), windowTitle(), errore);
        return false;
    }
    if (EseguiDialogo(*this) != QDialog::Accepted)
        return false;
    // Written back only when edited: our RTF keeps the text and its look,
    // not everything another word processor put in the file.
    if (!reTesto->document()->isModified())
        return true;
    if (salvaFile(percorso, &errore))
        return true;
    MessaggioConDettagli(QStringLiteral("Impossibile salvare %1.").arg(percorso), windowTitle(), errore);
    return false;
}

void TfrEditorTesto::apriConDialogo() {
    QFileDialog dialogo(this, QStringLiteral("Apri"), m_file,
                        QStringLiteral("Testi (*.rtf *.htm *.html *.txt)"));
    // Only an existing file can be picked.
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    QString errore;
    const QString percorso = dialogo.selectedFiles().constFirst();
    if (!apriFile(percorso, &errore))
        MessaggioConDettagli(QStringLiteral("Impossibile aprire %1.").arg(percorso), windowTitle(), errore);
}

void TfrEditorTesto::salvaConDialogo() {
    QFileDialog dialogo(this, QStringLiteral("Salva con nome"), m_file, QStringLiteral("Testo RTF (*.rtf)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets .rtf.
    dialogo.setDefaultSuffix(QStringLiteral("rtf"));
    if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    QString errore;
    const QString percorso = dialogo.selectedFiles().constFirst();
    if (!salvaFile(percorso, &errore))
        MessaggioConDettagli(QStringLiteral("Impossibile salvare %1.").arg(percorso), windowTitle(), errore);
}

void TfrEditorTesto::stampa() {
    QPrintDialog dialogo(&m_stampante, this);
    dialogo.setWindowTitle(QStringLiteral("Stampa"));
    if (EseguiDialogo(dialogo) == QDialog::Accepted)
        reTesto->document()->print(&m_stampante);
}

void TfrEditorTesto::impostaPagina() {
    QPageSetupDialog dialogo(&m_stampante, this);
    dialogo.setWindowTitle(QStringLiteral("Imposta pagina"));
    // The result is not checked: the dialog works directly on m_stampante.
    EseguiDialogo(dialogo);
}

void TfrEditorTesto::scegliColore() {
    // The dialog opens on the colour at the cursor.
    QColorDialog dialogo(reTesto->textColor(), this);
    dialogo.setWindowTitle(QStringLiteral("Colore del testo"));
    if (EseguiDialogo(dialogo) != QDialog::Accepted)
        return;
    QTextCharFormat formato;
    formato.setForeground(dialogo.selectedColor());
    applica(formato);
}

void TfrEditorTesto::menuContestuale(const QPoint& punto) {
    // The menu is deleted when this method returns, after exec has finished.
    std::unique_ptr<QMenu> menu(reTesto->createStandardContextMenu(punto));
    QTextCursor parola = reTesto->cursorForPosition(punto);
    parola.select(QTextCursor::WordUnderCursor);
    const QString testo = parola.selectedText();
    // Suggestions are offered only when checking is on and the word is unknown; without a
    // dictionary corretta is always true, so nothing is added.
    if (ortografia->attivo() && !testo.isEmpty() && !ortografia->corretta(testo)) {
        // value(0) yields null for an empty menu, and insertAction then appends.
        QAction* primo = menu->actions().value(0);
        const QStringList proposte = ortografia->suggerimenti(testo);
        for (const QString& proposta : proposte) {
            QAction* a = new QAction(proposta, menu.get());
            connect(a, &QAction::triggered, this,
                    [parola, proposta]() mutable { parola.insertText(proposta); });
            menu->insertAction(primo, a);
        }
        if (proposte.isEmpty()) {
            QAction* nessuno = new QAction(QStringLiteral("(nessun suggerimento)"), menu.get());
            nessuno->setEnabled(false);
            menu->insertAction(primo, nessuno);
        }
        menu->insertSeparator(primo);
    }
    menu->exec(reTesto->viewport()->mapToGlobal(punto));
}

/*
 * Edits one donor of the Donatori or the Pensionati archive of TB_DONATORI through the generic
 * data form TfrSysDBForm, whose filter keeps to one archive and, when the session has a section
 * group, to that group. Each row move runs aggiornaScheda, which fills the computed group, notes,
 * enablings, benemerenze and donations. It then calls adattaAlloStato, which enables controls by
 * edit state and by BVERIFICATO. Edit, insert, save, cancel and delete pass through the tbSysForm*
 * hooks: the save packs the row, the starting values and the flags gathered during the edit into a
 * RichiestaSalvataggio for SalvataggioDonatore. Moves between archives and section groups are done
 * by ArchivioDonatori, only while browsing.
 */
#include "TfrDonatori.h"

#include "ArchivioDonatori.h"
#include "BarraStatoDonatore.h"
#include "CampoData.h"
#include "ColoraCampo.h"
#include "ControlloCodiceFiscale.h"
#include "EseguiDialogo.h"
#include "GrigliaSpunte.h"
#include "GruppoDonatore.h"
#include "Installazione.h"
#include "Messaggio.h"
#include "PannelloIntervalli.h"
#include "PannelloNote.h"
#include "SalvataggioDonatore.h"
#include "SceltaCodice.h"
#include "SceltaConsenso.h"
#include "SchedaBenemerenze.h"
#include "SchedaDonazioni.h"
#include "Sessione.h"
#include "StatoDonatore.h"
#include "TessereDonatori.h"
#include "TfrConsegnati.h"
#include "TfrmCambiaGruppoSezione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Changing one of these is news for the provincial office.
const QStringList kColonneDelGiornale = {QStringLiteral("IDSTATO"), QStringLiteral("SSESSO"),
                                         QStringLiteral("DNATO_IL"), QStringLiteral("IDSGRUPPO"),
                                         QStringLiteral("SRH")};

// Copies a record into a column-name-to-value map; the save request, the starting values and
// aggiornaScheda all read the row in this form.
QVariantMap valoriDi(const QSqlRecord& record) {
    QVariantMap valori;
    for (int i = 0; i < record.count(); ++i)
        valori.insert(record.fieldName(i), record.value(i));
    return valori;
}

// Clears a search box when the operator leaves it.
class SvuotaAllUscita : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed only on the three search boxes, so the cast to QLineEdit holds; returning the base
    // result lets the focus-out reach the box as usual.
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::FocusOut)
            static_cast<QLineEdit*>(oggetto)->clear();
        return QObject::eventFilter(oggetto, evento);
    }
};

} // namespace

// Any mode other than "P" opens the Donatori archive.
TfrDonatori::TfrDonatori(const QString& modoArchivio, QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frDonatori"), parent, db),
      m_archivio(modoArchivio == QLatin1String("P") ? Archivio::Pensionati : Archivio::Donatori) {
    const bool pensionati = m_archivio == Archivio::Pensionati;
    setWindowTitle(pensionati ? QStringLiteral("Scheda Pensionato") : QStringLiteral("Scheda Donatore"));
    // Returns the chosen folder, or an empty string when the dialog is cancelled or comes back
    // with no selection.
    chiediCartellaDati = [this] {
        QFileDialog dialogo(this, QStringLiteral("Cartella per i dati del donatore"));
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        return dialogo.selectedFiles().constFirst();
    };
    pnSysDbForm->setText(pensionati ? QStringLiteral("PENSIONATI") : QStringLiteral("DONATORI"));
    tbSysForm->setTable(QStringLiteral("TB_DONATORI"));
    QString filtro;
    // Example: with section group 7 the filter is "IDGRUPPOSEZIONE = 7 AND IDSTATO <> 'P'"; with
    // group 0 only the state test remains, so every group is listed.
    if (sessione().IdGruppoSezione != 0)
        filtro = QStringLiteral("IDGRUPPOSEZIONE = %1 AND ").arg(sessione().IdGruppoSezione);
    filtro += pensionati ? QStringLiteral("IDSTATO = 'P'") : QStringLiteral("IDSTATO <> 'P'");
    tbSysForm->setFilter(filtro);
    impostaOrdini({{QStringLiteral("Tessera"), QStringLiteral("ITESSERA")},
                   {QStringLiteral("Codice"), QStringLiteral("ICODICE")},
                   {QStringLiteral("Nominativo"), QStringLiteral("SCOGNOME")},
                   {QStringLiteral("Gruppo Sanguigno"), QStringLiteral("IDSGRUPPO")}});
    QList<CampoMaschera> filtrabili;
    // Column names paired with the labels of the filter fields; StaStGruppo1 is not a table
    // column, so it is registered as a computed field right after.
    for (const auto& [colonna, etichetta] : {std::pair{"ITESSERA", "Tessera"},
                                             {"ICODICE", "Codice"},
                                             {"IDSGRUPPO", "Gruppo"},
                                             {"IDSTATO", "Stato"},
                                             {"IINDDONAZIONI", "Donaz./Anno"},
                                             {"SCAP", "C.A.P."},
                                             {"SCITTA", "Città"},
                                             {"SCOGNOME", "Cognome"},
                                             {"SIN", "In"},
                                             {"SINDIRIZZO", "Indirizzo"},
                                             {"SNOME", "Nome"},
                                             {"SPROFESSIONE", "Professione"},
                                             {"SPROVINCIA", "Prov."},
                                             {"SRH", "Rh"},
                                             {"SSESSO", "Sesso"},
                                             {"StaStGruppo1", "SottoGruppo 1"}})
        filtrabili.append({QLatin1String(colonna), QString::fromUtf8(etichetta)});
    impostaCampi(filtrabili);
    impostaCampoCalcolato(QStringLiteral("StaStGruppo1"), GruppoDonatore::EspressioneStaStGruppo1());

    layoutCorpo()->addWidget(creaTestata());
    layoutCorpo()->addWidget(creaPannelloDonatore());
    auto* sotto = new QHBoxLayout;
    sotto->addWidget(creaDettagli(), 1);
    sotto->addWidget(creaPersonali(), 1);
    layoutCorpo()->addLayout(sotto, 1);

    // Row moves, state changes and edits to any cell drive the screen; valoreCambiato marks the
    // donor changed only for the columns in kColonneDelGiornale.
    connect(tbSysForm, &TabellaDati::rigaCambiata, this, &TfrDonatori::aggiornaScheda);
    connect(tbSysForm, &TabellaDati::statoCambiato, this, &TfrDonatori::adattaAlloStato);
    connect(tbSysForm, &QAbstractItemModel::dataChanged, this, &TfrDonatori::valoreCambiato);
    resize(1100, 720);
    occupaLArea();
}

// Builds a text field bound to its column by collegaCampo and registers it in campi, where
// refusals, the tax-code question and adattaAlloStato find it by column name. A length of 0 or
// less leaves the length unlimited.
QLineEdit* TfrDonatori::campo(const QString& colonna, int lunghezza) {
    auto* casella = new QLineEdit;
    casella->setObjectName(colonna);
    if (lunghezza > 0)
        casella->setMaxLength(lunghezza);
    // Room for a surname or an address; numbers and codes need less.
    casella->setMinimumWidth(lunghezza >= 30 ? 170 : 80);
    collegaCampo(casella, colonna);
    campi.insert(colonna, casella);
    return casella;
}

// Digits only, as many as the count can have: a letter never reaches the
// save to be stored as 0. An empty field stays allowed (no count).
QLineEdit* TfrDonatori::numero(const QString& colonna, int cifre) {
    // Example: with 9 digits the pattern is \d{0,9}, so "123456789" is accepted while a tenth
    // digit, a minus sign or a letter is refused as it is typed.
    QLineEdit* casella = campo(colonna, cifre);
    casella->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(cifre)), casella));
    return casella;
}

// Date fields get a fixed width range and are registered in campi like the text fields.
CampoData* TfrDonatori::campoData(const QString& colonna) {
    auto* casella = new CampoData;
    casella->setObjectName(colonna);
    casella->setMinimumWidth(95);
    casella->setMaximumWidth(110);
    collegaCampo(casella, colonna);
    campi.insert(colonna, casella);
    return casella;
}

SceltaConsenso* TfrDonatori::consenso(const QString& colonna) {
    auto* scelta = new SceltaConsenso;
    scelta->setObjectName(colonna);
    collegaCampo(scelta, colonna);
    campi.insert(colonna, scelta);
    return scelta;
}

// With modificabile set, the operator may type a value that is not in the list.
QComboBox* TfrDonatori::scelta(const QString& colonna, const QStringList& valori, bool modificabile) {
    auto* elenco = new QComboBox;
    elenco->setObjectName(colonna);
    elenco->setEditable(modificabile);
    elenco->addItems(valori);
    collegaCampo(elenco, colonna);
    campi.insert(colonna, elenco);
    return elenco;
}

QWidget* TfrDonatori::creaTestata() {
    pnStato = new BarraStatoDonatore(m_archivio == Archivio::Donatori);
    // statoScelto and verificatoCliccato write IDSTATO and BVERIFICATO into the row; their own
    // guards decide what happens outside an edit.
    connect(pnStato, &BarraStatoDonatore::statoScelto, this, &TfrDonatori::statoScelto);
    connect(pnStato, &BarraStatoDonatore::verificatoCliccato, this, &TfrDonatori::verificatoCliccato);
    // "Verificato" saves the donor as soon as the mouse leaves it.
    connect(pnStato, &BarraStatoDonatore::verificatoLasciato, this, [this] {
        // Only an open edit is saved; leaving the box while browsing does nothing.
        if (tbSysForm->inModifica())
            Salva();
    });
    return pnStato;
}

QWidget* TfrDonatori::creaPannelloDonatore() {
    auto* pannello = new QGroupBox(QStringLiteral("Donatore :"));
    auto* g = new QGridLayout(pannello);
    const auto etichetta = [g](const QString& testo, int r, int c) {
        g->addWidget(new QLabel(testo), r, c, Qt::AlignRight);
    };
    etichetta(QStringLiteral("Codice :"), 0, 0);
    // Nine digits at most: every such number fits the integer columns.
    g->addWidget(numero(QStringLiteral("ICODICE"), 9), 0, 1);
    etichetta(QStringLiteral("Tessera :"), 0, 2);
    // Leaving the card field checks the number at once against existing cards (tesseraLasciata),
    // before any save.
    QLineEdit* tessera = numero(QStringLiteral("ITESSERA"), 9);
    connect(tessera, &QLineEdit::editingFinished, this, &TfrDonatori::tesseraLasciata);
    g->addWidget(tessera, 0, 3);
    etichetta(QStringLiteral("Cognome :"), 1, 0);
    g->addWidget(campo(QStringLiteral("SCOGNOME"), 30), 1, 1);
    etichetta(QStringLiteral("In :"), 1, 2);
    g->addWidget(campo(QStringLiteral("SIN"), 30), 1, 3);
    etichetta(QStringLiteral("Nome :"), 2, 0);
    g->addWidget(campo(QStringLiteral("SNOME"), 30), 2, 1);
    etichetta(QStringLiteral("Gruppo :"), 2, 2);
    // Read-only and not bound to a column, so it is not in campi: its text is computed in
    // aggiornaScheda on every move.
    edStaGruppo = new QLineEdit;
    edStaGruppo->setObjectName(QStringLiteral("StaGruppo"));
    edStaGruppo->setReadOnly(true);
    edStaGruppo->setMinimumWidth(170);
    ColoraCampo(edStaGruppo);
    g->addWidget(edStaGruppo, 2, 3);
    etichetta(QStringLiteral("Data Iscrizione :"), 3, 0);
    g->addWidget(campoData(QStringLiteral("DISCRIZIONE")), 3, 1);
    etichetta(QStringLiteral("Sede Iscrizione :"), 3, 2);
    g->addWidget(campo(QStringLiteral("SSEDEISCRIZIONE"), 100), 3, 3);
    etichetta(QStringLiteral("Totale Donazioni :"), 4, 0);
    // Shown, not edited; refreshed from IDONAZIONI_TOT on each move.
    edTotale = new QLineEdit;
    edTotale->setObjectName(QStringLiteral("IDONAZIONI_TOT"));
    edTotale->setReadOnly(true);
    edTotale->setMaximumWidth(80);
    ColoraCampo(edTotale);
    g->addWidget(edTotale, 4, 1);
    // Beside the total they make, rather than above the donations: the
    // tab has no height to spare on a small screen.
    auto* iniziali = new QHBoxLayout;
    iniziali->addWidget(new QLabel(QStringLiteral("Iniziali :")));
    // Three and two digits at most; adattaAlloStato enables both counts only during an edit.
    iniziali->addWidget(numero(QStringLiteral("IDONAZIONI_INI"), 3));
    iniziali->addSpacing(20);
    iniziali->addWidget(new QLabel(QStringLiteral("Donaz./Anno :")));
    iniziali->addWidget(numero(QStringLiteral("IINDDONAZIONI"), 2));
    iniziali->addStretch();
    g->addLayout(iniziali, 4, 2, 1, 2);

    auto* ricerca = new QGroupBox(QStringLiteral("Ricerca"));
    auto* r = new QGridLayout(ricerca);
    ISCodice = new QLineEdit;
    ISTessera = new QLineEdit;
    isCognome = new QLineEdit;
    // One filter object serves all three search boxes, clearing each when it loses focus.
    auto* svuota = new SvuotaAllUscita(this);
    m_pausaCodice = new QTimer(this);
    m_pausaTessera = new QTimer(this);
    // Code and card searches wait for a one-second pause: each edit restarts the single-shot
    // timer, so only the last text reaches cerca. Example: typing 1, 2, 3 half a second apart runs
    // one search for 123, one second after the 3.
    for (auto [casella, nome, pausa, colonna] : {std::tuple{ISCodice, "ISCodice", m_pausaCodice, "ICODICE"},
                                                 {ISTessera, "ISTessera", m_pausaTessera, "ITESSERA"}}) {
        casella->setObjectName(QLatin1String(nome));
        casella->installEventFilter(svuota);
        pausa->setSingleShot(true);
        pausa->setInterval(1000);
        connect(casella, &QLineEdit::textEdited, pausa, qOverload<>(&QTimer::start));
        connect(pausa, &QTimer::timeout, this,
                [this, casella, c = QString::fromLatin1(colonna)] { cerca(c, casella->text()); });
    }
    isCognome->setObjectName(QStringLiteral("isCognome"));
    isCognome->installEventFilter(svuota);
    // The surname search runs at each keystroke, with no pause.
    connect(isCognome, &QLineEdit::textEdited, this, &TfrDonatori::cercaCognome);
    // textChanged fires also for the focus-out clear, unlike textEdited, so any emptying of the
    // box also empties m_cognomeDigitato.
    connect(isCognome, &QLineEdit::textChanged, this, [this](const QString& testo) {
        if (testo.isEmpty())
            m_cognomeDigitato.clear();
    });
    r->addWidget(new QLabel(QStringLiteral("Codice")), 0, 0);
    r->addWidget(ISCodice, 1, 0);
    r->addWidget(new QLabel(QStringLiteral("Tessera")), 0, 1);
    r->addWidget(ISTessera, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("Cognome")), 0, 2);
    r->addWidget(isCognome, 1, 2);
    g->addWidget(ricerca, 0, 4, 3, 1);

    // Moves above, forms below: two short rows leave the fields their width,
    // also with the section-group move shown.
    auto* pulsanti = new QGridLayout;
    butSposta = new QPushButton(m_archivio == Archivio::Donatori ? QStringLiteral("-> Pensionati")
                                                                 : QStringLiteral("-> Donatori"));
    butSposta->setObjectName(QStringLiteral("butSposta"));
    connect(butSposta, &QPushButton::clicked, this, &TfrDonatori::sposta);
    butCambiaGruppoSezione = new QPushButton(QStringLiteral("-> Gruppo Sez."));
    butCambiaGruppoSezione->setObjectName(QStringLiteral("butCambiaGruppoSezione"));
    // The section-group move is shown only when the session has a section group.
    butCambiaGruppoSezione->setVisible(sessione().IdGruppoSezione != 0);
    connect(butCambiaGruppoSezione, &QPushButton::clicked, this, &TfrDonatori::cambiaGruppo);
    butPermesso = new QPushButton(QStringLiteral("Permesso"));
    butDonazione = new QPushButton(QStringLiteral("Foglio Donazione"));
    butEsami = new QPushButton(QStringLiteral("Foglio Esami"));
    pulsanti->addWidget(butSposta, 0, 0);
    pulsanti->addWidget(butCambiaGruppoSezione, 0, 1);
    connect(butPermesso, &QPushButton::clicked, this, &TfrDonatori::permessoClick);
    connect(butDonazione, &QPushButton::clicked, this, &TfrDonatori::donazioneClick);
    connect(butEsami, &QPushButton::clicked, this, &TfrDonatori::esamiClick);
    int colonna = 0;
    // A right click on a print button emits modelloDaModificare with that button's template name;
    // the print buttons are visible only in the Donatori archive.
    for (const auto& [stampa, modello] :
         {std::pair{butPermesso, "Permesso"}, {butDonazione, "Donazione"}, {butEsami, "Esami"}}) {
        stampa->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(stampa, &QPushButton::customContextMenuRequested, this,
                [this, nome = QString::fromLatin1(modello)] { emit modelloDaModificare(nome); });
        stampa->setVisible(m_archivio == Archivio::Donatori);
        pulsanti->addWidget(stampa, 1, colonna++);
    }
    g->addLayout(pulsanti, 3, 4, 2, 1);
    return pannello;
}

// A new donor's number is not his until he is saved: his intervals are
// personalised only once he is.
void TfrDonatori::mostraIntervalli() {
    // The second argument is whether the table is in Modifica; the third is false with no row,
    // during an insert or in consultation-only mode.
    pnIntervalli->mostra(tessera(), tbSysForm->stato() == TabellaDati::Stato::Modifica,
                         tbSysForm->riga() >= 0 && tbSysForm->stato() != TabellaDati::Stato::Inserimento &&
                             !solaConsultazione());
}

// The notes are saved with the donor, so a donor being browsed is put in
// edit first; cancelling the editor then drops that edit.
void TfrDonatori::modificaNoteClick() {
    if (tbSysForm->riga() < 0 || solaConsultazione())
        return;
    // Remembers whether this call opened the edit, so only an edit it opened is cancelled.
    const bool perLeNote = !tbSysForm->inModifica();
    // A refused Edit, for instance on a donor whose BVERIFICATO does not allow changes, leaves the
    // notes untouched.
    if (perLeNote && !tbSysForm->Edit())
        return;
    const std::optional<QVariant> nuove = pnNote->modifica();
    // No value means the editor was closed without a change.
    if (!nuove) {
        if (perLeNote)
            Annulla();
        return;
    }
    // The notes are only written into the row here; they reach the database with the next save.
    tbSysForm->impostaValore(QStringLiteral("MNOTE"), *nuove);
    pnNote->mostra(*nuove);
}

ContestoGiornale TfrDonatori::contesto() const {
    return ContestoGiornale::dallaSessione();
}

int TfrDonatori::tessera() const {
    return tbSysForm->valore(QStringLiteral("ITESSERA")).toInt();
}

void TfrDonatori::FormShow() {
    TfrSysDBForm::FormShow();
    // Opens on the last row and the first tab of personal data, then fills the screen explicitly.
    tbSysForm->Last();
    pcPersonali->setCurrentIndex(0);
    aggiornaScheda();
    adattaAlloStato();
}

// After every move: the computed group, the tabs of the donor, the header.
void TfrDonatori::aggiornaScheda() {
    // While this is set statoScelto ignores its signal, so filling the state bar from the row
    // never writes IDSTATO back.
    m_aggiornando = true;
    // With no current row (riga -1) qMax reads the record of row 0.
    const QVariantMap valori = valoriDi(tbSysForm->record(qMax(tbSysForm->riga(), 0)));
    QMap<int, QString> descrizioni;
    // Sub-group descriptions are read again on every move, keyed by number, to build StaStGruppo1.
    GruppoDonatore::DescrizioniSottogruppo1(db(), &descrizioni);
    QSqlQuery q(db());
    edStaGruppo->setText(
        GruppoDonatore::StaGruppo(valori, GruppoDonatore::StaStGruppo1(valori, descrizioni)));
    // The group comes first, the sub-groups after: a long value shows its beginning.
    edStaGruppo->setCursorPosition(0);
    edTotale->setText(valori.value(QStringLiteral("IDONAZIONI_TOT")).toString());
    pnNote->mostra(valori.value(QStringLiteral("MNOTE")));

    // A new donor's rows are made when he is saved: until then his grids
    // are empty, whatever a former holder of the number left behind.
    const bool inserimento = tbSysForm->stato() == TabellaDati::Stato::Inserimento;
    const int numero = inserimento ? 0 : tessera();
    QList<GrigliaSpunte::Riga> righe;
    q.prepare(QStringLiteral("SELECT A.IDTIPODONAZ, T.SDESCRIZIONE, A.BABILITATO FROM TB_ABILITAZIONI A "
                             "JOIN TB_TIPODONAZIONI T ON T.IDTIPODONAZ = A.IDTIPODONAZ WHERE A.ITESSERA = ? "
                             "ORDER BY T.SDESCRIZIONE"));
    q.addBindValue(numero);
    // A failed query leaves the enablings grid empty instead of stopping the refresh.
    if (q.exec()) {
        while (q.next())
            righe.append({q.value(0).toString().trimmed(),
                          q.value(1).toString().trimmed(),
                          q.value(2).toString().trimmed() == QLatin1String("S"),
                          {}});
    }
    grdAbilitazioni->carica(righe);
    tsBenemerenze->carica(numero);
    if (m_archivio == Archivio::Donatori) {
        mostraIntervalli();
        // A donor in edit keeps the donations shown; a new one has none.
        if (inserimento || !tbSysForm->inModifica())
            tsDonazioni->carica(numero);
    }
    // Only an "N" in BBENEMERENZE, after trimming, passes false; blank or any other value passes
    // true.
    tsBenemerenze->mostraVuole(valori.value(QStringLiteral("BBENEMERENZE")).toString().trimmed() !=
                               QLatin1String("N"));
    pnStato->mostra(valori.value(QStringLiteral("IDSTATO")).toString().trimmed(),
                    valori.value(QStringLiteral("BVERIFICATO")));
    // Runs last so the enablings follow the row just shown.
    adattaAlloStato();
    m_aggiornando = false;
}

// Recolours the header from the current row alone, without reloading the tabs.
void TfrDonatori::coloraTestata() {
    pnStato->colora(tbSysForm->valore(QStringLiteral("IDSTATO")).toString().trimmed(),
                    tbSysForm->valore(QStringLiteral("BVERIFICATO")));
}

// What the operator may do depends on the table's state and, while browsing,
// on the donor being verified (AbilitaPerVerifica).
void TfrDonatori::adattaAlloStato() {
    const bool modifica = tbSysForm->inModifica();
    // A search would move the row, so the search boxes are off during an edit.
    for (QLineEdit* casella : {ISCodice, ISTessera, isCognome})
        casella->setEnabled(!modifica);
    pnStato->impostaModificabile(modifica);
    grdAbilitazioni->impostaModificabile(modifica);
    tsBenemerenze->impostaModificabile(modifica);
    // Archive and group moves need a row and no open edit; sposta and cambiaGruppo repeat the same
    // check.
    butSposta->setEnabled(!modifica && tbSysForm->riga() >= 0);
    butCambiaGruppoSezione->setEnabled(!modifica && tbSysForm->riga() >= 0);
    // On a browsed donor the notes need a BVERIFICATO that allows changes, because
    // modificaNoteClick opens an edit for them.
    pnNote->btModificaNote->setEnabled(
        tbSysForm->riga() >= 0 && !solaConsultazione() &&
        (modifica || StatoDonatore::Modificabile(tbSysForm->valore(QStringLiteral("BVERIFICATO")))));
    // Deliveries need a saved card number, so they are off with no row and during an insert.
    btConsegnati->setEnabled(tbSysForm->riga() >= 0 && tbSysForm->stato() != TabellaDati::Stato::Inserimento);
    for (const char* colonna : {"IDONAZIONI_INI", "IINDDONAZIONI"}) {
        QWidget* conteggio = campi.value(QLatin1String(colonna));
        conteggio->setEnabled(modifica);
        ColoraCampo(conteggio);
    }
    // The donations tab gets the donor's card, state, BVERIFICATO and birth date, and is read-only
    // while the donor is in edit, with no row, or in consultation-only mode.
    tsDonazioni->impostaDonatore({tessera(), tbSysForm->valore(QStringLiteral("IDSTATO")).toString(),
                                  tbSysForm->valore(QStringLiteral("BVERIFICATO")),
                                  tbSysForm->valore(QStringLiteral("DNATO_IL")).toDate()},
                                 modifica || tbSysForm->riga() < 0 || solaConsultazione());
    // While browsing with write rights the navigator's edit button follows BVERIFICATO; in edit or
    // consultation-only mode it is left as it is.
    if (!modifica && !solaConsultazione())
        DBNav->pulsante(NavigatoreDB::Modifica)
            ->setEnabled(tbSysForm->riga() >= 0 &&
                         StatoDonatore::Modificabile(tbSysForm->valore(QStringLiteral("BVERIFICATO"))));
}

bool TfrDonatori::tbSysFormBeforeEdit() {
    if (!TfrSysDBForm::tbSysFormBeforeEdit())
        return false;
    // m_perVerifica lets verificatoCliccato open an edit on a donor whose BVERIFICATO would
    // otherwise block it, so the tick can still be changed.
    return m_perVerifica || StatoDonatore::Modificabile(tbSysForm->valore(QStringLiteral("BVERIFICATO")));
}

void TfrDonatori::tbSysFormAfterEdit() {
    TfrSysDBForm::tbSysFormAfterEdit();
    // The edit starts with clean flags and a snapshot of the card and of the row, which the save
    // request carries as its starting values.
    m_donatoreCambiato = false;
    m_statoScelto = false;
    m_tesseraIniziale = tessera();
    m_valoriIniziali = valoriDi(tbSysForm->record(tbSysForm->riga()));
    // No recovered card until tesseraLasciata finds one.
    m_tesseraRecuperata = 0;
    if (m_archivio == Archivio::Donatori)
        mostraIntervalli();
}

void TfrDonatori::tbSysFormNewRecord() {
    TfrSysDBForm::tbSysFormNewRecord();
    // Marks the insert open, so tbSysFormAfterCancel knows a proposed card must be given back.
    m_inserimentoAperto = true;
    // Proponi gives the card to use and, when a number was recovered, that number in recuperata.
    const PropostaTessera proposta = TessereDonatori(db()).Proponi(sessione().RecuperoTessere);
    m_tesseraRecuperata = proposta.recuperata;
    tbSysForm->impostaValore(QStringLiteral("ITESSERA"), proposta.tessera);
    tbSysForm->impostaValore(QStringLiteral("SRH"), QString());
    tbSysForm->impostaValore(QStringLiteral("IDGRUPPOSEZIONE"), sessione().IdGruppoSezione);
    tbSysForm->impostaValore(QStringLiteral("BERRESPORT"), QStringLiteral("N"));
    tbSysForm->impostaValore(QStringLiteral("BBENEMERENZE"), QStringLiteral("S"));
    tbSysForm->impostaValore(QStringLiteral("IDSTATO"),
                             m_archivio == Archivio::Pensionati ? QStringLiteral("P") : QStringLiteral("C"));
    // The proposed card counts as the starting one, so tesseraLasciata accepts it unchanged and
    // checks any other number.
    m_tesseraIniziale = proposta.tessera;
    if (proposta.recuperata > 0)
        Messaggio(QStringLiteral("Recuperato n° Tessera [%1]").arg(proposta.recuperata),
                  QStringLiteral("ATTENZIONE!"), Pulsanti::Ok, Icona::Errore);
}

void TfrDonatori::tbSysFormAfterInsert() {
    TfrSysDBForm::tbSysFormAfterInsert();
    // A new donor counts as changed, whatever is typed.
    m_donatoreCambiato = true;
    aggiornaScheda();
}

void TfrDonatori::valoreCambiato(const QModelIndex& primo, const QModelIndex& ultimo) {
    if (!tbSysForm->inModifica())
        return;
    // Example: a change over columns 3 to 5 marks the donor changed if any of them is IDSTATO,
    // SSESSO, DNATO_IL, IDSGRUPPO or SRH; other columns leave the flag as it is.
    for (int colonna = primo.column(); colonna <= ultimo.column(); ++colonna) {
        if (kColonneDelGiornale.contains(tbSysForm->record().fieldName(colonna)))
            m_donatoreCambiato = true;
    }
}

void TfrDonatori::mostraRifiuto(const RifiutoDonatore& rifiuto) {
    Messaggio(rifiuto.testo, rifiuto.titolo, Pulsanti::Ok, rifiuto.icona);
    // Only card, surname and tax code have a field to focus; any other refusal only shows its
    // message.
    QWidget* fuoco = rifiuto.campo == CampoDonatore::Tessera         ? campi.value(QStringLiteral("ITESSERA"))
                     : rifiuto.campo == CampoDonatore::Cognome       ? campi.value(QStringLiteral("SCOGNOME"))
                     : rifiuto.campo == CampoDonatore::CodiceFiscale ? campi.value(QStringLiteral("SCODFISC"))
                                                                     : nullptr;
    if (fuoco)
        fuoco->setFocus();
}

std::optional<bool> TfrDonatori::tbSysFormScriviRiga() {
    RichiestaSalvataggio richiesta;
    richiesta.inserimento = tbSysForm->stato() == TabellaDati::Stato::Inserimento;
    richiesta.archivio = m_archivio;
    richiesta.valori = valoriDi(tbSysForm->record(tbSysForm->riga()));
    richiesta.tesseraIniziale = m_tesseraIniziale;
    // An insert has no earlier values, so originali is filled only for an edit.
    if (!richiesta.inserimento)
        richiesta.originali = m_valoriIniziali;
    richiesta.tesseraRecuperata = m_tesseraRecuperata;
    richiesta.donatoreCambiato = m_donatoreCambiato;
    richiesta.statoScelto = m_statoScelto;
    // Only the ticks changed in the grid are sent, keyed by donation type.
    for (const GrigliaSpunte::Riga& riga : grdAbilitazioni->cambiate())
        richiesta.abilitazioni.insert(riga.chiave.toString(), riga.spuntata);
    richiesta.benemerenze = tsBenemerenze->cambiate();
    SalvataggioDonatore salvataggio(db(), contesto(), sessione().OperatoreCorrente,
                                    sessione().RecuperoTessere);
    EsitoSalvataggio esito = salvataggio.Salva(richiesta);
    // A Yes resends the same request with avvisiAccettati set; a No returns false and puts the
    // focus on the tax code.
    if (!esito.avvisi.isEmpty()) {
        // The tax code disagrees or is someone else's: the operator decides.
        if (Messaggio(ControlloCodiceFiscale::Domanda(esito.avvisi), QStringLiteral("Codice fiscale"),
                      Pulsanti::YesNo, Icona::Avviso, true) != Risposta::Yes) {
            campi.value(QStringLiteral("SCODFISC"))->setFocus();
            return false;
        }
        richiesta.avvisiAccettati = true;
        esito = salvataggio.Salva(richiesta);
    }
    if (esito.salvato) {
        m_operazione = richiesta.inserimento ? Operazione::Inserimento : Operazione::Modifica;
        return true;
    }
    // After a conflict the screen shows the other workstation's values with
    // the operator's changes on top; saving again writes those changes over.
    if (!esito.valoriAttuali.isEmpty()) {
        m_valoriIniziali = esito.valoriAttuali;
        for (auto it = esito.valoriUniti.cbegin(); it != esito.valoriUniti.cend(); ++it) {
            // Only columns the table has, and only values that differ, are written back into the
            // row.
            if (tbSysForm->fieldIndex(it.key()) >= 0 && tbSysForm->valore(it.key()) != it.value())
                tbSysForm->impostaValore(it.key(), it.value());
        }
    }
    // A proposed card replaces the refused one; it counts as recovered only if TessereDonatori
    // says it can be, and it becomes the starting card so tesseraLasciata accepts it.
    if (esito.tesseraProposta > 0) {
        tbSysForm->impostaValore(QStringLiteral("ITESSERA"), esito.tesseraProposta);
        m_tesseraRecuperata =
            TessereDonatori(db()).Recuperabile(esito.tesseraProposta) ? esito.tesseraProposta : 0;
        m_tesseraIniziale = esito.tesseraProposta;
    }
    if (esito.rifiuto)
        mostraRifiuto(*esito.rifiuto);
    // Every failure returns false with the operator's values still in the row, ready to be
    // corrected and saved again.
    return false;
}

void TfrDonatori::tbSysFormAfterPost() {
    TfrSysDBForm::tbSysFormAfterPost();
    // After a save every per-edit flag is cleared, so the next edit or insert starts from nothing.
    m_inserimentoAperto = false;
    m_donatoreCambiato = false;
    m_statoScelto = false;
    m_perVerifica = false;
    aggiornaScheda();
}

// However the insert ended without a save ("Annulla", Escape, or "Salva"
// with nothing typed), the proposed number goes back, so the next proposal
// does not skip it. A cancel is never refused: a mistyped card number must
// not trap the operator in the insert.
void TfrDonatori::tbSysFormAfterCancel() {
    TfrSysDBForm::tbSysFormAfterCancel();
    // Only an insert opened by tbSysFormNewRecord gives its card back; a cancelled edit changes no
    // number.
    if (m_inserimentoAperto) {
        m_inserimentoAperto = false;
        QString errore;
        // A failure is only reported: the cancel goes ahead either way.
        if (!ArchivioDonatori(db(), contesto()).AnnullaInserimento(m_tesseraIniziale, &errore))
            MessaggioConDettagli(
                QStringLiteral("Il n° Tessera proposto non è stato restituito: il prossimo potrebbe saltarne "
                               "uno."),
                windowTitle(), errore);
    }
    m_donatoreCambiato = false;
    m_statoScelto = false;
    m_perVerifica = false;
    aggiornaScheda();
}

std::optional<bool> TfrDonatori::tbSysFormCancellaRiga() {
    QString errore;
    // The donor is deleted by card number; true reports the row gone, false keeps it and tells
    // why.
    if (ArchivioDonatori(db(), contesto()).Elimina(tessera(), &errore)) {
        m_operazione = Operazione::Cancellazione;
        return true;
    }
    MessaggioConDettagli(QStringLiteral("Eliminazione del donatore non riuscita: nulla è stato cancellato."),
                         windowTitle(), errore);
    return false;
}

void TfrDonatori::tesseraLasciata() {
    if (!tbSysForm->inModifica())
        return;
    auto* casella = static_cast<QLineEdit*>(campi.value(QStringLiteral("ITESSERA")));
    // Empty or non-numeric text reads as 0 and is refused like a missing card.
    const int scritta = casella->text().trimmed().toInt();
    if (scritta <= 0) {
        mostraRifiuto(ControlliDonatore::SenzaTessera());
        return;
    }
    // With no starting card, or the same one, there is nothing to check.
    if (m_tesseraIniziale == 0 || scritta == m_tesseraIniziale)
        return;
    TessereDonatori tessere(db());
    // A card already held by another donor is put back to the starting one, in both the box and
    // the row, before the refusal is shown.
    if (tessere.Esiste(scritta)) {
        casella->setText(QString::number(m_tesseraIniziale));
        tbSysForm->impostaValore(QStringLiteral("ITESSERA"), m_tesseraIniziale);
        mostraRifiuto(ControlliDonatore::TesseraDuplicata());
        return;
    }
    // A free number that can be recovered is kept in m_tesseraRecuperata for the save request.
    if (tessere.Recuperabile(scritta))
        m_tesseraRecuperata = scritta;
}

void TfrDonatori::telefonoLasciato(const QString& colonna) {
    const auto* casella = static_cast<QLineEdit*>(campi.value(colonna));
    // The field lost the keyboard to a window that opened over it, the
    // other number's warning among them: the operator has not left it.
    if (std::exchange(m_telefonoCoperto, nullptr) == casella || !tbSysForm->inModifica())
        return;
    // The warning is only shown; it neither changes the field nor stops the edit.
    if (const auto avviso = ControlliDonatore::ControllaTelefono(colonna, casella->text().trimmed()))
        Messaggio(avviso->testo, avviso->titolo, Pulsanti::Ok, Icona::Errore);
}

void TfrDonatori::cerca(const QString& colonna, const QString& testo) {
    if (testo.trimmed().isEmpty() || tbSysForm->inModifica())
        return;
    // The text is read as an integer; text that is not a number searches for 0.
    tbSysForm->Locate(colonna, testo.trimmed().toInt());
}

void TfrDonatori::statoScelto(const QString& stato) {
    // Ignored while the screen is being filled or outside an edit, so only an operator's choice
    // during an edit writes IDSTATO.
    if (m_aggiornando || !tbSysForm->inModifica())
        return;
    tbSysForm->impostaValore(QStringLiteral("IDSTATO"), stato);
    m_donatoreCambiato = true;
    // The exams or suspension entry and the state date go with the save, so
    // that "Annulla" drops them like every other change of the edit.
    m_statoScelto = true;
    coloraTestata();
}

void TfrDonatori::verificatoCliccato(bool spuntato) {
    // With no row or no write rights the box is set back, undoing the click.
    if (tbSysForm->riga() < 0 || solaConsultazione()) {
        pnStato->cbVerificato->setChecked(!spuntato);
        return;
    }
    if (!tbSysForm->inModifica()) {
        // Set before Edit so tbSysFormBeforeEdit allows an edit that BVERIFICATO would block;
        // cleared again if the edit still fails.
        m_perVerifica = true;
        if (!tbSysForm->Edit()) {
            m_perVerifica = false;
            pnStato->cbVerificato->setChecked(!spuntato);
            return;
        }
    }
    tbSysForm->impostaValore(QStringLiteral("BVERIFICATO"),
                             spuntato ? QStringLiteral("S") : QStringLiteral("N"));
    // In Modifica the verification is also recorded at once through ArchivioDonatori; during an
    // insert it goes only into the row.
    if (tbSysForm->stato() == TabellaDati::Stato::Modifica)
        ArchivioDonatori(db(), contesto()).RegistraVerifica(tessera(), spuntato);
    m_operazione = spuntato ? Operazione::Inserimento : Operazione::Cancellazione;
    coloraTestata();
}

// A telephone field that loses the keyboard to a window opened over it has
// not been left (see telefonoLasciato).
bool TfrDonatori::eventFilter(QObject* oggetto, QEvent* evento) {
    // Only the two telephone fields are tracked; any other object goes straight to the base
    // filter.
    for (const char* colonna : {"STELEFONO", "STELEFONO2"}) {
        if (oggetto != campi.value(QLatin1String(colonna)))
            continue;
        // Coming back into the field clears the marker, so a later real exit is checked.
        if (evento->type() == QEvent::FocusIn)
            m_telefonoCoperto = nullptr;
        if (evento->type() == QEvent::FocusOut) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            // A focus loss caused by another window becoming active or by a popup marks the field
            // as covered, not left.
            if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
                m_telefonoCoperto = static_cast<QWidget*>(oggetto);
        }
    }
    return TfrSysDBForm::eventFilter(oggetto, evento);
}

void TfrDonatori::sposta() {
    if (tbSysForm->inModifica() || tbSysForm->riga() < 0)
        return;
    // The move always goes to the other archive: Donatori to Pensionati, Pensionati to Donatori.
    const bool inPensione = m_archivio == Archivio::Donatori;
    const QString domanda =
        inPensione
            ? QStringLiteral(
                  "ATTENZIONE! La procedura sposterà il DONATORE nell'archivio PENSIONATI: procedere?")
            : QStringLiteral(
                  "ATTENZIONE! La procedura sposterà il PENSIONATO nell'archivio DONATORI: procedere?");
    if (Messaggio(domanda, windowTitle(), Pulsanti::YesNo, Icona::Domanda) != Risposta::Yes)
        return;
    QString errore;
    if (!ArchivioDonatori(db(), contesto())
             .Sposta(tessera(), inPensione ? Archivio::Pensionati : Archivio::Donatori, &errore)) {
        MessaggioConDettagli(QStringLiteral("Spostamento non riuscito: il donatore è rimasto dov'era."),
                             windowTitle(), errore);
        return;
    }
    // Leaving the Donatori archive counts as a Cancellazione, coming back as an Inserimento.
    m_operazione = inPensione ? Operazione::Cancellazione : Operazione::Inserimento;
    // The rows are reloaded before the screen is refreshed, so aggiornaScheda reads the table
    // after the move.
    tbSysForm->Aggiorna();
    aggiornaScheda();
}

void TfrDonatori::cambiaGruppo() {
    if (tbSysForm->inModifica() || tbSysForm->riga() < 0)
        return;
    ArchivioDonatori archivio(db(), contesto());
    TfrmCambiaGruppoSezione dialogo(archivio.GruppiSezione(sessione().IdSezione, sessione().IdGruppoSezione),
                                    this);
    // A cancelled dialog or a chosen group of 0 changes nothing.
    if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.gruppoScelto() == 0)
        return;
    QString errore;
    if (!archivio.CambiaGruppo(tessera(), dialogo.gruppoScelto(), m_operazione, &errore)) {
        MessaggioConDettagli(
            QStringLiteral("Spostamento non riuscito: il donatore è rimasto nel suo gruppo."), windowTitle(),
            errore);
        return;
    }
    tbSysForm->Aggiorna();
    aggiornaScheda();
}

QString TfrDonatori::nominativo() const {
    // Example: surname "ROSSI " with an empty name gives "ROSSI": each part is trimmed, then the
    // outer trim removes the space left by the empty name.
    return (tbSysForm->valore(QStringLiteral("SCOGNOME")).toString().trimmed() + QLatin1Char(' ') +
            tbSysForm->valore(QStringLiteral("SNOME")).toString().trimmed())
        .trimmed();
}

void TfrDonatori::consegnatiClick() {
    // The same guard as the button's enabling: deliveries need a saved card number.
    if (tbSysForm->riga() < 0 || tbSysForm->stato() == TabellaDati::Stato::Inserimento)
        return;
    TfrConsegnati dialogo(db(), tessera(), nominativo(), this);
    EseguiDialogo(dialogo);
}

// Announces the whole register to the provincial office at once.
void TfrDonatori::espWebClick() {
    // The wait cursor covers the whole export and is restored once it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GiornaleEsportazioni(db(), contesto()).EsportaTuttiIDonatori();
    QApplication::restoreOverrideCursor();
}

/*
 * Builds families of donors. The main table lists the possible heads, narrowed to the session
 * group. The lower panel shows the current head's members and offers the donors that may join.
 * Three drop-downs on one query model, m_candidati, pick that donor by card, code or surname. A
 * card may also be typed, and a typed card missing from the list is kept in m_tesseraFuoriElenco.
 * Aggiungi and Rimuovi go through NucleiFamiliari, then rileggi reads everything again. Every
 * change of head refreshes the members and clears the choice.
 */
#include "TfrNucleiFamigl.h"

#include "Messaggio.h"
#include "NucleiFamiliari.h"
#include "Sessione.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The columns of the candidates' query, in the order the drop-downs use.
enum ColonnaCandidato { kTessera, kCodice, kCognome, kNome };

} // namespace

TfrNucleiFamigl::TfrNucleiFamigl(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frNucleiFamigl"), parent, db), m_famigliari(new QSqlQueryModel(this)),
      m_candidati(new QSqlQueryModel(this)) {
    setWindowTitle(QStringLiteral("Nuclei Famigliari"));
    pnSysDbForm->setText(QStringLiteral("NUCLEI FAMIGLIARI"));
    tbSysForm->setTable(QStringLiteral("TB_DONATORI"));
    // Only heads and donors without a family; a session group narrows them further.
    tbSysForm->setFilter(QStringLiteral("(ID_FAMIGLIA IS NULL OR ID_FAMIGLIA = 0)") + condizioneGruppo());
    impostaOrdini({{QStringLiteral("Tessera"), QStringLiteral("ITESSERA")},
                   {QStringLiteral("Codice"), QStringLiteral("ICODICE")},
                   {QStringLiteral("Cognome"), QStringLiteral("SCOGNOME")}});
    impostaCampi({{QStringLiteral("ICODICE"), QStringLiteral("Codice")},
                  {QStringLiteral("ITESSERA"), QStringLiteral("Tessera")},
                  {QStringLiteral("SCOGNOME"), QStringLiteral("Cognome")},
                  {QStringLiteral("SNOME"), QStringLiteral("Nome")},
                  {QStringLiteral("SIN"), QStringLiteral("In")},
                  {QStringLiteral("SCODFISC"), QStringLiteral("Cod.Fisc.")},
                  {QStringLiteral("SCITTA"), QStringLiteral("Città")},
                  {QStringLiteral("DNATO_IL"), QStringLiteral("Nato Il")},
                  {QStringLiteral("SNATO_A"), QStringLiteral("Nato A")}});
    // These five buttons are hidden, and the table is made read-only just below.
    for (NavigatoreDB::Pulsante pulsante :
         {NavigatoreDB::Nuovo, NavigatoreDB::Modifica, NavigatoreDB::Annulla, NavigatoreDB::Cancella,
          NavigatoreDB::Salva})
        DBNav->mostra(pulsante, false);
    // Families are built with "Aggiungi " and "Rimuovi" only: the donor rows are never edited here.
    tbSysForm->impostaSolaLettura(true);

    auto* ricerca = new QHBoxLayout;
    edCercaTessera = casellaRicerca(QStringLiteral("Tessera"), QStringLiteral("ITESSERA"));
    edCercaCodice = casellaRicerca(QStringLiteral("Codice"), QStringLiteral("ICODICE"));
    edCercaCognome = casellaRicerca(QStringLiteral("Cognome"), QStringLiteral("SCOGNOME"));
    edCercaFamigliare = new QLineEdit;
    edCercaFamigliare->setPlaceholderText(QStringLiteral("Trova famigliare (cognome)"));
    // Looks for the first donor whose surname starts with the text, ignoring case. The search
    // covers all donors, with no family or group filter. It then moves the heads' table to the
    // head that NucleiFamiliari::CapoDi gives for that donor. No match does nothing.
    connect(edCercaFamigliare, &QLineEdit::returnPressed, this, [this] {
        QSqlQuery q(this->db());
        q.prepare(
            QStringLiteral("SELECT FIRST 1 ITESSERA FROM TB_DONATORI WHERE UPPER(SCOGNOME) STARTING WITH "
                           "UPPER(?) ORDER BY SCOGNOME, SNOME"));
        q.addBindValue(edCercaFamigliare->text().trimmed());
        if (q.exec() && q.next())
            vaiAlCapoDi(q.value(0).toInt());
    });
    for (QLineEdit* casella : {edCercaTessera, edCercaCodice, edCercaCognome, edCercaFamigliare})
        ricerca->addWidget(casella);
    layoutCorpo()->addLayout(ricerca);

    auto* capo = new QGroupBox(QStringLiteral("Capo Famiglia"));
    auto* grigliaCapo = new QGridLayout(capo);
    campoCapo(grigliaCapo, 0, 0, QStringLiteral("Codice :"), QStringLiteral("ICODICE"));
    campoCapo(grigliaCapo, 0, 2, QStringLiteral("Tessera :"), QStringLiteral("ITESSERA"));
    campoCapo(grigliaCapo, 1, 0, QStringLiteral("Cognome :"), QStringLiteral("SCOGNOME"));
    campoCapo(grigliaCapo, 1, 2, QStringLiteral("Nome :"), QStringLiteral("SNOME"));
    campoCapo(grigliaCapo, 2, 0, QStringLiteral("In :"), QStringLiteral("SIN"));
    campoCapo(grigliaCapo, 2, 2, QStringLiteral("Indirizzo :"), QStringLiteral("SINDIRIZZO"));
    campoCapo(grigliaCapo, 3, 0, QStringLiteral("C.A.P. :"), QStringLiteral("SCAP"));
    campoCapo(grigliaCapo, 3, 2, QStringLiteral("Città :"), QStringLiteral("SCITTA"));
    campoCapo(grigliaCapo, 4, 0, QStringLiteral("Prov. :"), QStringLiteral("SPROVINCIA"));
    layoutCorpo()->addWidget(capo);

    auto* famigliari = new QGroupBox(QStringLiteral("Famigliari"));
    auto* colonnaFam = new QVBoxLayout(famigliari);
    auto* scelta = new QHBoxLayout;
    cbTessera = new QComboBox;
    cbCodice = new QComboBox;
    cbCognome = new QComboBox;
    lblNome = new QLabel;
    // The three drop-downs share one model and show one column each, so a single row index names
    // the same donor in all of them.
    const QList<QPair<QComboBox*, int>> tendine{
        {cbTessera, kTessera}, {cbCodice, kCodice}, {cbCognome, kCognome}};
    for (const auto& [tendina, colonna] : tendine) {
        tendina->setModel(m_candidati);
        tendina->setModelColumn(colonna);
        tendina->setMinimumWidth(colonna == kCognome ? 180 : 80);
        // Sized by a length, not by measuring every donor in the list.
        tendina->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        tendina->setMinimumContentsLength(colonna == kCognome ? 20 : 8);
        // The screen watches their focus so that entering one re-sorts the list by its column (see
        // eventFilter).
        tendina->installEventFilter(this);
        // activated gives a row of the shared model. Its card number goes to scegliDonatore, which
        // aligns all three drop-downs and the name.
        connect(tendina, &QComboBox::activated, this,
                [this](int riga) { scegliDonatore(m_candidati->index(riga, kTessera).data().toInt()); });
    }
    // The card drop-down takes the number typed, exactly: no completion
    // that would turn "11" into "111", no new entry added to the list.
    cbTessera->setEditable(true);
    cbTessera->setInsertPolicy(QComboBox::NoInsert);
    cbTessera->setCompleter(nullptr);
    // Digits only, from none up to nine. Nine digits (at most 999,999,999) still fit the int that
    // toInt returns.
    cbTessera->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), cbTessera));
    // Handled when editing finishes, on Enter or when focus leaves, not on each key.
    connect(cbTessera->lineEdit(), &QLineEdit::editingFinished, this, &TfrNucleiFamigl::tesseraDigitata);
    scelta->addWidget(new QLabel(QStringLiteral("Tessera :")));
    scelta->addWidget(cbTessera);
    scelta->addWidget(new QLabel(QStringLiteral("Codice :")));
    scelta->addWidget(cbCodice);
    scelta->addWidget(new QLabel(QStringLiteral("Cognome :")));
    scelta->addWidget(cbCognome);
    scelta->addWidget(lblNome, 1);
    btAggiungi = new QPushButton(QStringLiteral("Aggiungi "));
    btRimuovi = new QPushButton(QStringLiteral("Rimuovi"));
    connect(btAggiungi, &QPushButton::clicked, this, &TfrNucleiFamigl::Aggiungi);
    connect(btRimuovi, &QPushButton::clicked, this, &TfrNucleiFamigl::Rimuovi);
    scelta->addWidget(btAggiungi);
    scelta->addWidget(btRimuovi);
    colonnaFam->addLayout(scelta);
    grdFamigliari = new QTableView;
    grdFamigliari->setModel(m_famigliari);
    grdFamigliari->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFamigliari->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFamigliari->horizontalHeader()->setStretchLastSection(true);
    colonnaFam->addWidget(grdFamigliari);
    layoutCorpo()->addWidget(famigliari);

    // Moving to another head refreshes its members and clears the chosen donor, so a choice made
    // for one head does not carry over to the next.
    connect(tbSysForm, &TabellaDati::rigaCambiata, this, [this] {
        aggiornaFamigliari();
        scegliDonatore(0);
    });
    resize(820, 620);
}

QString TfrNucleiFamigl::condizioneGruppo() const {
    // 0 means no session group and gives no clause. For example, group 5 gives " AND
    // IDGRUPPOSEZIONE = 5", with the leading space the callers rely on.
    const int gruppo = sessione().IdGruppoSezione;
    return gruppo != 0 ? QStringLiteral(" AND IDGRUPPOSEZIONE = %1").arg(gruppo) : QString();
}

QLineEdit* TfrNucleiFamigl::campoCapo(QGridLayout* griglia, int riga, int colonna, const QString& etichetta,
                                      const QString& campo) {
    auto* casella = new QLineEdit;
    casella->setObjectName(campo);
    griglia->addWidget(new QLabel(etichetta), riga, colonna, Qt::AlignRight);
    griglia->addWidget(casella, riga, colonna + 1);
    // The box shows the current head's field through collegaCampo and carries the field's name as
    // its object name.
    collegaCampo(casella, campo);
    return casella;
}

QLineEdit* TfrNucleiFamigl::casellaRicerca(const QString& segnaposto, const QString& campo) {
    auto* casella = new QLineEdit;
    casella->setPlaceholderText(QStringLiteral("Cerca per ") + segnaposto.toLower());
    // The search runs a second after the last key.
    auto* attesa = new QTimer(casella);
    attesa->setSingleShot(true);
    attesa->setInterval(1000);
    connect(casella, &QLineEdit::textEdited, attesa, qOverload<>(&QTimer::start));
    connect(attesa, &QTimer::timeout, this, [this, casella, campo] {
        // Empty text searches nothing. Only the surname search passes true as Locate's third
        // argument.
        if (!casella->text().isEmpty())
            tbSysForm->Locate(campo, casella->text(), campo == QLatin1String("SCOGNOME"));
    });
    return casella;
}

void TfrNucleiFamigl::FormShow() {
    TfrSysDBForm::FormShow();
    // Read once the base FormShow has run, so the drop-downs and the members start from the
    // current head.
    leggiCandidati();
    aggiornaFamigliari();
}

void TfrNucleiFamigl::leggiCandidati() {
    // Indexed by m_ordineCandidati. eventFilter stores only kTessera, kCodice or kCognome there
    // (0, 1 or 2). The surname order also sorts by name.
    static const char* const ordini[] = {"ITESSERA", "ICODICE", "SCOGNOME, SNOME"};
    QSqlQuery q(db());
    // Only our own column names go into the order.
    q.exec(QStringLiteral("SELECT ITESSERA, ICODICE, SCOGNOME, SNOME FROM TB_DONATORI WHERE "
                          "(ID_FAMIGLIA IS NULL OR ID_FAMIGLIA = 0)") +
           condizioneGruppo() + QStringLiteral(" ORDER BY ") + QLatin1String(ordini[m_ordineCandidati]));
    // Every row is fetched at once, so rowCount covers all candidates. scegliDonatore searches up
    // to rowCount and would miss rows not yet fetched.
    m_candidati->setQuery(std::move(q));
    while (m_candidati->canFetchMore())
        m_candidati->fetchMore();
    // A fresh query drops the old choice. eventFilter chooses again when it must keep one.
    scegliDonatore(0);
}

bool TfrNucleiFamigl::eventFilter(QObject* oggetto, QEvent* evento) {
    // Entering a drop-down orders the donors by its column, keeping the one chosen.
    if (evento->type() == QEvent::FocusIn) {
        // Any watched object other than the card and code drop-downs counts as the surname one.
        const int ordine = oggetto == cbTessera ? kTessera : oggetto == cbCodice ? kCodice : kCognome;
        if (ordine != m_ordineCandidati) {
            // Taken before the query runs, since the new order moves the donor to another row.
            const int scelto = donatoreScelto();
            m_ordineCandidati = ordine;
            leggiCandidati();
            scegliDonatore(scelto);
        }
    }
    // The event is never consumed: it always goes on to the base filter.
    return TfrSysDBForm::eventFilter(oggetto, evento);
}

void TfrNucleiFamigl::aggiornaFamigliari() {
    QSqlQuery q(db());
    q.prepare(QStringLiteral(
                  "SELECT ITESSERA, SCOGNOME, SNOME, SIN, ICODICE FROM TB_DONATORI WHERE ID_FAMIGLIA = ?") +
              condizioneGruppo() + QStringLiteral(" ORDER BY SCOGNOME, SNOME"));
    // With no current head (riga() below 0), -1 is bound in place of a card number.
    q.addBindValue(tbSysForm->riga() >= 0 ? tbSysForm->valore(QStringLiteral("ITESSERA")) : QVariant(-1));
    q.exec();
    m_famigliari->setQuery(std::move(q));
    // The titles follow the SELECT's column order. Rimuovi also relies on the card being column 0.
    const QStringList titoli{QStringLiteral("Tessera"), QStringLiteral("Cognome"), QStringLiteral("Nome"),
                             QStringLiteral("In"), QStringLiteral("Codice")};
    for (int i = 0; i < titoli.size(); ++i)
        m_famigliari->setHeaderData(i, Qt::Horizontal, titoli.at(i));
}

int TfrNucleiFamigl::donatoreScelto() const {
    // A typed card outside the list comes first. Otherwise the result is the card of cbTessera's
    // current row, or 0 when there is none.
    if (m_tesseraFuoriElenco != 0)
        return m_tesseraFuoriElenco;
    return cbTessera->currentIndex() >= 0
               ? m_candidati->index(cbTessera->currentIndex(), kTessera).data().toInt()
               : 0;
}

// The number typed chooses that donor and no other. One who is not offered
// (already in a family) is chosen all the same, for "Aggiungi " to say why
// he cannot join; a number no donor has is told at once.
void TfrNucleiFamigl::tesseraDigitata() {
    // Example: with card 12 chosen, typing "12" again changes nothing. Typing 40 when 40 is not
    // offered shows that donor's name if he exists in the group, and otherwise warns. An empty box
    // chooses nobody.
    const QString testo = cbTessera->currentText().trimmed();
    const int tessera = testo.toInt();
    // An empty box never takes this early exit, so clearing it always runs scegliDonatore(0).
    if (tessera == donatoreScelto() && !testo.isEmpty())
        return;
    scegliDonatore(tessera);
    // Found among the candidates: the drop-downs and the name are already aligned.
    if (tessera == 0 || donatoreScelto() == tessera)
        return;
    QSqlQuery q(db());
    // The group clause limits the lookup, so a card from another group is reported as unknown.
    q.prepare(QStringLiteral("SELECT SNOME FROM TB_DONATORI WHERE ITESSERA = ?") + condizioneGruppo());
    q.addBindValue(tessera);
    if (q.exec() && q.next()) {
        m_tesseraFuoriElenco = tessera;
        // scegliDonatore left no current row, so the typed number is put back in the box.
        cbTessera->setEditText(QString::number(tessera));
        lblNome->setText(q.value(0).toString());
        return;
    }
    Messaggio(QStringLiteral("Nessun donatore con n° Tessera %1.").arg(tessera), windowTitle(), Pulsanti::Ok,
              Icona::Avviso);
    cbTessera->setFocus();
}

void TfrNucleiFamigl::scegliDonatore(int tessera) {
    // Any call forgets a card typed outside the list.
    m_tesseraFuoriElenco = 0;
    int riga = -1;
    // A tessera of 0 skips the search, which leaves riga at -1 and clears the three drop-downs and
    // the name. With a repeated card, the last matching row wins.
    for (int i = 0; i < m_candidati->rowCount() && tessera != 0; ++i) {
        if (m_candidati->index(i, kTessera).data().toInt() == tessera)
            riga = i;
    }
    for (QComboBox* tendina : {cbTessera, cbCodice, cbCognome})
        tendina->setCurrentIndex(riga);
    lblNome->setText(riga >= 0 ? m_candidati->index(riga, kNome).data().toString() : QString());
}

void TfrNucleiFamigl::Aggiungi() {
    const int tessera = donatoreScelto();
    // Needs both a chosen donor and a current head.
    if (tessera == 0 || tbSysForm->riga() < 0)
        return;
    QString errore;
    // The head is the current row of the main table and the member is the chosen donor. Any
    // outcome other than Aggiunto shows a message.
    switch (NucleiFamiliari::Aggiungi(db(), tbSysForm->valore(QStringLiteral("ITESSERA")).toInt(), tessera,
                                      &errore)) {
    case NucleiFamiliari::Esito::Aggiunto:
        break;
    case NucleiFamiliari::Esito::EGiaCapofamiglia:
        Messaggio(QStringLiteral(
                      "ATTENZIONE! Donatore già utilizzato come \nCapofamiglia!\nImpossibile proseguire."),
                  windowTitle(), Pulsanti::Ok, Icona::Errore);
        return;
    // Unlike the other refusals, this case and the next one read everything again. The answer to
    // the message is not used.
    case NucleiFamiliari::Esito::InAltroNucleo:
        Messaggio(
            QStringLiteral("ATTENZIONE! Donatore già utilizzato in \naltro nucleo Famigliare!\nImpossibile "
                           "proseguire."),
            windowTitle(), Pulsanti::OkCancel, Icona::Avviso);
        rileggi();
        return;
    case NucleiFamiliari::Esito::CapoInAltroNucleo:
        Messaggio(QStringLiteral("ATTENZIONE! Il Capo Famiglia fa già parte di \naltro nucleo "
                                 "Famigliare!\nImpossibile proseguire."),
                  windowTitle(), Pulsanti::Ok, Icona::Errore);
        rileggi();
        return;
    // NucleiFamiliari's error text is shown as it is, and nothing is read again.
    case NucleiFamiliari::Esito::Errore:
        Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
        return;
    }
    rileggi();
}

void TfrNucleiFamigl::rileggi() {
    // A new member is no longer a head, a removed one is again: the heads,
    // the members and the donors offered are read again together.
    tbSysForm->Aggiorna();
    aggiornaFamigliari();
    leggiCandidati();
}

void TfrNucleiFamigl::Rimuovi() {
    const QModelIndex selezione = grdFamigliari->currentIndex();
    // Nothing selected, nothing to remove.
    if (!selezione.isValid())
        return;
    QString errore;
    // The card is read from column 0 of the selected member's row, whichever cell is current.
    // Everything is read again even after a failure.
    if (!NucleiFamiliari::Rimuovi(db(), m_famigliari->index(selezione.row(), 0).data().toInt(), &errore))
        Messaggio(errore, windowTitle(), Pulsanti::Ok, Icona::Errore);
    rileggi();
}

bool TfrNucleiFamigl::vaiAlCapoDi(int tessera) {
    // The result of Locate is returned. The surname search box ignores it.
    return tbSysForm->Locate(QStringLiteral("ITESSERA"), NucleiFamiliari::CapoDi(db(), tessera));
}

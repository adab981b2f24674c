/*
 * Records donations in batches: one date and one type are chosen, and then donor after donor is
 * picked and inserted. Three editable drop-downs, by code, card and name, share one model of
 * donors, so a row index is the same donor in all three, and donatoreScelto keeps them on the same
 * row. aggiornaElenco lists the donations already stored for that date and type, and clears the
 * chosen donor; it runs on every date or type change and after every insert. Enter is taken by
 * eventFilter: the first press picks the donor from the typed text, the next one inserts.
 */
#include "TfrCaricaDonazioni.h"

#include "GiornaleEsportazioni.h"
#include "Messaggio.h"
#include "SalvataggioDonazione.h"
#include "TipiDonazione.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Columns of the donors' model: what each drop-down shows, the card number.
enum ColonnaDonatori { Codice, Tessera, Nominativo, NumeroTessera };

// Joins three consecutive columns from primo, skipping blank ones: "A", "", "C" gives "A C".
QString nominativo(const QSqlQuery& q, int primo) {
    QStringList parti;
    for (int i = primo; i < primo + 3; ++i) {
        const QString parte = q.value(i).toString().trimmed();
        if (!parte.isEmpty())
            parti << parte;
    }
    return parti.join(QLatin1Char(' '));
}

// NoInsert keeps typed text from ever adding a row to the shared model; the completer pops up the
// rows whose shown column starts with the text.
QComboBox* elencoDonatori(const QString& nome, QStandardItemModel* modello, int colonna) {
    auto* elenco = new QComboBox;
    elenco->setObjectName(nome);
    elenco->setEditable(true);
    elenco->setInsertPolicy(QComboBox::NoInsert);
    elenco->setModel(modello);
    elenco->setModelColumn(colonna);
    elenco->completer()->setCompletionMode(QCompleter::PopupCompletion);
    elenco->completer()->setFilterMode(Qt::MatchStartsWith);
    elenco->setMinimumWidth(colonna == Nominativo ? 260 : 120);
    return elenco;
}

} // namespace

TfrCaricaDonazioni::TfrCaricaDonazioni(QSqlDatabase db, QWidget* parent)
    : QWidget(parent), m_db(db), m_donatori(new QStandardItemModel(0, 4, this)) {
    setWindowTitle(QStringLiteral("Caricamento Donazioni"));
    auto* layout = new QVBoxLayout(this);

    auto* dati = new QGroupBox(QStringLiteral("Dati Donazione"));
    auto* d = new QHBoxLayout(dati);
    d->addWidget(new QLabel(QStringLiteral("Data:")));
    dtpDataDon = new QDateEdit(QDate::currentDate());
    dtpDataDon->setObjectName(QStringLiteral("dtpDataDon"));
    dtpDataDon->setCalendarPopup(true);
    dtpDataDon->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->addWidget(dtpDataDon);
    d->addSpacing(20);
    d->addWidget(new QLabel(QStringLiteral("Tipo Donazione:")));
    dblcTipoDonaz = new QComboBox;
    dblcTipoDonaz->setObjectName(QStringLiteral("dblcTipoDonaz"));
    for (const TipoDonazione& tipo : TipiDonazione::Elenco(m_db))
        dblcTipoDonaz->addItem(tipo.descrizione + QStringLiteral("  ") + tipo.codice, tipo.codice);
    // No type at the start, so aggiornaElenco finds the window not ready and the donor lists stay
    // off.
    dblcTipoDonaz->setCurrentIndex(-1);
    dblcTipoDonaz->setMinimumWidth(200);
    d->addWidget(dblcTipoDonaz);
    d->addStretch();
    layout->addWidget(dati);

    dbgrDonazioni = new QTableWidget(0, 2);
    dbgrDonazioni->setObjectName(QStringLiteral("dbgrDonazioni"));
    dbgrDonazioni->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Donatore")});
    dbgrDonazioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrDonazioni->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrDonazioni->verticalHeader()->setVisible(false);
    dbgrDonazioni->horizontalHeader()->setStretchLastSection(true);
    dbgrDonazioni->setColumnWidth(0, 110);
    layout->addWidget(dbgrDonazioni, 1);

    auto* donatore = new QGroupBox(QStringLiteral("Donatore"));
    auto* g = new QGridLayout(donatore);
    // The model is filled before the drop-downs are built on it.
    caricaDonatori();
    dblcCodice = elencoDonatori(QStringLiteral("dblcCodice"), m_donatori, Codice);
    dblcTessera = elencoDonatori(QStringLiteral("dblcTessera"), m_donatori, Tessera);
    dblcNominativo = elencoDonatori(QStringLiteral("dblcNominativo"), m_donatori, Nominativo);
    g->addWidget(new QLabel(QStringLiteral("Codice:")), 0, 0);
    g->addWidget(dblcCodice, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Tessera:")), 0, 2);
    g->addWidget(dblcTessera, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Nominativo :")), 1, 0);
    g->addWidget(dblcNominativo, 1, 1, 1, 3);
    btInserisci = new QPushButton(QStringLiteral("Inserisci"));
    btInserisci->setObjectName(QStringLiteral("btInserisci"));
    g->addWidget(btInserisci, 1, 4);
    g->setColumnStretch(5, 1);
    layout->addWidget(donatore);

    for (QComboBox* elenco : {dblcCodice, dblcTessera, dblcNominativo}) {
        connect(elenco, &QComboBox::activated, this, &TfrCaricaDonazioni::donatoreScelto);
        // The combo, its line edit and its completer popup are all filtered, since Enter can reach
        // any of the three.
        elenco->installEventFilter(this);
        elenco->lineEdit()->installEventFilter(this);
        elenco->completer()->popup()->installEventFilter(this);
        // Typing over the chosen donor unchooses him until Enter or a pick.
        connect(elenco->lineEdit(), &QLineEdit::textEdited, btInserisci,
                [this] { btInserisci->setEnabled(false); });
    }
    connect(btInserisci, &QPushButton::clicked, this, &TfrCaricaDonazioni::Inserisci);
    // A change of date or type reloads the list and drops the chosen donor.
    connect(dtpDataDon, &QDateEdit::dateChanged, this, &TfrCaricaDonazioni::aggiornaElenco);
    connect(dblcTipoDonaz, &QComboBox::currentIndexChanged, this, &TfrCaricaDonazioni::aggiornaElenco);
    aggiornaElenco();
    dtpDataDon->setFocus();
    resize(720, 520);
}

void TfrCaricaDonazioni::caricaDonatori() {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // Donors with IDSTATO 'P' are left out; a failed query leaves the model empty and the
    // drop-downs with nothing to choose.
    if (!q.exec(QStringLiteral("SELECT ICODICE, ITESSERA, SCOGNOME, SNOME, SIN FROM TB_DONATORI "
                               "WHERE IDSTATO <> 'P' ORDER BY ICODICE")))
        return;
    while (q.next()) {
        const QString codice = q.value(0).toString();
        const QString tessera = q.value(1).toString();
        const QString nome = nominativo(q, 2);
        // Order must follow ColonnaDonatori: the code, card and name views, then the bare card
        // number read by tesseraScelta and ScegliTessera.
        QList<QStandardItem*> riga{
            new QStandardItem(codice + QStringLiteral("  ") + nome),
            new QStandardItem(tessera + QStringLiteral("  ") + nome),
            new QStandardItem(nome + QStringLiteral("  (") + codice + QLatin1Char(')')),
            new QStandardItem(tessera)};
        m_donatori->appendRow(riga);
    }
}

int TfrCaricaDonazioni::tesseraScelta() const {
    const int riga = dblcCodice->currentIndex();
    // dblcCodice stands for all three, since donatoreScelto keeps them on the same row; no row
    // gives 0.
    return riga < 0 ? 0 : m_donatori->item(riga, NumeroTessera)->text().toInt();
}

// Without a date and a type nothing can be recorded: no list, no donor.
void TfrCaricaDonazioni::aggiornaElenco() {
    // Ready only with a valid date and a chosen type.
    const bool pronto = dtpDataDon->date().isValid() && dblcTipoDonaz->currentIndex() >= 0;
    dbgrDonazioni->setRowCount(0);
    if (pronto) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT Z.SDATA, D.SCOGNOME, D.SNOME, D.SIN FROM TB_DONAZIONI Z "
                                 "LEFT JOIN TB_DONATORI D ON D.ITESSERA = Z.ITESSERA "
                                 "WHERE Z.SDATA = ? AND Z.IDTIPO = ? ORDER BY Z.ITESSERA, Z.SDATA"));
        q.addBindValue(dtpDataDon->date());
        q.addBindValue(dblcTipoDonaz->currentData().toString());
        if (q.exec()) {
            while (q.next()) {
                const int riga = dbgrDonazioni->rowCount();
                dbgrDonazioni->insertRow(riga);
                dbgrDonazioni->setItem(
                    riga, 0,
                    new QTableWidgetItem(q.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
                dbgrDonazioni->setItem(riga, 1, new QTableWidgetItem(nominativo(q, 1)));
            }
        }
    }
    // Every refresh, an insert included, empties the three drop-downs, so the next donor must be
    // chosen anew.
    for (QComboBox* elenco : {dblcCodice, dblcTessera, dblcNominativo}) {
        elenco->setEnabled(pronto);
        elenco->setCurrentIndex(-1);
    }
    // Inserisci stays off until a donor is chosen again.
    btInserisci->setEnabled(false);
}

void TfrCaricaDonazioni::donatoreScelto(int riga) {
    // The guard holds while the three boxes are being set, so a call coming back in the meantime
    // does nothing.
    if (m_scegliendo)
        return;
    m_scegliendo = true;
    for (QComboBox* elenco : {dblcCodice, dblcTessera, dblcNominativo})
        elenco->setCurrentIndex(riga);
    m_scegliendo = false;
    // An index of -1 leaves Inserisci off.
    btInserisci->setEnabled(riga >= 0);
}

bool TfrCaricaDonazioni::ScegliTessera(int tessera) {
    const QList<QStandardItem*> trovate =
        m_donatori->findItems(QString::number(tessera), Qt::MatchExactly, NumeroTessera);
    // An unknown card, or lists disabled for want of a date or type, chooses nothing.
    if (trovate.isEmpty() || !dblcCodice->isEnabled())
        return false;
    donatoreScelto(trovate.first()->row());
    return true;
}

bool TfrCaricaDonazioni::Inserisci() {
    const int tessera = tesseraScelta();
    // The button's state is the gate: typing over a chosen donor disables it, so an insert needs a
    // fresh pick.
    if (!btInserisci->isEnabled() || tessera <= 0)
        return false;
    RichiestaDonazione richiesta;
    richiesta.tessera = tessera;
    richiesta.data = dtpDataDon->date();
    richiesta.tipo = dblcTipoDonaz->currentData().toString();
    const EsitoDonazione esito =
        SalvataggioDonazione(m_db, ContestoGiornale::dallaSessione(), ProfiloDonazione::Lotto)
            .Salva(richiesta);
    if (!esito.salvato) {
        Messaggio(esito.rifiuto->testo, esito.rifiuto->titolo, Pulsanti::Ok, esito.rifiuto->icona);
        return false;
    }
    // The reload shows the new donation and clears the donor; focus returns to the code for the
    // next one.
    aggiornaElenco();
    dblcCodice->setFocus();
    return true;
}

// Enter in a drop-down first takes the donor typed there, so that the
// operator sees whom he is about to record; with the donor shown, the next
// Enter acts as "Inserisci". The completer's list takes the Enter while it
// is open: there too it picks the donor and no more.
bool TfrCaricaDonazioni::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(oggetto, evento);
    // Only Return and Enter are handled; every other key passes on.
    const int tasto = static_cast<QKeyEvent*>(evento)->key();
    if (tasto != Qt::Key_Return && tasto != Qt::Key_Enter)
        return QWidget::eventFilter(oggetto, evento);
    for (QComboBox* elenco : {dblcCodice, dblcTessera, dblcNominativo}) {
        QAbstractItemView* lista = elenco->completer()->popup();
        if (oggetto == lista) {
            const QModelIndex scelta = lista->currentIndex();
            lista->hide();
            // The highlighted entry of the popup wins; with none highlighted, the typed text is
            // used.
            scegliDaTesto(elenco, scelta.isValid() ? scelta.data().toString() : elenco->currentText());
            return true;
        }
        if (oggetto != elenco && oggetto != elenco->lineEdit())
            continue;
        // The popup is closed so that it does not also take this Enter.
        if (lista->isVisible())
            lista->hide();
        // With a donor already shown, Enter inserts; otherwise it only picks one from the text.
        if (btInserisci->isEnabled())
            Inserisci();
        else
            scegliDaTesto(elenco, elenco->currentText());
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}

// The whole text, then a number typed alone, then a beginning.
void TfrCaricaDonazioni::scegliDaTesto(QComboBox* elenco, const QString& scritto) {
    const QString testo = scritto.trimmed();
    // First the exact shown text; then the text plus two spaces as a beginning, so "123" typed in
    // Codice finds "123  …" and not "1234  …"; then, for non-empty text, any entry starting with
    // it.
    int riga = elenco->findText(testo, Qt::MatchExactly);
    if (riga < 0)
        riga = elenco->findText(testo + QStringLiteral("  "), Qt::MatchStartsWith);
    if (riga < 0 && !testo.isEmpty())
        riga = elenco->findText(testo, Qt::MatchStartsWith);
    // Nothing found leaves the current choice as it is.
    if (riga >= 0)
        donatoreScelto(riga);
}

/*
 * Lists one donor's donations in a read-only grid and edits one row at a time through three
 * editors laid over that row's cells, driven by its own navigator. carica reloads the grid and the
 * next-donation text, and is called again after every save, cancel or delete. m_riga being
 * non-negative is the edit state: apriEditori sets it, chiudiEditori resets it to -1, and the
 * buttons, editor positions and key handling all read it. Salva and Elimina go through
 * SalvataggioDonazione, which applies the donation rules and reports a refusal to show; afterwards
 * the tab emits donatoreCambiato and, on a save, donazioneSalvata.
 */
#include "SchedaDonazioni.h"

#include "GiornaleEsportazioni.h"
#include "Messaggio.h"
#include "NavigatoreDB.h"
#include "ProssimaDonazione.h"
#include "RegoleDonazione.h"
#include "SalvataggioDonazione.h"
#include "TipiDonazione.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The same format writes dates into the grid and parses them back in Modifica, so both sides must
// keep using this one constant.
const QString kFormato = QStringLiteral("dd/MM/yyyy");

// A key or click that begins a date in the date editor: a digit, or the
// calendar opened by mouse or keyboard.
bool apreLaData(QEvent* evento) {
    // Any press of the mouse counts, on the text as well as on the arrow.
    if (evento->type() == QEvent::MouseButtonPress)
        return true;
    if (evento->type() != QEvent::KeyPress)
        return false;
    const auto* tasto = static_cast<QKeyEvent*>(evento);
    // A typed digit, F4, or Alt+Down, the keys that start a date or open the calendar.
    return (!tasto->text().isEmpty() && tasto->text().at(0).isDigit()) || tasto->key() == Qt::Key_F4 ||
           (tasto->key() == Qt::Key_Down && tasto->modifiers().testFlag(Qt::AltModifier));
}

// The emptied date: a date the engine takes, shown blank.
const QDate kSenzaData(1900, 1, 1);
// In column 0 this role holds INUMDONAZIONE, in column 1 the trimmed type code.
constexpr int kRuoloNumero = Qt::UserRole;

} // namespace

SchedaDonazioni::SchedaDonazioni(QSqlDatabase db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QStringLiteral("tsDonazioni"));
    auto* layout = new QVBoxLayout(this);

    // Three columns, in the same order as editori(), since posizionaEditori uses an editor's
    // position in that list as its column.
    grdDonazioni = new QTableWidget(0, 3, this);
    grdDonazioni->setObjectName(QStringLiteral("grdDonazioni"));
    grdDonazioni->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Note")});
    // The grid's own editing is off: changes go only through the overlaid editors.
    grdDonazioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDonazioni->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDonazioni->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDonazioni->verticalHeader()->setVisible(false);
    grdDonazioni->horizontalHeader()->setStretchLastSection(true);
    grdDonazioni->setColumnWidth(0, 110);
    grdDonazioni->setColumnWidth(1, 150);
    layout->addWidget(grdDonazioni, 1);
    connect(grdDonazioni, &QTableWidget::currentCellChanged, this, [this] { abilitaPulsanti(); });

    dbNavDettagli = new NavigatoreDB(this);
    dbNavDettagli->setObjectName(QStringLiteral("dbNavDettagli"));
    // Every button after Salva in the enum is hidden; navigation, Nuovo, Modifica, Cancella,
    // Annulla and Salva are those kept, as abilitaPulsanti expects.
    for (int p = NavigatoreDB::Salva + 1; p < NavigatoreDB::NumeroPulsanti; ++p)
        dbNavDettagli->mostra(static_cast<NavigatoreDB::Pulsante>(p), false);
    connect(dbNavDettagli, &NavigatoreDB::premuto, this, [this](NavigatoreDB::Pulsante p) { premuto(p); });
    layout->addWidget(dbNavDettagli);

    m_data = new QDateEdit;
    m_data->setCalendarPopup(true);
    m_data->setDisplayFormat(kFormato);
    // QDateEdit shows the special value text when the value equals the minimum, so kSenzaData is
    // displayed as a blank.
    m_data->setMinimumDate(kSenzaData);
    m_data->setSpecialValueText(QStringLiteral(" "));
    // Rows are as tall as the date editor, so the editors fit inside a row.
    grdDonazioni->verticalHeader()->setDefaultSectionSize(m_data->sizeHint().height() + 2);
    // Room for the latest donations, the one being entered among them.
    grdDonazioni->setMinimumHeight(grdDonazioni->horizontalHeader()->sizeHint().height() +
                                   2 * grdDonazioni->verticalHeader()->defaultSectionSize() + 4);
    m_tipo = new QComboBox;
    for (const TipoDonazione& tipo : TipiDonazione::Elenco(m_db))
        m_tipo->addItem(tipo.codice + QStringLiteral("  ") + tipo.descrizione, tipo.codice);
    connect(m_tipo, &QComboBox::activated, this, &SchedaDonazioni::tipoScelto);
    m_note = new QLineEdit;
    m_note->setMaxLength(100);
    // The editors are ours for the tab's whole life: laid over the row being
    // edited, never handed to the grid, which deletes the cell widgets it
    // lets go of.
    for (QWidget* editore : editori()) {
        editore->setParent(grdDonazioni->viewport());
        editore->hide();
    }
    // The date editor is filtered for the empty-date case handled in eventFilter.
    m_data->installEventFilter(this);
    setTabOrder(m_data, m_tipo);
    setTabOrder(m_tipo, m_note);
    // Tab moves between the editors, not between the grid's cells.
    grdDonazioni->setTabKeyNavigation(false);
    // The viewport is filtered for its Resize events, which move the editors along with the cells.
    grdDonazioni->viewport()->installEventFilter(this);
    connect(grdDonazioni->horizontalHeader(), &QHeaderView::sectionResized, this,
            &SchedaDonazioni::posizionaEditori);
    for (QScrollBar* barra : {grdDonazioni->horizontalScrollBar(), grdDonazioni->verticalScrollBar()})
        connect(barra, &QScrollBar::valueChanged, this, &SchedaDonazioni::posizionaEditori);
    // Starts with no donor loaded, so Nuovo, Modifica and Cancella are off.
    abilitaPulsanti();
}

void SchedaDonazioni::carica(int tessera) {
    // Editing ends before the rows are replaced, or the editors would stay over a row that no
    // longer exists.
    chiudiEditori();
    m_tessera = tessera;
    // Read before the grid is cleared, so the same donation stays selected: with donation 57
    // current, the reloaded row numbered 57 is selected again; if 57 is gone, the last row is.
    const int numero = numeroCorrente();
    grdDonazioni->setRowCount(0);
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT Z.INUMDONAZIONE, Z.SDATA, Z.IDTIPO, T.SDESCRIZIONE, Z.SNOTE "
                             "FROM TB_DONAZIONI Z LEFT JOIN TB_TIPODONAZIONI T ON T.IDTIPODONAZ = Z.IDTIPO "
                             "WHERE Z.ITESSERA = ? ORDER BY Z.ITESSERA, Z.SDATA, Z.INUMDONAZIONE"));
    q.addBindValue(tessera);
    int corrente = -1;
    // A card of 0 or less runs no query and leaves the grid empty.
    if (tessera > 0 && q.exec()) {
        while (q.next()) {
            const int riga = grdDonazioni->rowCount();
            grdDonazioni->insertRow(riga);
            auto* data = new QTableWidgetItem(q.value(1).toDate().toString(kFormato));
            data->setData(kRuoloNumero, q.value(0).toInt());
            grdDonazioni->setItem(riga, 0, data);
            auto* tipo = new QTableWidgetItem(q.value(2).toString().trimmed() + QStringLiteral("  ") +
                                              q.value(3).toString().trimmed());
            tipo->setData(kRuoloNumero, q.value(2).toString().trimmed());
            grdDonazioni->setItem(riga, 1, tipo);
            grdDonazioni->setItem(riga, 2, new QTableWidgetItem(q.value(4).toString()));
            if (q.value(0).toInt() == numero)
                corrente = riga;
        }
    }
    // The latest donation is the one the operator looks for.
    if (grdDonazioni->rowCount() > 0)
        grdDonazioni->selectRow(corrente >= 0 ? corrente : grdDonazioni->rowCount() - 1);
    // Refreshed on every reload, so the next dates follow each save and delete.
    mostraProssime();
    abilitaPulsanti();
}

void SchedaDonazioni::impostaDonatore(const DonatoreDonazioni& donatore, bool donatoreInModifica) {
    m_donatore = donatore;
    m_bloccata = donatoreInModifica;
    abilitaPulsanti();
}

int SchedaDonazioni::numeroCorrente() const {
    // currentRow -1 yields no item and so 0; a row added by Nuova has items without this role,
    // which also gives 0.
    const QTableWidgetItem* data = grdDonazioni->item(grdDonazioni->currentRow(), 0);
    return data ? data->data(kRuoloNumero).toInt() : 0;
}

void SchedaDonazioni::mostraProssime() {
    // No donor sends an empty text, clearing what a previous donor showed.
    if (m_tessera <= 0) {
        emit prossimeLette(QString());
        return;
    }
    const ProssimeDonazioni prossime = ProssimaDonazione(m_db).Leggi(m_tessera, QDate::currentDate());
    if (!prossime.letto) {
        emit prossimeLette(QStringLiteral("Prossima donazione non calcolabile: ") + prossime.errore);
        return;
    }
    QStringList righe;
    for (const DataPossibile& tipo : prossime.tipi)
        righe << QStringLiteral("%1 %2").arg(tipo.descrizione, ProssimaDonazione::Testo(tipo));
    // Each counting type adds "description date-text", joined with "; ", then the year's count out
    // of those allowed, e.g. "Donazioni nell'anno: 2 di 4."
    emit prossimeLette(QStringLiteral("Prossima donazione: %1.\nDonazioni nell'anno: %2 di %3.")
                           .arg(righe.join(QStringLiteral("; ")))
                           .arg(prossime.nellAnno)
                           .arg(prossime.consentite));
}

void SchedaDonazioni::abilitaPulsanti() {
    const bool modifica = inModifica();
    const int riga = grdDonazioni->currentRow();
    const int righe = grdDonazioni->rowCount();
    // Adding, changing and deleting need a loaded donor, no donation in edit and the donor himself
    // not in edit.
    const bool consultazione = !modifica && !m_bloccata && m_tessera > 0;
    const auto abilita = [this](NavigatoreDB::Pulsante p, bool si) {
        dbNavDettagli->pulsante(p)->setEnabled(si);
    };
    for (auto p : {NavigatoreDB::Primo, NavigatoreDB::Precedente, NavigatoreDB::Indietro10})
        abilita(p, !modifica && riga > 0);
    for (auto p : {NavigatoreDB::Successivo, NavigatoreDB::Ultimo, NavigatoreDB::Avanti10})
        abilita(p, !modifica && riga < righe - 1);
    const auto consentita = [this](AzioneDonazione azione) {
        return !RegoleDonazione::Consentita(m_donatore, azione, ProfiloDonazione::Scheda);
    };
    abilita(NavigatoreDB::Nuovo, consultazione && consentita(AzioneDonazione::Aggiungi));
    // Modifica needs some row, Cancella a current one.
    abilita(NavigatoreDB::Modifica, consultazione && righe > 0 && consentita(AzioneDonazione::Modifica));
    abilita(NavigatoreDB::Cancella, consultazione && riga >= 0 && consentita(AzioneDonazione::Elimina));
    // Salva and Annulla exist only while a row is in edit.
    abilita(NavigatoreDB::Salva, modifica);
    abilita(NavigatoreDB::Annulla, modifica);
}

void SchedaDonazioni::premuto(int pulsante) {
    const int riga = grdDonazioni->currentRow();
    const int ultima = grdDonazioni->rowCount() - 1;
    // vai clamps the target: on row 3 of 8, Avanti10 asks for 13 and lands on 7; on an empty grid
    // nothing is selected and only the buttons refresh.
    const auto vai = [this, ultima](int r) {
        if (ultima >= 0)
            grdDonazioni->selectRow(qBound(0, r, ultima));
        abilitaPulsanti();
    };
    switch (pulsante) {
    case NavigatoreDB::Primo:
        vai(0);
        break;
    case NavigatoreDB::Precedente:
        vai(riga - 1);
        break;
    case NavigatoreDB::Indietro10:
        vai(riga - 10);
        break;
    case NavigatoreDB::Avanti10:
        vai(riga + 10);
        break;
    case NavigatoreDB::Successivo:
        vai(riga + 1);
        break;
    case NavigatoreDB::Ultimo:
        vai(ultima);
        break;
    case NavigatoreDB::Nuovo:
        Nuova();
        break;
    case NavigatoreDB::Modifica:
        Modifica();
        break;
    case NavigatoreDB::Annulla:
        Annulla();
        break;
    case NavigatoreDB::Salva:
        Salva();
        break;
    case NavigatoreDB::Cancella:
        // Only a deletion asks first; Elimina itself does not ask.
        if (Messaggio(QStringLiteral("Cancellazione record selezionato?"), QStringLiteral("Donazioni"),
                      Pulsanti::YesNo, Icona::Domanda) == Risposta::Yes)
            Elimina();
        break;
    default:
        break;
    }
}

QList<QWidget*> SchedaDonazioni::editori() const {
    // The order is the grid's column order, which posizionaEditori relies on.
    return {m_data, m_tipo, m_note};
}

void SchedaDonazioni::posizionaEditori() {
    // Each editor takes the rectangle of its cell in m_riga; it is called on scrolling, section
    // resizing and viewport resizing, since the editors are plain children of the viewport and do
    // not move by themselves.
    if (!inModifica())
        return;
    const QList<QWidget*> lista = editori();
    for (int colonna = 0; colonna < lista.size(); ++colonna)
        lista.at(colonna)->setGeometry(
            grdDonazioni->visualRect(grdDonazioni->model()->index(m_riga, colonna)));
}

bool SchedaDonazioni::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == grdDonazioni->viewport() && evento->type() == QEvent::Resize)
        posizionaEditori();
    // Only the blank sentinel date reacts; a real date is typed over as usual.
    if (oggetto == m_data && m_data->date() == kSenzaData && apreLaData(evento)) {
        // The emptied date shows nothing the operator could type over: a
        // typed digit or the calendar starts from today instead.
        m_data->setDate(QDate::currentDate());
        m_data->setSelectedSection(QDateTimeEdit::DaySection);
    }
    // The event still reaches the editor, so the digit is typed or the calendar opens on today's
    // date.
    return QWidget::eventFilter(oggetto, evento);
}

void SchedaDonazioni::apriEditori(int riga, const QDate& data, const QString& tipo, const QString& note) {
    m_riga = riga;
    // An invalid or missing date is shown as the blank sentinel.
    m_data->setDate(data.isValid() ? data : kSenzaData);
    // A type not among the codes gives index -1, leaving no type chosen.
    m_tipo->setCurrentIndex(m_tipo->findData(tipo));
    m_note->setText(note);
    // The row is selected and scrolled into view before the editors are placed, so visualRect
    // gives the cell where it is now shown.
    grdDonazioni->selectRow(riga);
    grdDonazioni->scrollToItem(grdDonazioni->item(riga, 0));
    posizionaEditori();
    for (QWidget* editore : editori())
        editore->show();
    m_data->setFocus();
    // m_riga is already set, so inModifica is true and only Salva and Annulla stay on.
    abilitaPulsanti();
}

void SchedaDonazioni::chiudiEditori() {
    for (QWidget* editore : editori())
        editore->hide();
    m_riga = -1;
    // m_numero goes back to 0 as well, so nothing of the closed edit carries over to the next one.
    m_numero = 0;
}

void SchedaDonazioni::Nuova() {
    if (inModifica() || m_tessera <= 0)
        return;
    // The new row gets empty items, so item() lookups on it find cells and numeroCorrente reads 0.
    const int riga = grdDonazioni->rowCount();
    grdDonazioni->insertRow(riga);
    for (int colonna = 0; colonna < 3; ++colonna)
        grdDonazioni->setItem(riga, colonna, new QTableWidgetItem);
    m_numero = 0;
    // m_numero 0 marks the row as a new donation for Salva and Annulla.
    apriEditori(riga, QDate::currentDate(), QString(), QString());
}

void SchedaDonazioni::Modifica() {
    const int riga = grdDonazioni->currentRow();
    if (inModifica() || riga < 0)
        return;
    const int numero = numeroCorrente();
    // The date is parsed back from the grid text with kFormato; the type comes from the code kept
    // in column 1, not the shown text.
    apriEditori(riga, QDate::fromString(grdDonazioni->item(riga, 0)->text(), kFormato),
                grdDonazioni->item(riga, 1)->data(kRuoloNumero).toString(),
                grdDonazioni->item(riga, 2)->text());
    // Set after apriEditori, which leaves m_numero as it is, so the edit targets this donation.
    m_numero = numero;
}

void SchedaDonazioni::tipoScelto() {
    if (!inModifica())
        return;
    // Only a warning about the year's donations of this type; the choice stays as made.
    const auto avviso = ControlliDonazione(m_db, ProfiloDonazione::Scheda)
                            .AvvisoAnnuale(m_tessera, m_tipo->currentData().toString(), QDate::currentDate());
    if (avviso)
        Messaggio(avviso->testo, avviso->titolo, Pulsanti::Ok, avviso->icona);
}

bool SchedaDonazioni::Salva() {
    if (!inModifica())
        return false;
    RichiestaDonazione richiesta;
    richiesta.tessera = m_tessera;
    richiesta.numero = m_numero;
    // The blank sentinel is sent as a null date, so the save rules see no date at all.
    richiesta.data = m_data->date() == kSenzaData ? QDate() : m_data->date();
    richiesta.tipo = m_tipo->currentData().toString();
    richiesta.note = m_note->text();
    SalvataggioDonazione salvataggio(m_db, ContestoGiornale::dallaSessione(), ProfiloDonazione::Scheda);
    EsitoDonazione esito = salvataggio.Salva(richiesta);
    // A refusal that asks a question is asked; on Yes the same request is retried with
    // margineConfermato, and a second refusal falls through to the message below.
    if (!esito.salvato && esito.rifiuto->domanda) {
        if (Messaggio(esito.rifiuto->testo, esito.rifiuto->titolo, Pulsanti::YesNo, Icona::Domanda) !=
            Risposta::Yes)
            return false;
        richiesta.margineConfermato = true;
        esito = salvataggio.Salva(richiesta);
    }
    if (!esito.salvato) {
        Messaggio(esito.rifiuto->testo, esito.rifiuto->titolo, Pulsanti::Ok, esito.rifiuto->icona);
        // The refusal may ask for the date to be emptied, shown as a blank.
        if (esito.rifiuto->svuotaData)
            m_data->setDate(kSenzaData);
        m_data->setFocus();
        // Editors stay open with the operator's values, ready for a correction or Annulla.
        return false;
    }
    chiudiEditori();
    // After a save of a new row, carica finds number 0 and selects the last row, so the loop below
    // then selects the saved donation by its number.
    carica(m_tessera);
    for (int riga = 0; riga < grdDonazioni->rowCount(); ++riga) {
        if (grdDonazioni->item(riga, 0)->data(kRuoloNumero).toInt() == esito.numero)
            grdDonazioni->selectRow(riga);
    }
    abilitaPulsanti();
    emit donatoreCambiato();
    // richiesta.data is null when no date was given.
    emit donazioneSalvata(esito.numero, richiesta.data, richiesta.tipo);
    return true;
}

void SchedaDonazioni::Annulla() {
    if (!inModifica())
        return;
    // Taken before chiudiEditori, which resets both m_numero and m_riga.
    const bool nuova = m_numero == 0;
    const int riga = m_riga;
    chiudiEditori();
    // The placeholder row of a new donation goes before the reload, so carica's reselection reads
    // an existing donation's number rather than 0.
    if (nuova)
        grdDonazioni->removeRow(riga);
    carica(m_tessera);
}

bool SchedaDonazioni::Elimina() {
    const int numero = numeroCorrente();
    // A new or missing row gives 0, and nothing is deleted while a row is in edit.
    if (inModifica() || numero <= 0)
        return false;
    const EsitoDonazione esito =
        SalvataggioDonazione(m_db, ContestoGiornale::dallaSessione(), ProfiloDonazione::Scheda)
            .Elimina(numero);
    if (!esito.salvato) {
        Messaggio(esito.rifiuto->testo, esito.rifiuto->titolo, Pulsanti::Ok, esito.rifiuto->icona);
        return false;
    }
    // The deleted number is gone, so carica selects the last row.
    carica(m_tessera);
    emit donatoreCambiato();
    return true;
}

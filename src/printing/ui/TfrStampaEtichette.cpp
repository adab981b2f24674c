/*
 * Prints the tube labels of one donation. The constructor builds the grid and the sheet-position
 * fields, then loads the kProvetta sheet settings through carica. stampa copies the fields into
 * m_impostazioni and has EtichetteDonazione::Riempi fill the labels, then shows them in the table.
 * It then either prints a single-label report straight away or, for a sheet, asks for the form and
 * opens a preview parented to the screen below. done saves the current position on every close.
 * The sheet's advance is saved separately, when the preview signals uscito, so it lands after that
 * close-time save.
 */
#include "TfrStampaEtichette.h"

#include "EseguiDialogo.h"
#include "EseguiReport.h"
#include "EtichetteDonazione.h"
#include "FoglioEtichette.h"
#include "Messaggio.h"
#include "Report.h"
#include "TfrAnteprima.h"
#include "TfrFoglioEtichette.h"
#include "TfrInserireModulo.h"
#include "ValoriPostazione.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both as the window title and as the caption of every error message here.
const QString kTitolo = QStringLiteral("Stampa Etichette");

// The 0–999 range; limitaPosizione later narrows the maximum of the two position fields to the
// sheet's size.
QSpinBox* contatore() {
    auto* campo = new QSpinBox;
    campo->setRange(0, 999);
    return campo;
}

} // namespace

TfrStampaEtichette::TfrStampaEtichette(QSqlDatabase db, int numeroDonazione, bool singola,
                                       const QString& stampante, QWidget* parent)
    : QDialog(parent), grdEtichette(new QTableWidget(0, 4)), edColonneVuote(contatore()),
      edEtichetteVuote(contatore()), edEtichette(contatore()),
      btnStampa(new QPushButton(QStringLiteral("Stampa"))), btnFoglio(new QToolButton), m_db(std::move(db)),
      m_numero(numeroDonazione), m_singola(singola), m_stampante(stampante) {
    setObjectName(QStringLiteral("frStampaEtichette"));
    setWindowTitle(kTitolo);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);
    grdEtichette->setHorizontalHeaderLabels({QStringLiteral("Codice"), QStringLiteral("Data"),
                                             QStringLiteral("Donatore"), QStringLiteral("Gruppo")});
    grdEtichette->horizontalHeader()->setStretchLastSection(true);
    grdEtichette->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEtichette->setColumnWidth(2, 260);

    btnFoglio->setText(QStringLiteral("Imposta Foglio..."));
    btnFoglio->setToolTip(QStringLiteral("Imposta Foglio Etichette"));
    connect(btnFoglio, &QToolButton::clicked, this, &TfrStampaEtichette::impostaFoglio);
    connect(btnStampa, &QPushButton::clicked, this, &TfrStampaEtichette::stampa);

    auto* pagina = new QWidget;
    auto* campi = new QFormLayout(pagina);
    campi->addRow(QStringLiteral("Colonne Vuote :"), edColonneVuote);
    campi->addRow(QStringLiteral("+ Etichette Vuote :"), edEtichetteVuote);
    campi->addRow(QStringLiteral("n° Etichette :"), edEtichette);
    campi->addRow(btnFoglio, btnStampa);
    auto* schede = new QTabWidget;
    schede->addTab(pagina, QStringLiteral("Stampa Etichette Donazioni"));
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(grdEtichette, 1);
    colonna->addWidget(schede);

    // In single-label mode the sheet position fields, their labels and the sheet button are
    // hidden, leaving only the label count. labelForField can return null, hence the check.
    for (QWidget* w : {static_cast<QWidget*>(edColonneVuote), static_cast<QWidget*>(edEtichetteVuote),
                       static_cast<QWidget*>(btnFoglio), campi->labelForField(edColonneVuote),
                       campi->labelForField(edEtichetteVuote)})
        if (w)
            w->setVisible(!m_singola);
    // The grid shows this donation's labels once they are filled; what the
    // table holds now is the previous print's.
    carica();
    setMinimumSize(560, 420);
}

void TfrStampaEtichette::carica() {
    QString errore;
    auto letta = ImpostazioniEtichette::leggi(m_db, ImpostazioniEtichette::kProvetta, &errore);
    // No settings and no error means the kind has no sheet yet. The sheet dialog opens once, and
    // on OK the settings are read again.
    if (!letta && errore.isEmpty() &&
        TfrFoglioEtichette::Imposta(m_db, ImpostazioniEtichette::kProvetta, this))
        letta = ImpostazioniEtichette::leggi(m_db, ImpostazioniEtichette::kProvetta, &errore);
    if (!errore.isEmpty())
        Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
    // If there are still no settings, the new-row values of the kind are used and nothing is
    // written until the screen closes.
    m_impostazioni = letta ? *letta : ImpostazioniEtichette::nuove(ImpostazioniEtichette::kProvetta);
    // Limits are set before the values, so a stored position beyond the sheet is clamped by the
    // spin boxes; with 3 effective columns, a stored 5 shows as 2.
    limitaPosizione();
    edColonneVuote->setValue(m_impostazioni.colonneVuote);
    edEtichetteVuote->setValue(m_impostazioni.righeVuote);
    edEtichette->setValue(m_impostazioni.etichette);
}

void TfrStampaEtichette::limitaPosizione() {
    // A position is on the sheet: fewer used columns and labels than it has.
    const ImpostazioniEtichette e = m_impostazioni.effettive();
    // With 4 effective columns, at most 3 can be skipped, so the first label always lands on the
    // sheet.
    edColonneVuote->setMaximum(e.colonne - 1);
    edEtichetteVuote->setMaximum(e.righe - 1);
}

void TfrStampaEtichette::prendiCampi() {
    // Called before every use of m_impostazioni, so what the operator typed is never lost to stale
    // values.
    m_impostazioni.colonneVuote = edColonneVuote->value();
    m_impostazioni.righeVuote = edEtichetteVuote->value();
    m_impostazioni.etichette = edEtichette->value();
}

void TfrStampaEtichette::mostraTabella() {
    QSqlQuery q(m_db);
    // The grid is emptied first, so a failing query leaves it empty rather than showing old rows.
    grdEtichette->setRowCount(0);
    if (!q.exec(QStringLiteral("SELECT ICODICE, SDATA, SDONATORE, SGRUPPO FROM TB_ETICHETTE "
                               "ORDER BY IORDINE, SDATA, ICODICE")))
        return;
    while (q.next()) {
        const int riga = grdEtichette->rowCount();
        grdEtichette->insertRow(riga);
        grdEtichette->setItem(riga, 0, new QTableWidgetItem(q.value(0).toString()));
        grdEtichette->setItem(
            riga, 1, new QTableWidgetItem(q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
        grdEtichette->setItem(riga, 2, new QTableWidgetItem(q.value(2).toString()));
        grdEtichette->setItem(riga, 3, new QTableWidgetItem(q.value(3).toString()));
    }
}

void TfrStampaEtichette::impostaFoglio() {
    // The typed position is captured before the dialog so it survives the reload; on Cancel
    // nothing changes.
    prendiCampi();
    ImpostazioniEtichette posizione = m_impostazioni;
    if (!TfrFoglioEtichette::Imposta(m_db, ImpostazioniEtichette::kProvetta, this))
        return;
    // The geometry comes from the dialog; the position typed here stays.
    QString errore;
    if (const auto letta = ImpostazioniEtichette::leggi(m_db, ImpostazioniEtichette::kProvetta, &errore)) {
        m_impostazioni = *letta;
        m_impostazioni.colonneVuote = posizione.colonneVuote;
        m_impostazioni.righeVuote = posizione.righeVuote;
        m_impostazioni.etichette = posizione.etichette;
        // Clamping to the new geometry may lower the fields, and prendiCampi copies the clamped
        // values back. Going from 4 to 3 columns turns 3 empty columns into 2.
        limitaPosizione();
        prendiCampi();
    }
}

void TfrStampaEtichette::stampa() {
    prendiCampi();
    EtichetteDonazione::Esito esito;
    QString errore;
    // On failure the error is shown and the screen stays open for another try.
    if (!EtichetteDonazione::Riempi(m_db, m_numero, m_impostazioni, m_singola, &esito, &errore)) {
        Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
        return;
    }
    mostraTabella();
    // With no label rows nothing is printed, but the screen still closes below.
    if (esito.righe > 0) {
        const FoglioEtichette foglio(m_impostazioni);
        RigheDati righe;
        // Single-label mode reads the rows without a sheet layout.
        if (!EtichetteDonazione::Leggi(m_db, esito.tessera, m_singola ? nullptr : &foglio, &righe, &errore)) {
            Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
            return;
        }
        Report report;
        if (m_singola) {
            EtichetteDonazione::PreparaSingola(report, righe, esito.ultimoDonatore);
            StampaSenzaDialogo(report, m_stampante);
        } else {
            const QString nome = m_stampante.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_stampante;
            TfrInserireModulo modulo(QStringLiteral("Foglio Etichette"), nome, false, this);
            // Cancel on the form prompt returns with the screen still open and the position
            // unchanged.
            if (!modulo.esegui())
                return;
            EtichetteDonazione::PreparaFoglio(report, foglio, righe, esito.ultimoDonatore);
            // This screen closes now: the preview belongs to the screen below it.
            TfrAnteprima* anteprima = MostraAnteprima(report, parentWidget());
            // Without a preview nothing is printed and the sheet does not advance.
            if (!anteprima)
                return;
            avanzaDopoLaStampa(anteprima);
        }
    }
    // accept runs done, which saves the position as it was before this print's advance.
    accept();
}

// Works on a copy moved past the effective number of labels, captured by value so it outlives this
// screen. The mutable fatto flag means later exits of the same preview write nothing. Because the
// preview is the connection's context, the handler goes away with it.
void TfrStampaEtichette::avanzaDopoLaStampa(TfrAnteprima* anteprima) const {
    // The sheet moves on only once these labels are on paper (or in a PDF),
    // and only once however often the preview prints them.
    ImpostazioniEtichette dopo = m_impostazioni;
    FoglioEtichette::avanza(dopo, dopo.effettive().etichette);
    connect(anteprima, &TfrAnteprima::uscito, anteprima, [db = m_db, dopo, fatto = false]() mutable {
        if (fatto)
            return;
        fatto = true;
        QString errore;
        if (!dopo.salva(db, &errore))
            Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
    });
}

void TfrStampaEtichette::done(int risultato) {
    // Every way of closing (OK, Cancel, Escape, accept after printing) saves the position shown in
    // the fields.
    prendiCampi();
    QString errore;
    if (!m_impostazioni.salva(m_db, &errore))
        Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
    QDialog::done(risultato);
}

bool OffriEtichetteDonazione(QSqlDatabase db, int numeroDonazione, QWidget* parent) {
    QString errore;
    // False with an empty error only means there is nothing to offer, so no message is shown.
    if (!EtichetteDonazione::DaOffrire(db, numeroDonazione, QDate::currentDate(), &errore)) {
        if (!errore.isEmpty())
            Messaggio(errore, kTitolo, Pulsanti::Ok, Icona::Errore);
        return false;
    }
    if (Messaggio(QStringLiteral("Vuoi stampare le etichette?"),
                  QStringLiteral("STAMPA ETICHETTE DONAZIONI!!"), Pulsanti::YesNo,
                  Icona::Domanda) != Risposta::Yes)
        return false;
    const ValoriPostazione valori = ValoriPostazione::leggi();
    // stampantePerEtichette selects single-label mode. A printer marked as the default is passed
    // as an empty name, which resolves to the system default.
    TfrStampaEtichette schermata(
        std::move(db), numeroDonazione, valori.stampantePerEtichette,
        valori.stampanteEtichette.predefinita ? QString() : valori.stampanteEtichette.nome, parent);
    // Returns true however the screen ends, since it did open.
    EseguiDialogo(schermata);
    return true;
}

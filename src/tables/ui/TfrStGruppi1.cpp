/*
 * Edits the sub-groups of TB_SOTTOGRUPPI1, one grid for each code position from 1 to kPosizioni.
 * Each grid shows a read-only list of that position's descriptions, except the active grid, which
 * shows the shared tbSysForm filtered to its position. Moving focus into a grid runs
 * AttivaGriglia, which first settles any pending edit, puts the previous grid back to a refreshed
 * list and links the new grid to the table. Rows added are stamped with the active position.
 */
#include "TfrStGruppi1.h"

#include "DatiSql.h"
#include "EseguiReport.h"
#include "Messaggio.h"
#include "Report.h"
#include "VariabiliSessione.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kLunghezzaCodice = 16;

// The last position is 8 characters wide and every other position is 2.
int larghezza(int posizione) {
    return posizione == TfrStGruppi1::kPosizioni ? 8 : 2;
}

} // namespace

// Marks the position's characters in a 16-character dash string, starting at (posizione - 1) * 2;
// position 1 gives "XX" and then 14 dashes, and position 3 gives "----XX" and then 10 dashes.
QString TfrStGruppi1::titoloPosizione(int posizione) {
    QString titolo(kLunghezzaCodice, QLatin1Char('-'));
    titolo.replace((posizione - 1) * 2, larghezza(posizione),
                   QString(larghezza(posizione), QLatin1Char('X')));
    return titolo;
}

TfrStGruppi1::TfrStGruppi1(QWidget* parent, QSqlDatabase db)
    : TfrSysDBForm(QStringLiteral("frStGruppi1"), parent, db) {
    setWindowTitle(QStringLiteral("Tabella SottoGruppi Tipo 1"));
    pnSysDbForm->setText(QStringLiteral("SOTTOGRUPPI TIPO 1"));
    rgOrdina->hide();
    tbSysForm->setTable(QStringLiteral("TB_SOTTOGRUPPI1"));
    tbSysForm->impostaCollegamentoGeneratore(QStringLiteral("ISOTTOGRUPPO1=GEN_TB_SOTTOGRUPPI1_ID"));
    impostaOrdini({{QStringLiteral("Valore"), QStringLiteral("SDESCRIZIONE")}});
    impostaCampi({{QStringLiteral("SDESCRIZIONE"), QStringLiteral("Valore")}});
    // The grids' titles are the code's layout, not a name for the field.
    tbSysForm->impostaEtichetta(QStringLiteral("SDESCRIZIONE"), QStringLiteral("Valore"));

    auto* griglie = new QHBoxLayout;
    for (int i = 0; i < kPosizioni; ++i) {
        auto* griglia = new QTableView;
        griglia->setObjectName(QStringLiteral("Griglia1_%1").arg(i + 1));
        griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
        griglia->setSelectionMode(QAbstractItemView::SingleSelection);
        griglia->verticalHeader()->hide();
        griglia->horizontalHeader()->setStretchLastSection(true);
        griglia->installEventFilter(this);
        m_elenchi[i] = new QSqlQueryModel(this);
        Griglie[i] = griglia;
        // The wider grid gets twice the stretch of a 2-character grid.
        griglie->addWidget(griglia, larghezza(i + 1) == 2 ? 1 : 2);
        mostraElenco(i + 1);
    }
    layoutCorpo()->addLayout(griglie);
    resize(760, 420);
}

void TfrStGruppi1::FormShow() {
    TfrSysDBForm::FormShow();
    AttivaGriglia(1);
}

QWidget* TfrStGruppi1::primoCampo() const {
    // With no grid active yet, the base class's first field is used.
    return m_attiva > 0 ? Griglie[m_attiva - 1] : TfrSysDBForm::primoCampo();
}

// Reloads the position's list from the database, so rows saved while the grid was active appear
// once it becomes a list again.
void TfrStGruppi1::mostraElenco(int posizione) {
    QSqlQueryModel* elenco = m_elenchi[posizione - 1];
    QSqlQuery q(db());
    q.prepare(QStringLiteral(
        "SELECT SDESCRIZIONE FROM TB_SOTTOGRUPPI1 WHERE IPOSIZIONE = ? ORDER BY SDESCRIZIONE"));
    q.addBindValue(posizione);
    q.exec();
    elenco->setQuery(std::move(q));
    elenco->setHeaderData(0, Qt::Horizontal, titoloPosizione(posizione));
    QTableView* griglia = Griglie[posizione - 1];
    griglia->setModel(elenco);
    // The columns hidden while the grid showed the table do not apply to the list.
    for (int i = 0; i < elenco->columnCount(); ++i)
        griglia->setColumnHidden(i, false);
}

// Answers false only when the operator chose to save and Post failed; then the caller stays where
// it is.
bool TfrStGruppi1::SalvaGriglia() {
    registraCampi();
    if (!tbSysForm->inModifica())
        return true;
    // Nothing typed, nothing to ask about.
    if (!tbSysForm->toccata()) {
        tbSysForm->Cancel();
        return true;
    }
    if (Messaggio(QStringLiteral("Salvare i dati Inseriti?"), QStringLiteral("ATTENZIONE!!"), Pulsanti::YesNo,
                  Icona::Domanda) == Risposta::Yes)
        return tbSysForm->Post();
    tbSysForm->Cancel();
    return true;
}

// Asking for the grid already active does nothing and counts as success.
bool TfrStGruppi1::AttivaGriglia(int posizione) {
    if (posizione == m_attiva)
        return true;
    // A failed save keeps the current grid active and the table linked to it.
    if (!SalvaGriglia())
        return false;
    // The row-following links of the previous grid are dropped, so only the active grid moves the
    // table's current row.
    for (const QMetaObject::Connection& collegamento : std::as_const(m_collegamenti))
        disconnect(collegamento);
    m_collegamenti.clear();
    // The previous grid is put back to its list before the table's filter changes.
    const int precedente = std::exchange(m_attiva, posizione);
    if (precedente > 0)
        mostraElenco(precedente);

    // Only our own number goes into the condition.
    tbSysForm->impostaFiltro(QStringLiteral("IPOSIZIONE = %1").arg(posizione));
    QTableView* griglia = Griglie[posizione - 1];
    griglia->setModel(tbSysForm);
    tbSysForm->setHeaderData(tbSysForm->fieldIndex(QStringLiteral("SDESCRIZIONE")), Qt::Horizontal,
                             titoloPosizione(posizione));
    // Only SDESCRIZIONE is shown, the same single column the lists show.
    for (int i = 0; i < tbSysForm->columnCount(); ++i)
        griglia->setColumnHidden(i, i != tbSysForm->fieldIndex(QStringLiteral("SDESCRIZIONE")));
    m_collegamenti = seguiRiga(griglia);
    coloraTitoli();
    return true;
}

void TfrStGruppi1::coloraTitoli() {
    for (int i = 0; i < kPosizioni; ++i) {
        // Only the active grid's header is red and bold; the others go back to the default style.
        const bool attiva = i + 1 == m_attiva;
        Griglie[i]->horizontalHeader()->setStyleSheet(
            attiva ? QStringLiteral(
                         "QHeaderView::section { color: white; background: #c00000; font-weight: bold; }")
                   : QString());
    }
}

void TfrStGruppi1::tbSysFormNewRecord() {
    TfrSysDBForm::tbSysFormNewRecord();
    // A new row takes the active grid's position, so it appears in that grid's filter and list.
    tbSysForm->impostaValore(QStringLiteral("IPOSIZIONE"), m_attiva);
}

bool TfrStGruppi1::eventFilter(QObject* oggetto, QEvent* evento) {
    // Focus entering a grid activates it; if saving fails, the result is ignored and the old grid
    // stays active.
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 0; i < kPosizioni; ++i) {
            if (oggetto == Griglie[i])
                AttivaGriglia(i + 1);
        }
    }
    return TfrSysDBForm::eventFilter(oggetto, evento);
}

void TfrStGruppi1::Stampa(ModoStampa modo) {
    if (!SalvaGriglia())
        return;
    Report report;
    report.carica(QStringLiteral("SottoGruppo_1"));
    report.impostaTesto(QStringLiteral("Dati"), VariabiliSessione::intestazione());
    // The report covers all positions ordered by position and description, whatever grid is
    // active.
    report.registraDati(QStringLiteral("frStGruppi1.tbSysForm"),
                        std::make_shared<DatiSql>(db(), QStringLiteral("SELECT IPOSIZIONE, SDESCRIZIONE FROM "
                                                                       "TB_SOTTOGRUPPI1 ORDER BY IPOSIZIONE, "
                                                                       "SDESCRIZIONE")));
    EseguiReport(report, modo, this);
}

/*
 * A table grid that edits the groups of one section, backed by a TabellaDati on TB_SEZ_GRUPPI
 * filtered by section. The hooks NewRecord, BeforePost, AfterPost, BeforeDelete and AfterDelete
 * apply RegoleGruppiSezione. A new row gets the section, the name is checked and trimmed before
 * saving, and deleting the last group clears every donor's group. The grid stays disabled until
 * impostaSezione names a section, and only the name column is shown.
 */
#include "GrigliaGruppi.h"

#include "LunghezzeColonne.h"
#include "Messaggio.h"
#include "RegoleGruppiSezione.h"
#include "TabellaDati.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {
const QString kNome = QStringLiteral("SGRUPPOSEZIONE");
}

GrigliaGruppi::GrigliaGruppi(QSqlDatabase db, QWidget* parent) : QTableView(parent), m_db(db) {
    setObjectName(QStringLiteral("GrigliaGruppi"));
    tbGruppi = new TabellaDati(db, this);
    tbGruppi->setObjectName(QStringLiteral("tbGruppi"));
    tbGruppi->impostaEventi(this);
    tbGruppi->impostaTitolo(RegoleGruppiSezione::kTitolo);
    tbGruppi->setTable(QStringLiteral("TB_SEZ_GRUPPI"));
    tbGruppi->impostaCollegamentoGeneratore(QStringLiteral("IDGRUPPO=GEN_TB_SEZ_GRUPPI_ID"));
    tbGruppi->setSort(tbGruppi->fieldIndex(QStringLiteral("IDGRUPPO")), Qt::AscendingOrder);
    tbGruppi->setHeaderData(tbGruppi->fieldIndex(kNome), Qt::Horizontal, QStringLiteral("Gruppo"));
    setModel(tbGruppi);
    // Every column except the name is hidden, so the name is the only value edited in the grid.
    for (int colonna = 0; colonna < tbGruppi->columnCount(); ++colonna)
        setColumnHidden(colonna, colonna != tbGruppi->fieldIndex(kNome));
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setToolTip(QStringLiteral("[Ctrl] + [Canc] per Cancellare una Riga"));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& attuale) {
                // These two connections keep the view's row and the table's current row in step.
                // Each acts only when the two differ, so a move does not bounce back.
                if (attuale.isValid() && attuale.row() != tbGruppi->riga())
                    tbGruppi->vaiA(attuale.row());
            });
    connect(tbGruppi, &TabellaDati::rigaCambiata, this, [this](int riga) {
        if (riga >= 0 && currentIndex().row() != riga)
            setCurrentIndex(tbGruppi->index(riga, tbGruppi->fieldIndex(kNome)));
    });
    // Leaving the cell saves the group, as leaving the row would.
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { salva(); });
    setEnabled(false);
}

void GrigliaGruppi::impostaSezione(int idSezione) {
    m_idSezione = idSezione;
    // The section number goes into the filter as an integer, so only that section's groups are
    // listed.
    tbGruppi->impostaFiltro(QStringLiteral("IDSEZIONE = %1").arg(idSezione));
    setEnabled(idSezione != 0);
}

void GrigliaGruppi::aggiungi() {
    // No row is added without a section; after the insert, the name cell gets the focus for
    // typing.
    if (m_idSezione != 0 && tbGruppi->Insert())
        vaiAlNome();
}

bool GrigliaGruppi::elimina() {
    if (tbGruppi->riga() < 0 || m_idSezione == 0)
        return false;
    if (Messaggio(QStringLiteral("Cancellazione record selezionato?"), RegoleGruppiSezione::kTitolo,
                  Pulsanti::YesNo, Icona::Domanda) != Risposta::Yes)
        return false;
    return tbGruppi->Delete();
}

bool GrigliaGruppi::salva() {
    return tbGruppi->Post();
}

void GrigliaGruppi::keyPressEvent(QKeyEvent* evento) {
    // Ctrl+Delete deletes the row after a confirmation; plain Delete and every other key keep the
    // table view's own handling.
    if (evento->key() == Qt::Key_Delete && evento->modifiers() & Qt::ControlModifier) {
        elimina();
        return;
    }
    QTableView::keyPressEvent(evento);
}

void GrigliaGruppi::NewRecord(TabellaDati*) {
    tbGruppi->impostaValore(QStringLiteral("IDSEZIONE"), m_idSezione);
}

std::optional<Rifiuto> GrigliaGruppi::BeforePost(TabellaDati*) {
    const QString nome = tbGruppi->valore(kNome).toString();
    std::optional<QString> rifiuto = RegoleGruppiSezione::ControllaNome(
        m_db, m_idSezione, tbGruppi->valore(QStringLiteral("IDGRUPPO")), nome);
    if (!rifiuto) {
        const LunghezzeColonne lunghezze(m_db, QStringLiteral("TB_SEZ_GRUPPI"));
        if (const auto eccesso =
                lunghezze.controlla(tbGruppi->record(tbGruppi->riga()), {{kNome, QStringLiteral("Gruppo")}}))
            rifiuto = eccesso->testo;
    }
    if (rifiuto) {
        vaiAlNome();
        return Rifiuto{*rifiuto, RegoleGruppiSezione::kTitolo};
    }
    // Example: " Nord " is checked as "Nord" by ControllaNome and saved as "Nord".
    if (nome != nome.trimmed())
        tbGruppi->impostaValore(kNome, nome.trimmed());
    return std::nullopt;
}

void GrigliaGruppi::AfterPost(TabellaDati*) {
    QString errore;
    // Returns false with no error text when the section has other groups, and then nothing is
    // shown.
    if (RegoleGruppiSezione::AssegnaUnicoGruppo(m_db, m_idSezione, &errore))
        Messaggio(RegoleGruppiSezione::kDonatoriAssegnati, RegoleGruppiSezione::kTitolo, Pulsanti::Ok,
                  Icona::Avviso);
    else if (!errore.isEmpty())
        Messaggio(errore, RegoleGruppiSezione::kTitolo, Pulsanti::Ok, Icona::Errore);
}

bool GrigliaGruppi::BeforeDelete(TabellaDati*) {
    const int idGruppo = tbGruppi->valore(QStringLiteral("IDGRUPPO")).toInt();
    switch (RegoleGruppiSezione::PuoCancellare(m_db, m_idSezione, idGruppo)) {
    case RegoleGruppiSezione::Cancellazione::Rifiutata:
        Messaggio(RegoleGruppiSezione::kDonatoriNelGruppo, RegoleGruppiSezione::kTitolo, Pulsanti::Ok,
                  Icona::Errore);
        return false;
    case RegoleGruppiSezione::Cancellazione::UnicoGruppo:
        // Remembered for AfterDelete, which clears the donors' group only after the last group is
        // really gone.
        m_unicoCancellato = true;
        return true;
    case RegoleGruppiSezione::Cancellazione::Consentita:
        m_unicoCancellato = false;
        return true;
    }
    // Reached only by a value outside the enum, and such a value refuses the deletion.
    return false;
}

void GrigliaGruppi::AfterDelete(TabellaDati*) {
    QString errore;
    // std::exchange resets the flag as it reads it, so a later ordinary deletion does not clear
    // the donors again.
    if (std::exchange(m_unicoCancellato, false) && !RegoleGruppiSezione::LiberaDonatori(m_db, &errore))
        Messaggio(errore, RegoleGruppiSezione::kTitolo, Pulsanti::Ok, Icona::Errore);
}

void GrigliaGruppi::vaiAlNome() {
    // With no current row (-1), the first row's name cell is chosen.
    const int riga = qMax(tbGruppi->riga(), 0);
    setCurrentIndex(tbGruppi->index(riga, tbGruppi->fieldIndex(kNome)));
    setFocus();
}

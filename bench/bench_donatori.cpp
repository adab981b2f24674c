// The donor screen on 50,000 donors: open to first paint, an incremental
// search and a change of order, each as a ratio to a bare QSqlTableModel in
// a QTableView doing the same on the same table (all rows fetched, as the
// screen goes to the last donor).
#include "Banco.h"
#include "DatabaseDiProva.h"
#include "Risultato.h"
#include "Sessione.h"
#include "TfrDonatori.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QSqlTableModel>
#include <QTableView>
#include <QTextStream>

namespace {

// Every row inserted below has IDSTATO 'A', so this filter keeps them all, and it applies to the
// bare model too.
const QString kFiltro = QStringLiteral("IDSTATO <> 'P'");

// QSqlTableModel fetches rows in batches, so this keeps fetching until none remain, just as the
// screen reaches the last donor.
void tuttoFetch(QSqlTableModel& modello) {
    while (modello.canFetchMore())
        modello.fetchMore();
}

// The same search as the screen's, on the bare model: the first row whose
// surname begins with the text.
int cercaNelModello(const QSqlTableModel& modello, const QString& testo) {
    // This is a linear scan in the model's current order. It returns the first case-insensitive
    // prefix match, or -1 when no row matches.
    const int colonna = modello.fieldIndex(QStringLiteral("SCOGNOME"));
    for (int riga = 0; riga < modello.rowCount(); ++riga) {
        if (modello.index(riga, colonna).data().toString().startsWith(testo, Qt::CaseInsensitive))
            return riga;
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    // The platform must be set before QApplication is built so that the windows render without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int donatori = Banco::Numero(argc, argv, 1, 50000);
    Banco::CartellaBlocchi();
    DatabaseDiProva db;
    if (!db.valido()) {
        out << db.errore() << Qt::endl;
        return 1;
    }
    // Surnames are 'Cognome' followed by I * 7919 mod N. With the default N = 50,000, which shares
    // no factor with 7919, every number from 0 to N - 1 appears once, so ordering by surname
    // differs from ordering by card. The result of this call is not checked.
    db.esegui(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, IDSTATO, "
                       "IDSGRUPPO, SRH, IDGRUPPOSEZIONE) VALUES (:I, :I, 'Cognome' || MOD(:I * 7919, %1), "
                       "'Nome', 'F', 'A', 'A', '+', 0); I = I + 1; END END")
            .arg(donatori));
    sessione().LivelloOperatore = 0;
    // With 50,000 donors the searched text is Cognome16666 (50,000 / 3, truncated), which exists
    // among the surnames above.
    const QString cercato = QStringLiteral("Cognome%1").arg(donatori / 3);

    QElapsedTimer tempo;
    tempo.start();
    QSqlTableModel modello(nullptr, db.db());
    modello.setTable(QStringLiteral("TB_DONATORI"));
    modello.setFilter(kFiltro);
    modello.setSort(modello.fieldIndex(QStringLiteral("ITESSERA")), Qt::AscendingOrder);
    modello.select();
    tuttoFetch(modello);
    QTableView vista;
    vista.setModel(&modello);
    vista.resize(1100, 720);
    vista.show();
    vista.scrollToBottom();
    // grab() renders the widget into a pixmap, forcing a paint, so the time includes the first
    // painted frame.
    vista.grab();
    // restart() returns the time elapsed so far and starts the next measurement.
    const qint64 baseApertura = tempo.restart();
    const int trovataBase = cercaNelModello(modello, cercato);
    vista.selectRow(trovataBase);
    vista.grab();
    const qint64 baseRicerca = tempo.restart();
    // Changing the sort and selecting again reloads the model, so every batch is fetched once
    // more.
    modello.setSort(modello.fieldIndex(QStringLiteral("SCOGNOME")), Qt::AscendingOrder);
    modello.select();
    tuttoFetch(modello);
    vista.grab();
    const qint64 baseOrdine = tempo.elapsed();

    tempo.restart();
    // The screen is built inside the timed span, just as the bare model and view were.
    TfrDonatori schermata(QStringLiteral("D"), nullptr, db.db());
    schermata.show();
    schermata.grab();
    const qint64 apertura = tempo.restart();
    schermata.isCognome->setText(cercato);
    // setText does not emit textEdited, so the signal is sent by hand to start the screen's search
    // as typing would.
    emit schermata.isCognome->textEdited(cercato);
    schermata.grab();
    const qint64 ricerca = tempo.restart();
    // The search counts as found only if the screen's current record has the searched surname,
    // ignoring trailing spaces.
    const bool trovata =
        schermata.tbSysForm->valore(QStringLiteral("SCOGNOME")).toString().trimmed() == cercato;
    // This clicks the third button among the group's children in their child order; the timing
    // ends after the repaint.
    schermata.rgOrdina->findChildren<QAbstractButton*>().at(2)->click();
    schermata.grab();
    const qint64 ordine = tempo.elapsed();

    out << "donatori: " << donatori << (trovata ? "" : " (ricerca senza esito!)") << Qt::endl
        << "apertura: " << apertura << " ms, base " << baseApertura << " ms" << Qt::endl
        << "ricerca: " << ricerca << " ms, base " << baseRicerca << " ms" << Qt::endl
        << "ordine: " << ordine << " ms, base " << baseOrdine << " ms" << Qt::endl;
    StampaRisultato(out, QStringLiteral("scheda donatori, apertura"), apertura, baseApertura,
                    QStringLiteral("<= 3"));
    StampaRisultato(out, QStringLiteral("scheda donatori, ricerca"), ricerca, baseRicerca,
                    QStringLiteral("<= 3"));
    StampaRisultato(out, QStringLiteral("scheda donatori, ordine"), ordine, baseOrdine,
                    QStringLiteral("<= 3"));
    return 0;
}

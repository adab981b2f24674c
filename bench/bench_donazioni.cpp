// Donations on a province-sized database: saving one donation with every
// check for a donor with 60 earlier donations, against one bare INSERT round
// trip; the whole recalculation of the totals, against the same rebuild done
// by set-based statements and against a row-by-row loop of one UPDATE per
// donation and donor; the save and the recalculation with the history of
// changes against the same without it. Usage: bench_donazioni [donatori]
// (50,000 by default, twelve donations each).
#include "Banco.h"
#include "ContatoriDonazioni.h"
#include "DatabaseDiProva.h"
#include "EseguiSql.h"
#include "RicalcoloDonazioni.h"
#include "Risultato.h"
#include "SalvataggioDonazione.h"
#include "StoricoModifiche.h"
#include "Transazione.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Twelve donations per ordinary donor; the long donors use kDonazioniLunghe instead.
constexpr int kDonazioniPerDonatore = 12;
constexpr int kDonatoriLunghi = 50; ///< donors with 60 earlier donations, one save each
constexpr int kDonazioniLunghe = 60;

// On failure this prints the driver's error and the first 300 characters of the statement, then
// returns false.
bool esegui(QSqlDatabase db, const QString& sql, QTextStream& out) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    out << "SQL fallito: " << q.lastError().text() << Qt::endl << sql.left(300) << Qt::endl;
    return false;
}

// Rows written without the counters, then counted once.
bool riempi(DatabaseDiProva& db, int donatori, QTextStream& out) {
    Transazione transazione(db.db());
    QString errore;
    // The counters are suspended inside the same transaction before any row is inserted. If
    // suspending fails, nothing is written.
    if (!ContatoriDonazioni::Sospendi(db.db(), &errore))
        return false;
    const bool fatto =
        esegui(db.db(),
               QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; BEGIN "
                   "WHILE (I <= %1) DO BEGIN "
                   "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, IDSTATO, "
                   "IINDDONAZIONI, IDONAZIONI_INI, IDGRUPPOSEZIONE) VALUES (:I, :I, 'Cognome' || :I, "
                   "'Nome', 'M', 'A', 4, MOD(:I, 7), 0); "
                   "INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) VALUES (:I, 'D', 'S'); "
                   "K = 0; WHILE (K < %2) DO BEGIN "
                   "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (:I, "
                   "DATEADD(:K * 95 + MOD(:I, 50) DAY TO DATE '2000-01-01'), "
                   "IIF(MOD(:K, 5) = 4, 'E', 'D')); K = K + 1; END "
                   "I = I + 1; END END")
                   .arg(donatori)
                   .arg(kDonazioniPerDonatore),
               out) &&
        esegui(db.db(),
               QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE K INTEGER; BEGIN "
                   "WHILE (I < %1 + %2) DO BEGIN "
                   "INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SSESSO, IDSTATO, "
                   "IINDDONAZIONI, IDGRUPPOSEZIONE) VALUES (:I, :I, 'Lungo' || :I, 'Nome', 'F', 'A', 4, 0); "
                   "INSERT INTO TB_ABILITAZIONI (ITESSERA, IDTIPODONAZ, BABILITATO) VALUES (:I, 'D', 'S'); "
                   "K = 0; WHILE (K < %3) DO BEGIN "
                   "INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (:I, "
                   "DATEADD(:K * 95 DAY TO DATE '2005-01-01'), 'D'); K = K + 1; END "
                   "I = I + 1; END END")
                   .arg(donatori + 1)
                   .arg(kDonatoriLunghi)
                   .arg(kDonazioniLunghe),
               out);
    // The && chain stops at the first failure, so the recalculation runs only after the rows have
    // been committed.
    return fatto && transazione.conferma() && RicalcoloDonazioni(db.db()).Esegui().riuscito;
}

// The history triggers switched on or off (the filling is set-up, not
// history, and the comparisons need both).
bool storico(QSqlDatabase db, bool attivo, QTextStream& out) {
    QString errore;
    // On failure, Attiva's error text is printed and false is returned.
    if (StoricoModifiche::Attiva(db, attivo, &errore))
        return true;
    out << "SQL fallito: " << errore << Qt::endl;
    return false;
}

// One donation saved with every check for the donor on the date; its time.
qint64 salvaUna(QSqlDatabase db, int tessera, const QDate& data, QTextStream& out) {
    RichiestaDonazione richiesta;
    richiesta.tessera = tessera;
    richiesta.data = data;
    richiesta.tipo = QStringLiteral("D");
    QElapsedTimer tempo;
    tempo.start();
    // Only Salva is timed, in nanoseconds; building the request and reading the result are outside
    // the measured span.
    const EsitoDonazione esito =
        SalvataggioDonazione(db, {1, 0, data}, ProfiloDonazione::Scheda).Salva(richiesta);
    const qint64 trascorso = tempo.nsecsElapsed();
    if (!esito.salvato) {
        // A refused donation returns -1, and every caller treats a negative value as a failure.
        out << "Donazione rifiutata: " << esito.rifiuto->testo << Qt::endl;
        return -1;
    }
    return trascorso;
}

// Every counter wrong, the same way before each rebuild.
bool storpia(QSqlDatabase db, QTextStream& out) {
    Transazione transazione(db);
    QString errore;
    // The counters are suspended, every donation number and flag is set to NULL, and every total
    // is set to 0, all in one transaction. The && chain stops at the first failing step, before
    // the commit.
    return ContatoriDonazioni::Sospendi(db, &errore) &&
           esegui(db, QStringLiteral("UPDATE TB_DONAZIONI SET IICREMENTALE = NULL, BINCREMENTA = NULL"),
                  out) &&
           esegui(db, QStringLiteral("UPDATE TB_DONATORI SET IDONAZIONI_NEW = 0"), out) &&
           transazione.conferma();
}

// The same rebuild in set-based statements: flags, numbers by a window
// function, totals.
bool insieme(QSqlDatabase db, QTextStream& out) {
    Transazione transazione(db);
    QString errore;
    // The first UPDATE sets each donation's flag from its type, with 'N' for an unknown type, and
    // resets every number to 0.
    return ContatoriDonazioni::Sospendi(db, &errore) &&
           esegui(
               db,
               QStringLiteral("UPDATE TB_DONAZIONI D SET BINCREMENTA = COALESCE((SELECT T.BINCREMENTA FROM "
                              "TB_TIPODONAZIONI T WHERE T.IDTIPODONAZ = D.IDTIPO), 'N'), IICREMENTALE = 0"),
               out) &&
           esegui(db,
                  QStringLiteral("MERGE INTO TB_DONAZIONI Z USING (SELECT X.INUMDONAZIONE, "
                                 "COALESCE(D.IDONAZIONI_INI, 0) + ROW_NUMBER() OVER (PARTITION BY X.ITESSERA "
                                 "ORDER BY X.SDATA, X.IDTIPO, X.INUMDONAZIONE) N FROM TB_DONAZIONI X "
                                 "JOIN TB_DONATORI D ON D.ITESSERA = X.ITESSERA WHERE X.BINCREMENTA = 'S') S "
                                 "ON Z.INUMDONAZIONE = S.INUMDONAZIONE "
                                 "WHEN MATCHED THEN UPDATE SET IICREMENTALE = S.N"),
                  out) &&
           esegui(db,
                  QStringLiteral(
                      "UPDATE TB_DONATORI D SET IDONAZIONI_NEW = (SELECT COUNT(*) FROM TB_DONAZIONI Z "
                      "WHERE Z.ITESSERA = D.ITESSERA AND Z.BINCREMENTA = 'S')"),
                  out) &&
           transazione.conferma();
}

// One statement per type, one UPDATE per counting donation, one per donor.
bool rigaPerRiga(QSqlDatabase db, QTextStream& out) {
    Transazione transazione(db);
    QString errore;
    // The counters are suspended first, as in the set-based rebuild, so the row-by-row updates are
    // written without them.
    if (!ContatoriDonazioni::Sospendi(db, &errore))
        return false;
    QSqlQuery tipi(db);
    if (!tipi.exec(QStringLiteral("SELECT IDTIPODONAZ, BINCREMENTA FROM TB_TIPODONAZIONI ORDER BY 1")))
        return false;
    QSqlQuery tipo(db);
    tipo.prepare(QStringLiteral("UPDATE TB_DONAZIONI SET BINCREMENTA = ? WHERE IDTIPO = ?"));
    // One UPDATE per type sets the flag of every donation of that type.
    while (tipi.next()) {
        tipo.addBindValue(tipi.value(1));
        tipo.addBindValue(tipi.value(0));
        if (!tipo.exec())
            return false;
    }
    if (!esegui(db, QStringLiteral("UPDATE TB_DONAZIONI SET IICREMENTALE = 0 WHERE IDTIPO = 'N'"), out))
        return false;
    QSqlQuery donatori(db);
    // The donor rows are read once, in order of card number.
    donatori.setForwardOnly(true);
    if (!donatori.exec(QStringLiteral("SELECT ITESSERA, COALESCE(IDONAZIONI_INI, 0), IDONAZIONI_TOT FROM "
                                      "TB_DONATORI ORDER BY ITESSERA")))
        return false;
    QSqlQuery contate(db);
    contate.prepare(QStringLiteral("SELECT INUMDONAZIONE FROM TB_DONAZIONI WHERE ITESSERA = ? "
                                   "AND BINCREMENTA = 'S' ORDER BY SDATA"));
    QSqlQuery numera(db);
    numera.prepare(QStringLiteral("UPDATE TB_DONAZIONI SET IICREMENTALE = ? WHERE INUMDONAZIONE = ?"));
    QSqlQuery totale(db);
    totale.prepare(QStringLiteral("UPDATE TB_DONATORI SET IDONAZIONI_NEW = ? WHERE ITESSERA = ?"));
    // The counting donations of each donor are numbered from iniziali + 1 in date order. All their
    // ids are read into numeri before the first UPDATE runs.
    while (donatori.next()) {
        const int iniziali = donatori.value(1).toInt();
        int n = iniziali;
        contate.addBindValue(donatori.value(0));
        if (!contate.exec())
            return false;
        QList<int> numeri;
        while (contate.next())
            numeri << contate.value(0).toInt();
        for (int numero : numeri) {
            numera.addBindValue(++n);
            numera.addBindValue(numero);
            if (!numera.exec())
                return false;
        }
        // The total is written only when n differs from IDONAZIONI_TOT. For example, 3 initial
        // donations and 10 counting ones give n = 13, and nothing is written when the stored total
        // is already 13.
        if (n != donatori.value(2).toInt()) {
            totale.addBindValue(n - iniziali);
            totale.addBindValue(donatori.value(0));
            if (!totale.exec())
                return false;
        }
    }
    return transazione.conferma();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int donatori = Banco::Numero(argc, argv, 1, 50000);
    Banco::CartellaBlocchi();
    DatabaseDiProva db;
    // The history is off during the fill and on again afterwards, and the || chain stops at the
    // first failure.
    if (!db.valido() || !storico(db.db(), false, out) || !riempi(db, donatori, out) ||
        !storico(db.db(), true, out)) {
        out << "Database non preparato: " << db.errore() << Qt::endl;
        return 1;
    }
    // Filling counted every row once more, leaving an old version of each:
    // reading every row now collects them, as the engine's background
    // collector long has on a database in use, so no save pays for them.
    for (const char* tabella : {"TB_DONATORI", "TB_DONAZIONI", "TB_ESPORTAZIONI"})
        db.valore(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella)));
    const QString totali = QStringLiteral("SELECT SUM(IDONAZIONI_NEW) FROM TB_DONATORI");
    // attese is the total before the timed saves; dopo, read later, includes them.
    const int attese = db.valore(totali).toInt();

    // One donation for each long donor: every check, the journal row and the
    // state in one transaction, against one bare INSERT of the same row.
    QElapsedTimer tempo;
    // Nanoseconds: a save takes a few milliseconds, a bare INSERT less.
    qint64 salvataggi = 0;
    qint64 inserimenti = 0;
    qint64 treScritture = 0;
    for (int i = 0; i < kDonatoriLunghi; ++i) {
        RichiestaDonazione richiesta;
        // The long donors hold cards N + 1 to N + 50, the ones filled with 60 earlier donations.
        richiesta.tessera = donatori + 1 + i;
        richiesta.data = QDate(2024, 1, 10);
        richiesta.tipo = QStringLiteral("D");
        tempo.start();
        const EsitoDonazione esito =
            SalvataggioDonazione(db.db(), {1, 0, QDate(2024, 1, 10)}, ProfiloDonazione::Scheda)
                .Salva(richiesta);
        salvataggi += tempo.nsecsElapsed();
        if (!esito.salvato) {
            out << "Donazione rifiutata: " << esito.rifiuto->testo << Qt::endl;
            return 1;
        }
        // Prepared here: the driver's statement takes its snapshot when prepared.
        tempo.start();
        // The preparation is part of the timed span, so each bare INSERT pays for its own
        // statement.
        QSqlQuery inserisci(db.db());
        inserisci.prepare(
            QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (?, ?, 'D')"));
        inserisci.addBindValue(richiesta.tessera);
        // June 10 keeps this row's date apart from the donation saved on January 10.
        inserisci.addBindValue(QDate(2024, 6, 10));
        if (!inserisci.exec()) {
            out << inserisci.lastError().text() << Qt::endl;
            return 1;
        }
        inserimenti += tempo.nsecsElapsed();

        // The same writes as a save, bare: the donation, its journal row and
        // the donor's state in one transaction, no check, no statement reused.
        tempo.start();
        // The third set of writes uses September 10, so none of the three timed writes for a donor
        // shares a date.
        const QDate data(2024, 9, 10);
        QString errore;
        if (!EseguiTutteONessuna(
                db.db(),
                {{QStringLiteral("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (?, ?, 'D')"),
                  {richiesta.tessera, data}},
                 {QStringLiteral(
                      "INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, IDESPORTAZIONE, "
                      "SDATA, STIPODONAZIONE, SOPERAZ) VALUES (1, 0, 'D', ?, 0, ?, 'D', 'I')"),
                  {richiesta.tessera, data}},
                 {QStringLiteral("UPDATE TB_DONATORI SET IDSTATO = 'A', DSTATODATA = ? WHERE ITESSERA = ?"),
                  {data, richiesta.tessera}}},
                &errore)) {
            out << "SQL fallito: " << errore << Qt::endl;
            return 1;
        }
        treScritture += tempo.nsecsElapsed();
    }

    // The same save with and without the history, alternating donor by donor.
    qint64 conStorico = 0;
    qint64 senzaStorico = 0;
    // The saves alternate with and without the history, each on its own date. The history is
    // switched back on after every pair, so the loop always ends with it active.
    for (int i = 0; i < kDonatoriLunghi; ++i) {
        const int tessera = donatori + 1 + i;
        const qint64 con = salvaUna(db.db(), tessera, QDate(2025, 6, 10), out);
        if (con < 0 || !storico(db.db(), false, out))
            return 1;
        const qint64 senza = salvaUna(db.db(), tessera, QDate(2026, 1, 10), out);
        if (senza < 0 || !storico(db.db(), true, out))
            return 1;
        conStorico += con;
        senzaStorico += senza;
    }

    // Every rebuild below must reproduce this total; any difference sets giusto to false.
    const int dopo = db.valore(totali).toInt();
    qint64 nostro = 0;
    qint64 base = 0;
    qint64 riga = 0;
    bool giusto = true;
    // Each rebuild starts from the same wrong counters, because storpia runs before every one of
    // them.
    if (!storpia(db.db(), out))
        return 1;
    tempo.start();
    if (!insieme(db.db(), out))
        return 1;
    base = tempo.elapsed();
    giusto = giusto && db.valore(totali).toInt() == dopo;
    if (!storpia(db.db(), out))
        return 1;
    tempo.start();
    const EsitoRicalcolo esito = RicalcoloDonazioni(db.db()).Esegui();
    nostro = tempo.elapsed();
    if (!esito.riuscito) {
        out << esito.errore << Qt::endl;
        return 1;
    }
    giusto = giusto && db.valore(totali).toInt() == dopo;
    if (!storpia(db.db(), out))
        return 1;
    tempo.start();
    if (!rigaPerRiga(db.db(), out))
        return 1;
    riga = tempo.elapsed();
    giusto = giusto && db.valore(totali).toInt() == dopo;

    // The usual run: the triggers kept everything right, nothing to write.
    tempo.start();
    // This rebuild runs without storpia, on counters that are already right. The row-by-row pass
    // that follows still renumbers every donation but writes no totals.
    const EsitoRicalcolo ancora = RicalcoloDonazioni(db.db()).Esegui();
    const qint64 nostroGiusto = tempo.elapsed();
    tempo.start();
    if (!ancora.riuscito || !rigaPerRiga(db.db(), out))
        return 1;
    const qint64 rigaGiusto = tempo.elapsed();

    // The whole rebuild with and without the history.
    if (!storpia(db.db(), out) || !storico(db.db(), false, out))
        return 1;
    tempo.start();
    const bool senzaRiuscito = RicalcoloDonazioni(db.db()).Esegui().riuscito;
    const qint64 ricalcoloSenza = tempo.elapsed();
    if (!senzaRiuscito || !storico(db.db(), true, out) || !storpia(db.db(), out))
        return 1;
    tempo.start();
    const bool conRiuscito = RicalcoloDonazioni(db.db()).Esegui().riuscito;
    const qint64 ricalcoloCon = tempo.elapsed();
    if (!conRiuscito)
        return 1;
    giusto = giusto && db.valore(totali).toInt() == dopo;

    // Integer division truncates nanoseconds to milliseconds. For example, 50 saves totalling
    // 187,400,000 ns give 187 ms. Each ratio is taken on totals over the same 50 donors.
    salvataggi /= 1000000;
    conStorico /= 1000000;
    senzaStorico /= 1000000;
    inserimenti /= 1000000;
    treScritture /= 1000000;
    out << "donatori: " << donatori << ", donazioni contate: " << attese << " poi " << dopo
        << (giusto ? "" : " (totali diversi tra i ricalcoli!)") << Qt::endl
        << "salvataggio: " << salvataggi << " ms, INSERT " << inserimenti << " ms per " << kDonatoriLunghi
        << Qt::endl
        << "ricalcolo: " << nostro << " ms, insiemistico " << base << " ms, riga per riga " << riga << " ms"
        << Qt::endl
        << "ricalcolo senza nulla da correggere: " << nostroGiusto << " ms, riga per riga " << rigaGiusto
        << " ms" << Qt::endl;
    StampaRisultato(out, QStringLiteral("salvataggio donazione (60 precedenti)"), salvataggi, inserimenti,
                    QStringLiteral("<= 3"));
    StampaRisultato(out, QStringLiteral("salvataggio donazione, contro le stesse tre scritture"), salvataggi,
                    treScritture, QStringLiteral("-"));
    StampaRisultato(out, QStringLiteral("ricalcolo totali"), nostro, base, QStringLiteral("<= 2"));
    StampaRisultato(out, QStringLiteral("ricalcolo totali, contro riga per riga"), nostro, riga,
                    QStringLiteral("-"));
    StampaRisultato(out, QStringLiteral("ricalcolo totali già giusti, contro riga per riga"), nostroGiusto,
                    rigaGiusto, QStringLiteral("-"));
    StampaRisultato(out, QStringLiteral("salvataggio donazione con storico, contro senza"), conStorico,
                    senzaStorico, QStringLiteral("<= 1.2"));
    StampaRisultato(out, QStringLiteral("ricalcolo totali con storico, contro senza"), ricalcoloCon,
                    ricalcoloSenza, QStringLiteral("<= 1.2"));
    // Totals that differ between rebuilds make the run exit with 1, after every line has been
    // printed.
    return giusto ? 0 : 1;
}

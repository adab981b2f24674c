// How long the upgrade of an old, well-filled database takes, as a ratio to
// the time needed to load the same rows into it. The upgrade numbers every
// donation and donor and builds every award row, so it should stay within a
// small multiple of the load. Measured as the program runs it: the verified
// copy of the database first, then the steps.
#include "AggiornamentoProtetto.h"
#include "Banco.h"
#include "DatabaseDiProva.h"
#include "Risultato.h"
#include "StatoSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

bool carica(DatabaseDiProva& db, int donatori) {
    const QString blocco =
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER; BEGIN "
            "WHILE (I <= %1) DO BEGIN "
            "  INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME, SNOME, IDONAZIONI_INI) "
            "  VALUES (:I, 'Cognome ' || :I, 'Nome', MOD(:I, 7)); "
            "  K = 0; "
            "  WHILE (K < 3) DO BEGIN "
            "    INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) "
            "    VALUES (:I, DATEADD(:K * 120 + MOD(:I, 90) DAY TO DATE '2015-01-01'), "
            "            IIF(:K = 2, 'P', 'D')); "
            "    K = K + 1; "
            "  END "
            "  I = I + 1; "
            "END "
            "INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Diploma', 8); "
            "INSERT INTO TB_TRAGUARDI (SDESCTRAGUARDO, INUMDONAZIONI) VALUES ('Medaglia d''oro', 50); "
            "END")
            .arg(donatori);
    // A failed load returns false, and main then exits with 1 without printing a message.
    return db.esegui(blocco);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // The first argument is the donor count, 20,000 by default; text that is not a number gives 0.
    const int donatori = Banco::Numero(argc, argv, 1, 20000);
    // This runs before the test database is opened.
    Banco::CartellaBlocchi();

    // The database starts in the Versione20 layout, which the report below calls 2.0, so the
    // upgrade has every step to run.
    DatabaseDiProva db(DatabaseDiProva::Layout::Versione20);
    if (!db.valido()) {
        out << "database: " << db.errore() << Qt::endl;
        return 1;
    }
    QElapsedTimer tempo;
    tempo.start();
    if (!carica(db, donatori))
        return 1;
    // The load time is the baseline that every ratio below divides by.
    const qint64 caricamento = tempo.elapsed();

    // Both folders are temporary and are removed when main returns; copie receives the verified
    // copy of the database.
    QTemporaryDir log;
    QTemporaryDir copie;
    // The timer restarts before the schema state is read, so aggiornamento covers the read, the
    // copy and every step.
    tempo.restart();
    const StatoSchema stato = LeggiStatoSchema(db.db());
    AggiornamentoProtetto protetto(db.db(), db.parametri(), stato, copie.path());
    qint64 copia = 0;
    // copia is the time from the restart to the moment the copy is reported. If the callback never
    // fires, copia stays 0 and the "solo i passi" line shows the whole time.
    protetto.suCopia = [&](const QString&) { copia = tempo.elapsed(); };
    EsecutoreAggiornamento& esecutore = protetto.esecutore();
    esecutore.impostaCartellaLog(log.path());
    QList<QPair<qint64, int>> durate;
    QElapsedTimer passo;
    // passo restarts at each step's report, so each entry is the time since the previous report.
    // The first entry also includes the copy and everything before it.
    passo.start();
    esecutore.suPasso = [&](const PassoEseguito& eseguito) {
        durate.append({passo.restart(), eseguito.numero});
    };
    const EsitoAggiornamento esito = protetto.esegui();
    const qint64 aggiornamento = tempo.elapsed();
    // The pairs sort by milliseconds first, descending, and ties go to the higher step number.
    // mid(0, 5) yields fewer than five entries when fewer steps ran.
    std::sort(durate.begin(), durate.end(), std::greater<>());
    out << "passi piu' lenti:";
    for (const auto& [ms, numero] : durate.mid(0, 5))
        out << " " << numero << " (" << ms << " ms)";
    out << Qt::endl;

    out << "donatori: " << donatori << ", donazioni: " << donatori * 3 << Qt::endl
        << "caricamento (base): " << caricamento << " ms" << Qt::endl
        << "aggiornamento 2.0 -> 3.3: " << aggiornamento << " ms" << (esito.successo ? "" : " (con errori)")
        << " (copia di sicurezza verificata: " << copia << " ms)" << Qt::endl
        << "rapporto aggiornamento/caricamento: "
        << QString::number(double(aggiornamento) / qMax<qint64>(1, caricamento), 'f', 2) << Qt::endl;
    StampaRisultato(out, QStringLiteral("aggiornamento 2.0 di %1 donatori").arg(donatori), aggiornamento,
                    caricamento, QStringLiteral("<= 2"));
    // Subtracting copia leaves only the steps, against the same load time.
    StampaRisultato(out, QStringLiteral("aggiornamento 2.0, solo i passi"), aggiornamento - copia, caricamento,
                    QStringLiteral("-"));
    // A failed upgrade still prints its times but makes the run exit with 1.
    return esito.successo ? 0 : 1;
}

// Creating a milestone for every donor: the award rows the rule writes for
// 50,000 donors, as a ratio to one bare INSERT ... SELECT of the same rows.
#include "Banco.h"
#include "DatabaseDiProva.h"
#include "Risultato.h"
#include "Traguardi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // Donor count; 50000 is the fallback passed to Banco::Numero.
    const int donatori = Banco::Numero(argc, argv, 1, 50000);
    Banco::CartellaBlocchi();

    DatabaseDiProva db;
    if (!db.valido()) {
        out << db.errore() << Qt::endl;
        return 1;
    }
    // One server-side block inserts donors 1..N, with the loop counter as ITESSERA, so the setup
    // takes a single statement.
    db.esegui(
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                       "INSERT INTO TB_DONATORI (ITESSERA, SCOGNOME) VALUES (:I, 'Donatore'); I = I + 1; "
                       "END END")
            .arg(donatori));
    // Two milestones, at 8 and 24 donations: the baseline writes awards for the first, and the
    // rule is run for the second.
    db.esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (ID_TRAGUARDO, SDESCTRAGUARDO, INUMDONAZIONI) "
                             "VALUES (1, 'Diploma', 8)"));
    db.esegui(QStringLiteral("INSERT INTO TB_TRAGUARDI (ID_TRAGUARDO, SDESCTRAGUARDO, INUMDONAZIONI) "
                             "VALUES (2, 'Medaglia', 24)"));

    QElapsedTimer tempo;
    tempo.start();
    // A cross join of every donor with milestone 1 only gives one row per donor, with values in
    // the table's column order.
    db.esegui(QStringLiteral("INSERT INTO TB_BENEMERENZE SELECT D.ITESSERA, T.ID_TRAGUARDO, 'N', NULL, "
                             "T.SDESCTRAGUARDO FROM TB_DONATORI D, TB_TRAGUARDI T WHERE T.ID_TRAGUARDO = 1"));
    // restart() returns the baseline time and starts again, so regola covers only DopoInserimento.
    const qint64 base = tempo.restart();
    QString errore;
    if (!Traguardi::DopoInserimento(db.db(), 2, &errore)) {
        out << errore << Qt::endl;
        return 1;
    }
    const qint64 regola = tempo.elapsed();
    out << "donatori: " << donatori << Qt::endl
        << "INSERT ... SELECT (base): " << base << " ms" << Qt::endl
        << "nuovo traguardo: " << regola << " ms" << Qt::endl
        << "rapporto: " << QString::number(double(regola) / qMax<qint64>(1, base), 'f', 2) << Qt::endl;
    StampaRisultato(out, QStringLiteral("nuovo traguardo per %1 donatori").arg(donatori), regola, base,
                    QStringLiteral("<= 2"));
    return 0;
}

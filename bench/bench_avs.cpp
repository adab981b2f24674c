// Writing the file for the provincial office: 100,000 journal rows into the
// ".avs" file, as a ratio to isql-fb selecting the same rows into a file,
// alternating the two for several rounds and taking the medians.
#include "Banco.h"
#include "DatabaseDiProva.h"
#include "GiornaleEsportazioni.h"
#include "InvioDati.h"
#include "Risultato.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// The list is sorted and the element at size / 2 is taken, which is the upper middle for an even
// count; for example, 4 values give the third smallest. The list must not be empty.
qint64 mediana(QList<qint64> valori) {
    std::sort(valori.begin(), valori.end());
    return valori.at(valori.size() / 2);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // The row count defaults to 100,000 and the number of rounds (argument 2) to 3.
    const int righe = Banco::Numero(argc, argv, 1, 100000);
    const int giri = Banco::Numero(argc, argv, 2, 3);
    Banco::CartellaBlocchi();
    DatabaseDiProva db;
    // Every row carries the kInInvio mark, so the writer and the isql script below select the same
    // set.
    if (!db.valido() ||
        !db.esegui(
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TB_ESPORTAZIONI (IDSEZIONE, IDGRUPPO, STIPO, IDDON, IDESPORTAZIONE, SDATA, "
                "STIPODONAZIONE, SSESSO, SSTATO, SDATANASCITA, SGRUPPO, SRH, SOPERAZ, SINVIATO) VALUES "
                "(7, 0, 'Z', :I, 1, DATE '2024-03-02', 'D', 'M', 'A', DATE '1980-01-01', 'A', '+', 'I', "
                "'%2'); I = I + 1; END END")
                .arg(righe)
                .arg(GiornaleEsportazioni::kInInvio))) {
        out << db.errore() << Qt::endl;
        return 1;
    }
    QTemporaryDir lavoro;
    // The isql script turns headings off and uses the same filter on SINVIATO as the rows inserted
    // above.
    const QString sql = lavoro.filePath(QStringLiteral("seleziona.sql"));
    QFile script(sql);
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("SET HEADING OFF;\nSELECT * FROM TB_ESPORTAZIONI WHERE SINVIATO = '%1';\n")
                     .arg(GiornaleEsportazioni::kInInvio)
                     .toUtf8());
    script.close();
    QList<qint64> nostri;
    QList<qint64> base;
    QElapsedTimer tempo;
    // Each round runs our writer and then isql, so any drift during the run affects both lists.
    for (int giro = 0; giro < giri; ++giro) {
        tempo.start();
        QString errore;
        // The output file is rewritten in the same folder every round, with an empty third
        // argument.
        if (!InvioDati::ScriviFile(db.db(), lavoro.filePath(QStringLiteral("prova.avs")), {}, &errore)) {
            out << errore << Qt::endl;
            return 1;
        }
        nostri << tempo.elapsed();
        // The engine's own client needs the file to itself.
        db.dataMod().Disconnetti();
        tempo.start();
        QProcess isql;
        isql.start(QStringLiteral("isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                    db.parametri().percorsoDB, QStringLiteral("-i"), sql, QStringLiteral("-o"),
                    lavoro.filePath(QStringLiteral("isql.txt"))});
        // waitForFinished(-1) waits with no time limit, so the measured time runs until isql
        // exits.
        isql.waitForFinished(-1);
        base << tempo.elapsed();
        // The connection closed before isql is reopened for the next round; if that fails, the run
        // exits with 1.
        if (!db.dataMod().Connetti(db.parametri()))
            return 1;
    }
    out << "righe: " << righe << ", file .avs " << mediana(nostri) << " ms, isql-fb " << mediana(base)
        << " ms" << Qt::endl;
    // Both sides are reported as medians, against a goal of 1.5.
    StampaRisultato(out, QStringLiteral("file .avs di %1 righe").arg(righe), mediana(nostri), mediana(base),
                    QStringLiteral("<= 1.5"));
    return 0;
}

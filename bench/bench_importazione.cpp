// Importing the old program's registers of a large section (50,000 donors,
// 12 donations each, one dBASE file per donor), as a ratio to a bare
// prepared-insert loop of the same rows in one transaction, alternating the
// two for several rounds and taking the median. Also the import's peak memory.
#include "Banco.h"
#include "DatabaseDiProva.h"
#include "ImportazioneDati.h"
#include "Risultato.h"
#include "ScriviDbf.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <sys/resource.h>

namespace {

// Each field is a name, a dBASE type letter (N numeric, C character, D date) and a width; the rows
// below give their values in this order.
const QList<CampoDbf> kDonatori{{"CODICE", 'N', 6}, {"COGNOME", 'C', 30},   {"NOME", 'C', 30},
                                {"IN", 'C', 30},    {"INDIRIZZO", 'C', 40}, {"CAP", 'C', 5},
                                {"CITTA", 'C', 30}, {"PROVINCIA", 'C', 2},  {"STATO", 'C', 1}};
const QList<CampoDbf> kDatiDon{{"CODICE", 'N', 6},     {"TESSERA", 'N', 6},  {"SESSO", 'C', 1},
                               {"NATO_IL", 'D', 8},    {"NATO_A", 'C', 30},  {"TELEFONO", 'C', 15},
                               {"PROFESSIO", 'C', 30}, {"GRUPPO", 'C', 1},   {"RH", 'C', 1},
                               {"SOTTOGR1", 'C', 5},   {"SOTTOGR2", 'C', 1}, {"SOTTOGR3", 'C', 1},
                               {"DON_INI", 'N', 4},    {"IND_DONAZ", 'N', 2}};

// The writer and the bare load share this date rule so that both load the same dates. For example,
// code 95 and k = 2 give 240 + 5 = 245 days after 2 January 2014.
QDate dataDonazione(int codice, int k) {
    return QDate(2014, 1, 2).addDays(k * 120 + codice % 90);
}

// Both register files are built in memory with one row per donor, written, and then followed by
// one donations file per donor under DONAZIONI.
bool scriviArchivi(const QString& cartella, int donatori, int perDonatore) {
    QList<RigaDbf> anagrafiche;
    QList<RigaDbf> dati;
    for (int codice = 1; codice <= donatori; ++codice) {
        const QByteArray c = QByteArray::number(codice);
        // Nine values, one for each field of kDonatori.
        anagrafiche << RigaDbf{c,       "Cognome " + c, "Nome", "", "Via Roma " + c,
                               "03100", "Frosinone",    "FR",   ""};
        // Fourteen values, one for each field of kDatiDon; GRUPPO is code mod 8 + 1 written as a
        // digit.
        dati << RigaDbf{c,
                        c,
                        codice % 2 ? "M" : "F",
                        "19800101",
                        "Cassino",
                        "0776",
                        "Impiegato",
                        QByteArray::number(codice % 8 + 1),
                        "+",
                        "+-+-+",
                        "",
                        "",
                        "3",
                        "4"};
    }
    const QDir dir(cartella);
    // Writing stops at the first file that fails, and the caller then reports that the archives
    // were not written.
    if (!ScriviDbf(dir.filePath("DONATORI.DBF"), kDonatori, anagrafiche) ||
        !ScriviDbf(dir.filePath("DATIDON.DBF"), kDatiDon, dati) || !dir.mkpath("DONAZIONI"))
        return false;
    for (int codice = 1; codice <= donatori; ++codice) {
        QList<RigaDbf> righe;
        for (int k = 0; k < perDonatore; ++k)
            righe << RigaDbf{dataDonazione(codice, k).toString("yyyyMMdd").toLatin1(),
                             k % 4 == 3 ? "P" : "D"};
        if (!ScriviDbf(dir.filePath(QStringLiteral("DONAZIONI/%1.DBF").arg(codice)),
                       {{"DONAZIONE", 'D', 8}, {"TIPO", 'C', 1}}, righe))
            return false;
    }
    return true;
}

// The same rows with nothing around them: one prepared insert each, in one
// transaction, or in two (donors, then donations) as the import's two steps.
bool caricaABase(QSqlDatabase db, int donatori, int perDonatore, bool dueTransazioni) {
    // Dependent tables are cleared before TB_DONATORI; the DELETE results are not checked.
    QSqlQuery pulizia(db);
    db.transaction();
    for (const char* sql : {"DELETE FROM TB_ABILITAZIONI", "DELETE FROM TB_BENEMERENZE",
                            "DELETE FROM TB_DONAZIONI", "DELETE FROM TB_DONATORI"})
        pulizia.exec(QLatin1String(sql));
    QSqlQuery donatore(db);
    // The constants 3 and 4 are the DON_INI and IND_DONAZ values written to the dBASE rows.
    donatore.prepare("INSERT INTO TB_DONATORI (ITESSERA, ICODICE, SCOGNOME, SNOME, SINDIRIZZO, SCAP, SCITTA, "
                     "SPROVINCIA, SSESSO, DNATO_IL, IDSGRUPPO, SRH, IDONAZIONI_INI, IINDDONAZIONI, IDSTATO) "
                     "VALUES (?, ?, ?, 'Nome', ?, '03100', 'Frosinone', 'FR', ?, ?, 'A', '+', 3, 4, 'A')");
    QSqlQuery donazione(db);
    donazione.prepare("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (?, ?, ?)");
    for (int codice = 1; codice <= donatori; ++codice) {
        // Six values are bound, in the order of the six placeholders.
        for (const QVariant& v :
             {QVariant(codice), QVariant(codice), QVariant(QStringLiteral("Cognome %1").arg(codice)),
              QVariant(QStringLiteral("Via Roma %1").arg(codice)), QVariant(codice % 2 ? "M" : "F"),
              QVariant(QDate(1980, 1, 1))})
            donatore.addBindValue(v);
        if (!donatore.exec())
            return false;
    }
    // With two transactions, both statements are finished and the donors committed. A new
    // transaction then begins, and the donation insert is prepared again inside it.
    if (dueTransazioni) {
        donatore.finish();
        donazione.finish();
        db.commit();
        db.transaction();
        donazione.prepare("INSERT INTO TB_DONAZIONI (ITESSERA, SDATA, IDTIPO) VALUES (?, ?, ?)");
    }
    for (int codice = 1; codice <= donatori; ++codice) {
        for (int k = 0; k < perDonatore; ++k) {
            donazione.addBindValue(codice);
            donazione.addBindValue(dataDonazione(codice, k));
            donazione.addBindValue(k % 4 == 3 ? "P" : "D");
            if (!donazione.exec())
                return false;
        }
    }
    // The result of the last commit is returned.
    return db.commit();
}

// ru_maxrss is the process's peak so far, in kilobytes; the report divides it by 1024 for
// megabytes.
long piccoMemoriaKb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

qint64 mediana(QList<qint64> valori) {
    std::sort(valori.begin(), valori.end());
    return valori.at(valori.size() / 2);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int donatori = Banco::Numero(argc, argv, 1, 50000);
    const int giri = Banco::Numero(argc, argv, 2, 3);
    const int perDonatore = 12;
    Banco::CartellaBlocchi();

    QTemporaryDir archivi;
    QElapsedTimer tempo;
    tempo.start();
    if (!scriviArchivi(archivi.path(), donatori, perDonatore)) {
        out << "archivi dBASE non scritti" << Qt::endl;
        return 1;
    }
    out << "archivi dBASE scritti in " << tempo.elapsed() << " ms" << Qt::endl;
    QList<qint64> nostri;
    QList<qint64> base;
    QList<qint64> baseDue;
    QList<qint64> lettura;
    long memoriaPrima = 0;
    long memoriaDopo = 0;
    // Each side loads a new, empty database of its own in every round.
    const auto caricaBase = [&](bool dueTransazioni) -> qint64 {
        DatabaseDiProva db;
        tempo.restart();
        if (!db.valido() || !caricaABase(db.db(), donatori, perDonatore, dueTransazioni))
            return -1;
        return tempo.elapsed();
    };
    // Each round runs the one-transaction base, the two-transaction base, and then the import on a
    // fresh database.
    for (int giro = 0; giro < giri; ++giro) {
        base << caricaBase(false);
        baseDue << caricaBase(true);
        DatabaseDiProva db;
        if (!db.valido() || base.last() < 0 || baseDue.last() < 0) {
            out << "database o caricamento di base non riusciti: " << db.errore() << Qt::endl;
            return 1;
        }
        // Memory is sampled only in the first round. The peak read before the import already
        // includes the two base loads of that round.
        if (giro == 0)
            memoriaPrima = piccoMemoriaKb();
        tempo.restart();
        // Constructing the importer is part of the timed span.
        ImportazioneDati importazione(db.db());
        const EsitoImportazione donatoriImportati = importazione.ImportaDonatori(archivi.path());
        const qint64 soloDonatori = tempo.elapsed();
        // The prova run reads every donation file, and its time goes into lettura. nostri is the
        // total minus that time. For example, donors at 4,000 ms, 7,000 ms after the prova run and
        // 15,000 ms at the end give lettura 3,000 and nostri 12,000.
        importazione.prova = true;
        importazione.ImportaDonazioni(QDir(archivi.path()).filePath("DONAZIONI"), {});
        lettura << tempo.elapsed() - soloDonatori;
        importazione.prova = false;
        const EsitoImportazione donazioniImportate =
            importazione.ImportaDonazioni(QDir(archivi.path()).filePath("DONAZIONI"), {});
        nostri << tempo.elapsed() - lettura.last();
        if (giro == 0)
            memoriaDopo = piccoMemoriaKb();
        // The results are checked only after timing; all problems from both steps are joined into
        // one line.
        if (!donatoriImportati.riuscita || !donazioniImportate.riuscita) {
            out << "importazione non riuscita: "
                << (donatoriImportati.problemi + donazioniImportate.problemi).join("; ") << Qt::endl;
            return 1;
        }
        out << "giro " << giro + 1 << ": importazione " << nostri.last() << " ms (donatori " << soloDonatori
            << " ms), base " << base.last() << " ms, base in due transazioni " << baseDue.last() << " ms"
            << Qt::endl;
    }
    // The ratio reported by StampaRisultato uses the one-transaction base; the ratio to the
    // two-transaction base is only printed.
    const qint64 m = mediana(nostri);
    const qint64 b = mediana(base);
    out << "donatori: " << donatori << ", donazioni: " << donatori * perDonatore << Qt::endl
        << "importazione (mediana): " << m << " ms" << Qt::endl
        << "inserimenti preparati (base, mediana): " << b << " ms" << Qt::endl
        << "base in due transazioni (mediana): " << mediana(baseDue) << " ms, rapporto "
        << QString::number(double(m) / qMax<qint64>(1, mediana(baseDue)), 'f', 2) << Qt::endl
        << "lettura dei file delle donazioni (mediana): " << mediana(lettura) << " ms" << Qt::endl
        << "rapporto: " << QString::number(double(m) / qMax<qint64>(1, b), 'f', 2) << " (obiettivo <= 2)"
        << Qt::endl
        << "memoria di picco: " << memoriaDopo / 1024 << " MB (prima dell'importazione "
        << memoriaPrima / 1024 << " MB)" << Qt::endl;
    StampaRisultato(out, QStringLiteral("importazione dBASE di %1 donatori").arg(donatori), m, b,
                    QStringLiteral("<= 2"));
    return 0;
}

/*
 * Provides two journal commands over TB_ESPORTAZIONI. esportaWeb has GiornaleEsportazioni write
 * one row per donor for the section taken from the command-line context. elencaGiornale reads the
 * rows, or only the unsent ones with --pending, in progressive order and prints them as a table
 * padded with spaces. Cell text comes from testoCella, and from testoInviato for the last column.
 */
#include "ComandiGiornale.h"

#include "GiornaleEsportazioni.h"
#include "ParametriDaRiga.h"
#include "TDataMod.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

int esportaWeb(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    const int idSezione = ContestoGiornaleDaRiga(dataMod.DB()).idSezione;
    // Only the section is given; the other two fields are 0 and empty.
    GiornaleEsportazioni giornale(dataMod.DB(), {idSezione, 0, {}});
    const int righe = giornale.EsportaTuttiIDonatori();
    // A negative row count is read as failure.
    if (righe < 0)
        return kFallito;
    c.out << "Righe scritte nel giornale: " << righe << " (sezione " << idSezione << ")" << Qt::endl;
    return kRiuscito;
}

// NULL prints as -, a date as ISO yyyy-MM-dd, and an empty string as "" so the empty column stays
// visible.
QString testoCella(const QVariant& valore) {
    if (valore.isNull())
        return QStringLiteral("-");
    if (valore.metaType().id() == QMetaType::QDate)
        return valore.toDate().toString(Qt::ISODate);
    const QString testo = valore.toString();
    return testo.isEmpty() ? QStringLiteral("\"\"") : testo;
}

// The two marker values of SINVIATO are shown as words; any other value falls through to
// testoCella.
QString testoInviato(const QVariant& valore) {
    const QString inviato = valore.toString().trimmed();
    if (inviato == GiornaleEsportazioni::kNonInviato)
        return QStringLiteral("no");
    if (inviato == GiornaleEsportazioni::kInInvio)
        return QStringLiteral("in corso");
    return testoCella(valore);
}

int elencaGiornale(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    const bool soloInAttesa = c.ha(QStringLiteral("pending"));
    QSqlQuery q(dataMod.DB());
    q.prepare(
        QStringLiteral("SELECT IPROGESPORTAZIONE, IDSEZIONE, IDGRUPPO, STIPO, IDDON, SOPERAZ, SDATA, "
                       "STIPODONAZIONE, SSESSO, SSTATO, SDATANASCITA, SGRUPPO, SRH, DDATAULTIMA, DDATAPRIMA, "
                       "SPRESIDENTE, SCELLULARE, IDESPORTAZIONE, SINVIATO FROM TB_ESPORTAZIONI") +
        (soloInAttesa ? QStringLiteral(" WHERE SINVIATO = ?") : QString()) +
        QStringLiteral(" ORDER BY IPROGESPORTAZIONE"));
    if (soloInAttesa)
        q.addBindValue(GiornaleEsportazioni::kNonInviato);
    if (!q.exec()) {
        c.err << "Lettura del giornale non riuscita: " << q.lastError().databaseText().trimmed() << Qt::endl;
        return kFallito;
    }

    // Nineteen titles, one for each selected column in order; the column widths below are measured
    // including this row.
    QList<QStringList> righe{{"N.", "Sez", "Grp", "Tipo", "Id", "Op", "Data", "TDon", "Sesso", "Stato",
                              "Nato il", "Gruppo", "Rh", "Ultima", "Prima", "Presidente", "Cellulare",
                              "Lotto", "Inviato"}};
    while (q.next()) {
        QStringList riga;
        // The last column, SINVIATO, goes through testoInviato; every column before it goes
        // through testoCella.
        const int ultima = q.record().count() - 1;
        for (int i = 0; i < ultima; ++i)
            riga << testoCella(q.value(i));
        riga << testoInviato(q.value(ultima));
        righe << riga;
    }
    // Only the header is left, so no rows matched.
    if (righe.size() == 1) {
        c.out << (soloInAttesa ? "Nessuna riga da inviare." : "Il giornale è vuoto.") << Qt::endl;
        return kRiuscito;
    }
    QList<qsizetype> larghezze(righe.first().size(), 0);
    for (const QStringList& riga : righe) {
        for (qsizetype i = 0; i < riga.size(); ++i)
            larghezze[i] = qMax(larghezze[i], riga.at(i).size());
    }
    for (const QStringList& riga : righe) {
        QStringList celle;
        for (qsizetype i = 0; i < riga.size(); ++i)
            celle << (i + 1 < riga.size() ? riga.at(i).leftJustified(larghezze[i]) : riga.at(i));
        c.out << celle.join(QStringLiteral("  ")) << Qt::endl;
    }
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiGiornale() {
    return {
        {{QStringLiteral("journal"), QStringLiteral("esp-web")},
         QStringLiteral("scrive nel giornale una riga \"T\"/\"I\" per ogni donatore (Esp. Web)"),
         {},
         esportaWeb},
        {{QStringLiteral("journal"), QStringLiteral("list")},
         QStringLiteral("elenca le righe del giornale per la sede provinciale"),
         {{QStringLiteral("pending"), false, QStringLiteral("solo le righe non ancora inviate")}},
         elencaGiornale},
    };
}

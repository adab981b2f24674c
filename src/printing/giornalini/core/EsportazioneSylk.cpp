/*
 * Writes a selection's addresses as a SYLK file. It emits an ID record, one C record per non-empty
 * cell carrying its row and column, and a closing E record, with all text converted by
 * CodificaAnsi. The whole buffer is built in memory, then saved through QSaveFile.
 */
#include "EsportazioneSylk.h"

#include "CodificaAnsi.h"

#include <QDate>
#include <QSaveFile>

namespace {

// A text cell; ";" separates the fields of a record, so it is doubled, and a
// line break would end the record.
QByteArray cella(CodificaAnsi& ansi, int riga, int colonna, QString testo) {
    // Quotes are doubled as well, since the value sits inside K"…".
    testo.replace(QLatin1Char(';'), QStringLiteral(";;"));
    testo.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    testo.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return "C;Y" + QByteArray::number(riga) + ";X" + QByteArray::number(colonna) + ";K\"" +
           ansi.codifica(testo) + "\"\r\n";
}

// A column the row set lacks gives a negative index, and QList::value then returns an empty
// QVariant, so the cell is empty.
QString valore(const RigheDati& righe, const QVariantList& riga, const char* campo) {
    return riga.value(righe.indice(QLatin1String(campo))).toString().trimmed();
}

} // namespace

QString EsportazioneSylk::NomeProposto(const QDate& oggi) {
    return oggi.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("_Etichette.xls");
}

bool EsportazioneSylk::Scrivi(const QString& percorso, const RigheDati& righe, QString* errore) {
    CodificaAnsi ansi;
    QByteArray testo = "ID;PLUMA\r\n";
    const QStringList intestazione{QStringLiteral("TITOLO"), QStringLiteral("COGNOME"),
                                   QStringLiteral("NOME"),   QStringLiteral("INDIRIZZO"),
                                   QStringLiteral("CAP"),    QStringLiteral("CITTA"),
                                   QStringLiteral("PR")};
    for (int c = 0; c < intestazione.size(); ++c)
        testo += cella(ansi, 1, c + 1, intestazione[c]);
    // Row 1 holds the header, so the first person lands on row 2.
    int y = 1;
    for (const QVariantList& r : righe.righe) {
        ++y;
        QString nome = valore(righe, r, "SNOME");
        const QString in = valore(righe, r, "SIN");
        if (!in.isEmpty())
            nome += QStringLiteral(" in ") + in;
        const QStringList celle{QString(),
                                valore(righe, r, "SCOGNOME"),
                                nome,
                                valore(righe, r, "SINDIRIZZO"),
                                valore(righe, r, "SCAP"),
                                valore(righe, r, "SCITTA"),
                                valore(righe, r, "SPROVINCIA")};
        // Empty values write no cell; the TITOLO value is always empty on data rows, so that
        // column holds only its header.
        for (int c = 0; c < celle.size(); ++c)
            if (!celle[c].isEmpty())
                testo += cella(ansi, y, c + 1, celle[c]);
    }
    testo += "E\r\n";
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file unchanged.
    QSaveFile file(percorso);
    if (file.open(QIODevice::WriteOnly) && file.write(testo) == testo.size() && file.commit())
        return true;
    *errore = file.errorString();
    return false;
}

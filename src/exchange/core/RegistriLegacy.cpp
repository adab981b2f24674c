/*
 * Reads the old program's dBASE files into lists of RecordLegacy, each value kept as text beside
 * the file and record it came from. LeggiFile opens one file through CartellaDbf and FileDbf,
 * checks the asked fields and the header's count, then reads every row and drops the deleted ones.
 * LeggiDonatori keys DONATORI and DATIDON on the code normalised by Codice, keeps the first record
 * of each code, joins the pairs and sorts them, while LeggiSimpatizzanti sorts SIMPATIZ by name.
 * Intero and Data parse the numbers and dates these texts hold.
 */
#include "RegistriLegacy.h"

#include "FileDbf.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QString RecordLegacy::dove(const QString& campo) const {
    return QStringLiteral("%1, campo %2").arg(origini.value(campo), campo);
}

namespace RegistriLegacy {

bool LeggiFile(const CartellaDbf& cartella, const QString& nome, const QStringList& campi,
               QList<RecordLegacy>* record, QString* errore, QStringList* avvisi) {
    const QString percorso = cartella.file(nome);
    if (percorso.isEmpty()) {
        *errore = QStringLiteral("File %1.DBF non trovato nella cartella %2.").arg(nome, cartella.percorso());
        return false;
    }
    FileDbf file;
    if (!file.apri(percorso, cartella.paginaCodice(nome))) {
        *errore = file.errore();
        return false;
    }
    QList<int> indici;
    for (const QString& campo : campi) {
        const int indice = file.campo(campo);
        if (indice < 0) {
            *errore = QStringLiteral("Nel file %1 manca il campo %2.").arg(file.nome(), campo);
            return false;
        }
        indici << indice;
    }
    // A file holding more records than its header counts is refused before any row is read; a row
    // that testo cannot give stops the read at that row instead.
    if (file.recordNelFile() > file.righe()) {
        *errore = QStringLiteral("Il file %1 contiene %2 record ma la sua intestazione ne conta %3: file "
                                 "danneggiato, nessun record letto.")
                      .arg(file.nome())
                      .arg(file.recordNelFile())
                      .arg(file.righe());
        return false;
    }
    // The list is cleared only after every check above, so those failures leave the caller's list
    // as it was. A failure inside the loop returns with the rows before it already appended.
    record->clear();
    record->reserve(file.righe());
    QStringList alterati;
    for (int riga = 0; riga < file.righe(); ++riga) {
        RecordLegacy letto;
        const QString origine = QStringLiteral("%1, record %2").arg(file.nome()).arg(riga + 1);
        alterati.clear();
        for (qsizetype i = 0; i < campi.size(); ++i) {
            QString alterazione;
            const std::optional<QString> testo = file.testo(riga, indici.at(i), &alterazione);
            if (!testo) {
                *errore =
                    QStringLiteral("Il file %1 non si legge dal record %2 (file incompleto o danneggiato).")
                        .arg(file.nome())
                        .arg(riga + 1);
                return false;
            }
            letto.valori.insert(campi.at(i), *testo);
            letto.origini.insert(campi.at(i), origine);
            if (!alterazione.isEmpty())
                alterati << QStringLiteral("%1: %2.").arg(letto.dove(campi.at(i)), alterazione);
        }
        // A deleted row is still read field by field, so an unreadable deleted row still stops the
        // read; its warnings are dropped along with it.
        if (file.cancellata(riga))
            continue;
        record->append(letto);
        if (avvisi)
            *avvisi << alterati;
    }
    return true;
}

namespace {

// Codes are numbers in the old files: compared as numbers when both are.
bool primaPerCodice(const RecordLegacy& a, const RecordLegacy& b) {
    int na = 0;
    int nb = 0;
    const QString ca = a.valore(QStringLiteral("CODICE"));
    const QString cb = b.valore(QStringLiteral("CODICE"));
    // Intero reads empty text as 0, so the emptiness tests keep a blank code from sorting as 0.
    // Any pair that is not numeric on both sides falls back to text order, where "A10" comes
    // before "A9".
    if (Intero(ca, &na) && Intero(cb, &nb) && !ca.isEmpty() && !cb.isEmpty())
        return na < nb;
    return ca < cb;
}

bool primaPerNome(const RecordLegacy& a, const RecordLegacy& b) {
    // Surname decides, then name, ignoring case; a full tie returns false so stable_sort keeps the
    // file's order.
    for (const QString& campo : {QStringLiteral("COGNOME"), QStringLiteral("NOME")}) {
        const int confronto = QString::compare(a.valore(campo), b.valore(campo), Qt::CaseInsensitive);
        if (confronto != 0)
            return confronto < 0;
    }
    return false;
}

} // namespace

QString Codice(const QString& testo) {
    int numero = 0;
    // "12.00" and "012" both give "12". Empty text stays empty instead of becoming "0", and
    // non-numeric text is kept as it is.
    return !testo.isEmpty() && Intero(testo, &numero) ? QString::number(numero) : testo;
}

namespace {

// The records of one file by code, the first of each code; the others are
// told and left out.
QHash<QString, qsizetype> perCodice(const QList<RecordLegacy>& record, QStringList* avvisi) {
    QHash<QString, qsizetype> indici;
    for (qsizetype i = 0; i < record.size(); ++i) {
        const RecordLegacy& r = record.at(i);
        const QString codice = Codice(r.valore(QStringLiteral("CODICE")));
        // Codes are compared after Codice, so "12" and "12.00" collide. Every blank code maps to
        // "", so only the first blank record is kept.
        if (indici.contains(codice)) {
            if (avvisi)
                *avvisi << QStringLiteral("%1: il codice %2 ripete quello di %3: record non importato.")
                               .arg(r.dove(QStringLiteral("CODICE")), codice,
                                    record.at(indici.value(codice)).origini.value(QStringLiteral("CODICE")));
            continue;
        }
        indici.insert(codice, i);
    }
    return indici;
}

} // namespace

bool LeggiDonatori(const CartellaDbf& cartella, QList<RecordLegacy>* donatori, QString* errore,
                   QStringList* avvisi) {
    QList<RecordLegacy> anagrafiche;
    QList<RecordLegacy> dati;
    if (!LeggiFile(cartella, QStringLiteral("DONATORI"), kCampiDonatori, &anagrafiche, errore, avvisi) ||
        !LeggiFile(cartella, QStringLiteral("DATIDON"), kCampiDatiDon, &dati, errore, avvisi))
        return false;
    const QHash<QString, qsizetype> anagrafichePerCodice = perCodice(anagrafiche, avvisi);
    const QHash<QString, qsizetype> datiPerCodice = perCodice(dati, avvisi);
    donatori->clear();
    for (qsizetype a = 0; a < anagrafiche.size(); ++a) {
        const RecordLegacy& anagrafica = anagrafiche.at(a);
        const QString codice = Codice(anagrafica.valore(QStringLiteral("CODICE")));
        // The hash holds each code's first index, so a later duplicate fails this test and is
        // skipped here without a second warning.
        if (anagrafichePerCodice.value(codice) != a)
            continue;
        if (!datiPerCodice.contains(codice)) {
            if (avvisi)
                *avvisi << QStringLiteral("%1: il codice %2 non è in DATIDON: donatore non importato.")
                               .arg(anagrafica.dove(QStringLiteral("CODICE")), codice);
            continue;
        }
        RecordLegacy unito = anagrafica;
        // The joined record carries the normalised code, which is what primaPerCodice compares
        // below.
        unito.valori.insert(QStringLiteral("CODICE"), codice);
        const RecordLegacy& parte = dati.at(datiPerCodice.value(codice));
        // DATIDON's values and origins are added to DONATORI's. CODICE is skipped so that the
        // normalised code and its DONATORI origin stay.
        for (auto campo = parte.valori.cbegin(); campo != parte.valori.cend(); ++campo) {
            if (campo.key() == QLatin1String("CODICE"))
                continue;
            unito.valori.insert(campo.key(), campo.value());
            unito.origini.insert(campo.key(), parte.origini.value(campo.key()));
        }
        donatori->append(unito);
    }
    // This pass only warns, once for each DATIDON code that has no DONATORI record; repeated codes
    // were already reported by perCodice.
    for (qsizetype d = 0; d < dati.size(); ++d) {
        const QString codice = Codice(dati.at(d).valore(QStringLiteral("CODICE")));
        if (avvisi && datiPerCodice.value(codice) == d && !anagrafichePerCodice.contains(codice))
            *avvisi << QStringLiteral("%1: il codice %2 non è in DONATORI: donatore non importato.")
                           .arg(dati.at(d).dove(QStringLiteral("CODICE")), codice);
    }
    std::stable_sort(donatori->begin(), donatori->end(), primaPerCodice);
    return true;
}

bool LeggiSimpatizzanti(const CartellaDbf& cartella, QList<RecordLegacy>* simpatizzanti, QString* errore,
                        QStringList* avvisi) {
    if (!LeggiFile(cartella, QStringLiteral("SIMPATIZ"), kCampiSimpatizzanti, simpatizzanti, errore, avvisi))
        return false;
    std::stable_sort(simpatizzanti->begin(), simpatizzanti->end(), primaPerNome);
    return true;
}

bool Intero(const QString& testo, int* valore) {
    if (testo.isEmpty()) {
        *valore = 0;
        return true;
    }
    bool ok = false;
    *valore = testo.toInt(&ok);
    if (ok)
        return true;
    // Numeric fields with decimals write "12.00".
    const double numero = testo.toDouble(&ok);
    // Whole values written with decimals pass: "12.00" gives 12, while "12.5" fails. The 2e9 bound
    // keeps the conversion to int within range, and on failure *valore keeps the 0 that toInt
    // left.
    if (!ok || std::floor(numero) != numero || std::abs(numero) > 2e9)
        return false;
    *valore = int(numero);
    return true;
}

bool Data(const QString& testo, QDate* valore) {
    *valore = QDate();
    // Empty text and "00000000" mean no date and succeed. Any other failure also leaves *valore
    // null, because it was reset first.
    if (testo.isEmpty() || testo == QLatin1String("00000000"))
        return true;
    static const QRegularExpression compatta(QStringLiteral("^\\d{8}$"));
    static const QRegularExpression conBarre(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    // A text of the right shape can still be no date: "19900231" matches, but gives an invalid
    // QDate, and the function returns false.
    if (compatta.match(testo).hasMatch())
        *valore = QDate::fromString(testo, QStringLiteral("yyyyMMdd"));
    else if (conBarre.match(testo).hasMatch())
        *valore = QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"));
    return valore->isValid();
}

} // namespace RegistriLegacy

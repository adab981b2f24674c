#include "RegistriLegacy.h"

#include "FileDbf.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QString RecordLegacy::dove(const QString& campo) const {
    return QStringLiteral("%1, campo %2").arg(origini.value(campo), campo);
}

namespace RegistriLegacy {

bool LeggiFile(const CartellaDbf& cartella, const QString& nome, const QStringList& campi,
               QList<RecordLegacy>* record, QString* errore) {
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
    record->clear();
    record->reserve(file.righe());
    for (int riga = 0; riga < file.righe(); ++riga) {
        RecordLegacy letto;
        const QString origine = QStringLiteral("%1, record %2").arg(file.nome()).arg(riga + 1);
        for (qsizetype i = 0; i < campi.size(); ++i) {
            const std::optional<QString> testo = file.testo(riga, indici.at(i));
            if (!testo) {
                *errore =
                    QStringLiteral("Il file %1 non si legge dal record %2 (file incompleto o danneggiato).")
                        .arg(file.nome())
                        .arg(riga + 1);
                return false;
            }
            letto.valori.insert(campi.at(i), *testo);
            letto.origini.insert(campi.at(i), origine);
        }
        if (!file.cancellata(riga))
            record->append(letto);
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
    if (Intero(ca, &na) && Intero(cb, &nb) && !ca.isEmpty() && !cb.isEmpty())
        return na < nb;
    return ca < cb;
}

bool primaPerNome(const RecordLegacy& a, const RecordLegacy& b) {
    for (const QString& campo : {QStringLiteral("COGNOME"), QStringLiteral("NOME")}) {
        const int confronto = QString::compare(a.valore(campo), b.valore(campo), Qt::CaseInsensitive);
        if (confronto != 0)
            return confronto < 0;
    }
    return false;
}

} // namespace

bool LeggiDonatori(const CartellaDbf& cartella, QList<RecordLegacy>* donatori, QString* errore) {
    QList<RecordLegacy> anagrafiche;
    QList<RecordLegacy> dati;
    if (!LeggiFile(cartella, QStringLiteral("DONATORI"), kCampiDonatori, &anagrafiche, errore) ||
        !LeggiFile(cartella, QStringLiteral("DATIDON"), kCampiDatiDon, &dati, errore))
        return false;
    QMultiHash<QString, qsizetype> perCodice;
    for (qsizetype i = 0; i < dati.size(); ++i)
        perCodice.insert(dati.at(i).valore(QStringLiteral("CODICE")), i);
    donatori->clear();
    for (const RecordLegacy& anagrafica : anagrafiche) {
        QList<qsizetype> trovati = perCodice.values(anagrafica.valore(QStringLiteral("CODICE")));
        std::sort(trovati.begin(), trovati.end());
        for (qsizetype indice : trovati) {
            RecordLegacy unito = anagrafica;
            const RecordLegacy& parte = dati.at(indice);
            for (auto campo = parte.valori.cbegin(); campo != parte.valori.cend(); ++campo) {
                if (campo.key() == QLatin1String("CODICE"))
                    continue;
                unito.valori.insert(campo.key(), campo.value());
                unito.origini.insert(campo.key(), parte.origini.value(campo.key()));
            }
            donatori->append(unito);
        }
    }
    std::stable_sort(donatori->begin(), donatori->end(), primaPerCodice);
    return true;
}

bool LeggiSimpatizzanti(const CartellaDbf& cartella, QList<RecordLegacy>* simpatizzanti, QString* errore) {
    if (!LeggiFile(cartella, QStringLiteral("SIMPATIZ"), kCampiSimpatizzanti, simpatizzanti, errore))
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
    if (!ok || std::floor(numero) != numero || std::abs(numero) > 2e9)
        return false;
    *valore = int(numero);
    return true;
}

bool Data(const QString& testo, QDate* valore) {
    *valore = QDate();
    if (testo.isEmpty() || testo == QLatin1String("00000000"))
        return true;
    static const QRegularExpression compatta(QStringLiteral("^\\d{8}$"));
    static const QRegularExpression conBarre(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    if (compatta.match(testo).hasMatch())
        *valore = QDate::fromString(testo, QStringLiteral("yyyyMMdd"));
    else if (conBarre.match(testo).hasMatch())
        *valore = QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"));
    return valore->isValid();
}

} // namespace RegistriLegacy

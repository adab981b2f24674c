/*
 * Reads the SMS gateway's text answers. LeggiTag walks the lines, collecting what lies between
 * each opening tag and its closing tag, and passes every value through pulisci to strip the markup
 * nested inside it. TestoCodice, Credito and RigheStorico turn result codes, the credit and the
 * history into the text the program shows, working on strings alone.
 */
#include "RisposteSms.h"

#include <QHash>
#include <QLocale>

namespace RisposteSms {

namespace {

// The markup left inside a value becomes "|" and is cut away.
QString pulisci(QString valore) {
    valore.replace(QLatin1Char('<'), QLatin1Char('|')).replace(QLatin1Char('>'), QLatin1Char('|'));
    // A value that opens with markup loses its first and last characters: "|abc|" becomes "abc".
    if (valore.startsWith(QLatin1Char('|')))
        valore = valore.mid(1).chopped(valore.size() > 1 ? 1 : 0);
    qsizetype q;
    // A closing mark "|/" past the start cuts the text up to the next "||", so "12|/B||34" becomes
    // "12|34". With no "||" the value ends at the mark, so "12|/B|" becomes "12".
    while ((q = valore.indexOf(QLatin1String("|/"))) > 0) {
        const qsizetype doppio = valore.indexOf(QLatin1String("||"));
        if (doppio < 0) {
            valore.truncate(q);
            break;
        }
        valore = valore.left(q) + valore.mid(doppio + 1);
    }
    return valore;
}

} // namespace

QStringList LeggiTag(const QStringList& righe, const QString& tag) {
    // "<CODICE>" gives the closing tag "</CODICE>".
    const QString chiusura = tag.left(1) + QLatin1Char('/') + tag.mid(1);
    QStringList valori;
    bool dentro = false;
    QString raccolto;
    const auto conserva = [&](QString valore) {
        const qsizetype inizio = valore.indexOf(tag);
        if (inizio >= 0)
            valore.remove(inizio, tag.size());
        valori << pulisci(valore);
    };
    for (const QString& riga : righe) {
        if (!dentro) {
            // Only the first value on a line is taken. Text after its closing tag, or after the
            // closing tag that ends a spread value, is not searched.
            const qsizetype p = riga.indexOf(tag);
            if (p < 0)
                continue;
            const qsizetype fine = riga.indexOf(chiusura, p);
            if (fine >= 0) {
                conserva(riga.mid(p, fine - p));
            } else {
                raccolto = riga.mid(p);
                dentro = true;
            }
        } else {
            const qsizetype fine = riga.indexOf(chiusura);
            if (fine < 0) {
                // Continuation lines are trimmed and joined with no space: "<TESTO>ciao", "a
                // tutti", "</TESTO>" give "ciaoa tutti".
                raccolto += riga.trimmed();
            } else {
                raccolto += riga.left(fine);
                conserva(raccolto);
                dentro = false;
            }
        }
    }
    // A value still open at the last line is dropped.
    return valori;
}

QString TestoCodice(const QString& codice) {
    static const QHash<QString, QString> testi{
        {"HTTP_00", "-- Messaggio Inviato senza errori"},
        {"HTTP_01", "-- Invio Annullato: Autenticazione fallita"},
        {"HTTP_02", "-- Invio non riuscito."},
        {"HTTP_03", "-- Invio Annullato: Testo non specificato"},
        {"HTTP_18", "-- Invio Annullato: Testo troppo lungo. Max 160 caratteri"},
        {"HTTP_21", "-- Invio Annullato: Country, prefisso o numero non corretti"},
        {"HTTP_26", "-- Invio Annullato: IP non abilitato"},
        {"IU_001", "Autenticazione fallita"},
        {"IU_002", "Nessun sms trovato"},
        {"IU_003", "Data inizio (dadata) fuori range. Massimo 30 giorni di storico"},
        {"IU_999", "Errore generico"},
        {"KO", "-- Invio Annullato: errore generico"},
    };
    // An unknown code is shown with the code appended: "XY" gives "-- Invio Annullato: Codice
    // Errore :XY".
    return testi.value(codice, QStringLiteral("-- Invio Annullato: Codice Errore :") + codice);
}

std::optional<double> Credito(const QString& valore) {
    bool numero = false;
    // Dots become commas so the Italian locale reads either decimal mark: "10" or "10.0" gives
    // about 12.
    const double letto =
        QLocale(QLocale::Italian)
            .toDouble(QString(valore).trimmed().replace(QLatin1Char('.'), QLatin1Char(',')), &numero);
    if (!numero)
        return std::nullopt;
    return letto * 1.2;
}

QStringList RigheStorico(const QStringList& righe) {
    const QList<QPair<QString, QString>> sostituzioni{
        {"<SMS>", kSeparatore},
        {"</SMS>", kSeparatore},
        {"<DATA_INVIO>", "Data Invio : "},
        {"</DATA_INVIO>", ""},
        {"<DESTINATARIO>", "Destinatario : "},
        {"</DESTINATARIO>", ""},
        {"<TESTO>", "Testo : "},
        {"</TESTO>", ""},
        {"<STATO>", "Stato : "},
        {"</STATO>", ""},
        {"NOSENT", "ERRORE***IMPOSSIBILE INVIARE AL GESTORE TELEFONICO***"},
        {"PENDING", "IN FASE DI TRASMISSIONE AL GESTORE TELEFONICO"},
        {"SENT", "INVIATO AL GESTORE TELEFONICO"},
        {"DELIVERED", "INVIATO AL DESTINATARIO"},
        {"</OUTPUT_INFO_UTENTE>", ""},
    };
    QStringList uscita;
    for (qsizetype i = 5; i < righe.size(); ++i) {
        QString riga = righe.at(i).trimmed();
        // The replacements run in order on the whole line, so "NOSENT" is rewritten before "SENT"
        // could match inside it. A state word inside a message's own text is rewritten too.
        for (const auto& [cerca, metti] : sostituzioni)
            riga.replace(cerca, metti);
        uscita << riga;
    }
    return uscita;
}

} // namespace RisposteSms

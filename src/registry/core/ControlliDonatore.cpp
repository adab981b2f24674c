/*
 * Builds the refusals a donor record can earn without the database. ControllaSalvataggio walks the
 * save checks and returns the first one the record fails, starting with the SenzaTessera refusal.
 * ControllaTelefono gives the warnings for the two telephone columns.
 */
#include "ControlliDonatore.h"

#include <QDate>
#include <QVariant>

namespace ControlliDonatore {

namespace {

const QString kDonatori = QStringLiteral("Donatori");

// A missing key reads as an empty string.
QString testo(const QVariantMap& valori, const char* colonna) {
    return valori.value(QLatin1String(colonna)).toString().trimmed();
}

} // namespace

RifiutoDonatore SenzaTessera() {
    return {QStringLiteral("Impossibile Proseguire senza aver inserito il n° Tessera"), kDonatori,
            CampoDonatore::Tessera};
}

RifiutoDonatore TesseraDuplicata() {
    return {QStringLiteral("N° Tessera duplicata: impossibile proseguire!"),
            QStringLiteral("Tessera Duplicata"), CampoDonatore::Tessera};
}

std::optional<RifiutoDonatore> ControllaSalvataggio(const QVariantMap& valori, Archivio archivio) {
    // A missing or non-numeric card number converts to 0 and is refused, just like a negative one.
    if (valori.value(QStringLiteral("ITESSERA")).toInt() <= 0)
        return SenzaTessera();
    if (testo(valori, "SCOGNOME").isEmpty())
        return RifiutoDonatore{QStringLiteral("Impossibile Proseguire senza aver inserito il Cognome"),
                               kDonatori, CampoDonatore::Cognome};
    const QString sesso = testo(valori, "SSESSO");
    // The value is trimmed but case-sensitive: only upper-case M or F passes. The sex, birth-date
    // and Rh refusals all send the focus to the surname field.
    if (sesso != QLatin1String("M") && sesso != QLatin1String("F"))
        return RifiutoDonatore{QStringLiteral("Specificare Sesso Donatore"), kDonatori,
                               CampoDonatore::Cognome};
    if (archivio == Archivio::Donatori && !valori.value(QStringLiteral("DNATO_IL")).toDate().isValid())
        return RifiutoDonatore{QStringLiteral("Specificare Data di nascita del Donatore"), kDonatori,
                               CampoDonatore::Cognome};
    // Rh is required only once a blood group is given; a record with neither passes.
    if (!testo(valori, "IDSGRUPPO").isEmpty() && testo(valori, "SRH").isEmpty())
        return RifiutoDonatore{QStringLiteral("Specificare Il Fattore RH"),
                               QStringLiteral("Gruppo Sanguigno"), CampoDonatore::Cognome};
    return std::nullopt;
}

// Any other column gets no warning. An empty landline or mobile number is warned about too, since
// it starts with neither digit. These warnings keep the default field Nessuno and the Errore icon.
std::optional<RifiutoDonatore> ControllaTelefono(const QString& colonna, const QString& numero) {
    if (colonna == QLatin1String("STELEFONO") && !numero.startsWith(QLatin1Char('0')))
        return RifiutoDonatore{
            QStringLiteral("ATTENZIONE: il numero inserito potrebbe non riferirsi ad un numero fisso!"),
            QStringLiteral("Telefono")};
    if (colonna == QLatin1String("STELEFONO2") && !numero.startsWith(QLatin1Char('3')))
        return RifiutoDonatore{
            QStringLiteral(
                "ATTENZIONE: il numero inserito potrebbe non riferirsi ad un numero di cellulare!"),
            QStringLiteral("Cellulare")};
    return std::nullopt;
}

} // namespace ControlliDonatore

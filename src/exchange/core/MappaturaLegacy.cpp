/*
 * Turns codes read from the old program's files into this register's values. Each function trims
 * its text and returns either the mapped value or a null or empty result, never an error.
 */
#include "MappaturaLegacy.h"

#include "RegistriLegacy.h"

namespace MappaturaLegacy {

namespace {

// The old flags are numbers, written "1" or, with decimals, "1.00".
bool uno(const QString& valore) {
    // The text is trimmed before parsing, so " 1.00 " counts as set, while "1.5" or "2" do not.
    int numero = 0;
    return !valore.trimmed().isEmpty() && RegistriLegacy::Intero(valore.trimmed(), &numero) && numero == 1;
}

} // namespace

QVariant Gruppo(const QString& codice) {
    static const QStringList gruppi{QStringLiteral("A"),  QStringLiteral("AB"), QStringLiteral("A2B"),
                                    QStringLiteral("A2"), QStringLiteral("B"),  QStringLiteral("0"),
                                    QStringLiteral("A1"), QStringLiteral("A3")};
    int indice = 0;
    // The code is 1-based: "5" picks index 4, "B". A value of 0 or 9, or non-numeric text, gives a
    // null string variant rather than an empty text.
    if (codice.trimmed().isEmpty() || !RegistriLegacy::Intero(codice.trimmed(), &indice) || indice < 1 ||
        indice > gruppi.size())
        return QVariant(QMetaType::fromType<QString>());
    return gruppi.at(indice - 1);
}

std::array<QVariant, 5> SottoGruppo1(const QString& segni) {
    std::array<QVariant, 5> posizioni;
    const QString testo = segni.trimmed();
    for (int k = 0; k < 5; ++k) {
        // The length test uses the trimmed text, so spaces around "+-+-+" do not stop the five
        // positions being filled.
        posizioni[size_t(k)] = testo.size() == 5 ? QVariant(QString::number(k + 1) + testo.at(k))
                                                 : QVariant(QMetaType::fromType<QString>());
    }
    return posizioni;
}

QString SottoGruppo2(const QString& valore) {
    return uno(valore) ? QStringLiteral("CPCPDPDPEPEP") : QStringLiteral("");
}

QString SottoGruppo3(const QString& valore) {
    return uno(valore) ? QStringLiteral("AGGL. > 1/200") : QStringLiteral("");
}

QString Stato(int indiceDonazioni, const QString& statoLegacy) {
    const QString vecchio = statoLegacy.trimmed();
    // Any other old state, blank included, is recomputed from the index: 0 gives "S", and any
    // other value, negative too, gives "A".
    if (vecchio == QLatin1String("E") || vecchio == QLatin1String("P"))
        return vecchio;
    return indiceDonazioni != 0 ? QStringLiteral("A") : QStringLiteral("S");
}

} // namespace MappaturaLegacy

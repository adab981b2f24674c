#pragma once

#include <QString>
#include <QVariant>

#include <array>

/// How the old program's codes become this register's values.
namespace MappaturaLegacy {

/// Blood group from the old numeric code: 1 "A", 2 "AB", 3 "A2B", 4 "A2",
/// 5 "B", 6 "0", 7 "A1", 8 "A3" (a numeric field with decimals writes
/// "6.00"); anything else is null.
QVariant Gruppo(const QString& codice);

/// The five sub-group 1 positions from a text of exactly five signs:
/// "+-+-+" gives "1+", "2-", "3+", "4-", "5+"; any other length gives nulls.
std::array<QVariant, 5> SottoGruppo1(const QString& segni);

/// "CPCPDPDPEPEP" for the old flag 1 ("1.00" too), an empty text otherwise.
QString SottoGruppo2(const QString& valore);
/// "AGGL. > 1/200" for the old flag 1, an empty text otherwise.
QString SottoGruppo3(const QString& valore);

/// "A" for a donor with a donation index, "S" without; the old state "E" or
/// "P" wins over both.
QString Stato(int indiceDonazioni, const QString& statoLegacy);

} // namespace MappaturaLegacy

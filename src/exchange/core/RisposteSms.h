#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// How the SMS gateway's answers are read: tag values, result codes, the
/// credit and the history, as the gateway writes them.
namespace RisposteSms {

/// The values of a tag ("<CODICE>") in the answer's lines, a value possibly
/// spread over several lines, each cleaned of the markup inside it.
QStringList LeggiTag(const QStringList& righe, const QString& tag);

/// The text the log shows for a result code of a sent message.
QString TestoCodice(const QString& codice);

/// The credit the section may spend: the gateway's value (decimal point or
/// comma) times 1.2. Nothing when the text is not a number.
std::optional<double> Credito(const QString& valore);

/// The history lines as shown: from the sixth line of the answer on, tags
/// and states in words.
QStringList RigheStorico(const QStringList& righe);

inline const QString kSeparatore = QString(154, QLatin1Char('-'));

} // namespace RisposteSms

#pragma once

#include "GiornaleEsportazioni.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

/// The donor's state (IDSTATO) and verified flag (BVERIFICATO) as rules.
namespace StatoDonatore {

/// The state's caption ("Attivo" for "A", "Pensionato" for "P"); empty for
/// an unknown letter.
QString Didascalia(const QString& stato);

/// The exams ("E") and suspension ("S") states leave a donation row of
/// their type dated the day they are chosen.
bool LasciaVoce(const QString& stato);

/// Whether a donor in this state may start a new donation
/// (AbilitaInserimentoDonazioni): not when suspended, inactive, former or
/// deceased.
bool NuovaDonazioneConsentita(const QString& stato);

/// Whether the donor may be edited and given donations (AbilitaPerVerifica):
/// only "N" counts as unverified.
bool Modificabile(const QVariant& verificato);

/// Records today's exams or suspension entry: a new row of the state's type,
/// or every row of the day takes it; then a "Z"/"E" journal row for the
/// day's first row. Runs in the caller's transaction.
[[nodiscard]] bool ScriviVoceOdierna(QSqlDatabase db, GiornaleEsportazioni& giornale, int tessera, const QString& stato,
                       const QDate& oggi, QString* errore);

} // namespace StatoDonatore

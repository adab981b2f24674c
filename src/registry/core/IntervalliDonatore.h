#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

/// One minimum interval between two donation types, general (card 0) or
/// the donor's own.
struct IntervalloDonatore {
    QString precedente; ///< IDTIPODONAZOLD
    QString successiva; ///< IDTIPODONAZNEW
    QString descrizionePrecedente;
    QString descrizioneSuccessiva;
    int giorni = 0;
    int diffDonne = 0;
    bool personale = false;
};

/// A donor's personalised intervals (TB_INTERVALLI rows under his card
/// number): shown in place of the general ones when he has any.
namespace IntervalliDonatore {

/// The donor's own rows, or the general ones when he has none.
QList<IntervalloDonatore> Elenco(QSqlDatabase db, int tessera);

/// "Personalizza": a copy of every general row for the donor.
[[nodiscard]] bool Personalizza(QSqlDatabase db, int tessera, QString* errore);

/// "Default": the donor's own rows go; the general ones apply again.
[[nodiscard]] bool RipristinaDefault(QSqlDatabase db, int tessera, QString* errore);

/// Days and extra days for women of one of the donor's own rows.
[[nodiscard]] bool Modifica(QSqlDatabase db, int tessera, const IntervalloDonatore& intervallo, QString* errore);

} // namespace IntervalliDonatore

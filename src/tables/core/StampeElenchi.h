#pragma once

#include <QString>
#include <QVariantMap>

/// The statement, values and title of the lists printed from the deliveries
/// and supporters screens.
struct ElencoDaStampare {
    QString sql;
    QVariantMap valori; ///< bound by name
    QString titolo;
};

namespace StampeElenchi {

/// The donors who received the delivery (consegnati) or still wait for it.
ElencoDaStampare Consegnati(int consegna, const QString& descrizione, bool consegnati);

/// The supporters, seats of the association only when asked, in the screen's
/// order ("Cognome" or "Città"), restricted by an extra condition.
ElencoDaStampare Simpatizzanti(bool soloSedi, const QString& ordine, const QString& condizione);

/// The sheet of one supporter (empty when only seats are asked and he is not one).
ElencoDaStampare SchedaSimpatizzante(int codice, bool soloSedi);

} // namespace StampeElenchi

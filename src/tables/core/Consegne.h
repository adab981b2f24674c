#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

/// Deliveries and the row every donor has for each of them.
namespace Consegne {

/// Gives every donor without a row for the delivery a not-delivered one,
/// dated today and signed by the operator.
[[nodiscard]] bool CreaConsegnati(QSqlDatabase db, int consegna, const QDate& oggi, const QString& operatore,
                    QString* errore);

/// True when some donor has already received the delivery.
bool GiaConsegnata(QSqlDatabase db, int consegna);

/// Removes the delivery and every donor's row for it, together.
[[nodiscard]] bool Elimina(QSqlDatabase db, int consegna, QString* errore);

} // namespace Consegne

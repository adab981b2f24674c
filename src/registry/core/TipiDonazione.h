#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

/// A donation type as the drop-downs offer it.
struct TipoDonazione {
    QString codice;
    QString descrizione;
};

namespace TipiDonazione {

/// Every donation type, by description; empty when the table cannot be read.
QList<TipoDonazione> Elenco(QSqlDatabase db);

} // namespace TipiDonazione

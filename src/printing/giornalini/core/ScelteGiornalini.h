#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

#include <optional>

/// What the newsletter screen offers to choose from.
namespace ScelteGiornalini {

/// Code and description of the donation types that count, by description.
QList<QPair<QString, QString>> TipiDonazione(QSqlDatabase db);

/// The blood groups of the reference table.
QStringList GruppiSanguigni(QSqlDatabase db);

struct Donatore {
    int tessera = 0;
    QString nominativo; ///< "Cognome Nome"
};
/// "Solo Donatore ": a card number, or the first donor (by name) whose
/// surname, or surname and first name, start with the text typed.
std::optional<Donatore> CercaDonatore(QSqlDatabase db, const QString& testo);

} // namespace ScelteGiornalini

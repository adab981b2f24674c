#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

/// The association's sections (TB_SEZIONI), from which an installation
/// picks its own. A new database has none: they are added here.
namespace ArchivioSezioni {

struct Sezione {
    int id = 0;
    QString nome;
    QString citta;
};

/// Every section, by name.
QList<Sezione> Elenco(QSqlDatabase db);

/// Adds a section and returns its number. Refuses, with the reason, a blank
/// or over-long name or city and a name that another section has.
std::optional<int> Aggiungi(QSqlDatabase db, const QString& nome, const QString& citta, QString* errore);

} // namespace ArchivioSezioni

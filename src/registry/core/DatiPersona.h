#pragma once

#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

/// Everything the database holds about one donor, for the person who asks
/// for his data: his register row (notes and consents included), donations,
/// awards, deliveries, enablement, personalised intervals, the journal rows
/// sent about him and the history of changes.
namespace DatiPersona {

/// The sections in the order the documents show them, with their titles.
struct Sezione {
    QString chiave; ///< key in the JSON document
    QString titolo; ///< heading in the PDF
};
const QList<Sezione>& Sezioni();

/// The document: {"tessera", "generato", "donatore": {…}, and one array of
/// rows (column → value) per section}. False with the reason when the donor
/// is not there or a table cannot be read.
bool Raccogli(QSqlDatabase db, int tessera, QJsonObject* documento, QString* errore);

/// The JSON file, written whole or not at all.
bool ScriviJson(const QString& percorso, const QJsonObject& documento, QString* errore);

} // namespace DatiPersona

#pragma once

#include <QJsonObject>
#include <QString>

/// The readable copy of a person's data (DatiPersona) as a PDF: his register
/// row as label and value, then each section as a table. Written whole or
/// not at all.
namespace DocumentoDatiPersona {

/// The document as the HTML the PDF is laid out from.
QString Html(const QJsonObject& documento, const QString& sezioneLuma);

bool ScriviPdf(const QString& percorso, const QJsonObject& documento, const QString& sezioneLuma,
               QString* errore);

} // namespace DocumentoDatiPersona

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

/// CSV files as spreadsheets read them: a header line, commas, RFC 4180
/// quoting, UTF-8, CR LF, dates as YYYY-MM-DD. Written whole or not at all.
namespace FileCsv {

/// One field: quoted when it holds a comma, a quote or a line break.
QString Campo(const QVariant& valore);

/// Writes the file; false with the reason when it could not be written whole.
bool Scrivi(const QString& percorso, const QStringList& intestazione, const QList<QVariantList>& righe,
            QString* errore);

} // namespace FileCsv

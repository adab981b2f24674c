/*
 * Writes a CSV file by building all of its text in memory, passing it to ScritturaCompleta in one
 * write and finishing with conferma.
 */
#include "FileCsv.h"

#include "ScritturaCompleta.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace FileCsv {

QString Campo(const QVariant& valore) {
    QString testo;
    if (valore.metaType().id() == QMetaType::QDate)
        testo = valore.toDate().toString(Qt::ISODate);
    else if (valore.metaType().id() == QMetaType::QDateTime)
        testo = valore.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    else
        testo = valore.toString();
    // For example, a,b becomes "a,b" and say "hi" becomes "say ""hi"""; other text stays bare.
    if (testo.contains(QLatin1Char(',')) || testo.contains(QLatin1Char('"')) ||
        testo.contains(QLatin1Char('\n')) || testo.contains(QLatin1Char('\r')))
        testo =
            QLatin1Char('"') + testo.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return testo;
}

bool Scrivi(const QString& percorso, const QStringList& intestazione, const QList<QVariantList>& righe,
            QString* errore) {
    ScritturaCompleta file(percorso);
    if (!file.apri()) {
        *errore = file.errore();
        return false;
    }
    // Header names are joined as given, without Campo's quoting.
    QString testo = intestazione.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const QVariantList& riga : righe) {
        QStringList campi;
        for (const QVariant& valore : riga)
            campi << Campo(valore);
        testo += campi.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    file.write(testo.toUtf8());
    if (!file.conferma()) {
        *errore = file.errore();
        return false;
    }
    return true;
}

} // namespace FileCsv

/*
 * Turns a failed statement's error into text for the operator. The engine's text is matched,
 * without regard to case, against fixed phrases for a conflict, a lost connection and a value too
 * long. A match yields an Italian sentence and writes the engine's text to a per-day log; any
 * other text is returned unchanged.
 */
#include "ErroreSql.h"

#include "CartellaProgramma.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

QString testoMotore(const QSqlError& errore) {
    QString testo = errore.databaseText().trimmed();
    // Falls back to the driver's text when the engine gave none.
    if (testo.isEmpty())
        testo = errore.text().trimmed();
    return testo;
}

bool contiene(const QString& testo, std::initializer_list<const char*> frasi) {
    for (const char* frase : frasi) {
        if (testo.contains(QLatin1String(frase), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The engine's words for a conflict with another transaction on the same rows.
bool conflitto(const QString& testo) {
    return contiene(testo, {"update conflicts with concurrent update", "deadlock", "lock conflict on no wait"});
}

bool connessioneChiusa(const QString& testo) {
    return contiene(testo, {"connection shutdown", "connection lost", "Error reading data from the connection",
                            "Error writing data to the connection", "Unable to complete network request",
                            "connection rejected by remote interface"});
}

QString troppoLungo(const QString& testo) {
    // From "expected length 30, actual 42" it reports at most 30 characters with 42 entered.
    static const QRegularExpression lunghezze(QStringLiteral("expected length (\\d+), actual (\\d+)"));
    const QRegularExpressionMatch trovato = lunghezze.match(testo);
    if (!trovato.hasMatch())
        return QStringLiteral("Un valore è troppo lungo per il suo campo: accorciarlo e riprovare.");
    return QStringLiteral("Un valore è troppo lungo per il suo campo (al massimo %1 caratteri, inseriti %2): "
                          "accorciarlo e riprovare.")
        .arg(trovato.captured(1), trovato.captured(2));
}

} // namespace

QString TestoErrore(const QSqlError& errore) {
    const QString testo = testoMotore(errore);
    QString frase;
    // Checked in this order: a text matching more than one group gets the first group's sentence.
    if (conflitto(testo))
        frase = QStringLiteral("I dati sono stati modificati da un'altra postazione nello stesso momento: riprovare.");
    else if (connessioneChiusa(testo))
        frase = QStringLiteral("Connessione al database persa: riprovare quando il database è di nuovo raggiungibile.");
    else if (contiene(testo, {"string right truncation"}))
        frase = troppoLungo(testo);
    if (frase.isEmpty())
        return testo;
    RegistraNelLog(testo);
    return frase;
}

QString TestoErroreDonatore(const QSqlError& errore) {
    const QString testo = testoMotore(errore);
    // Anything but a conflict gets the general wording, and logging, of TestoErrore.
    if (!conflitto(testo))
        return TestoErrore(errore);
    RegistraNelLog(testo);
    return QStringLiteral("Il donatore è stato modificato da un'altra postazione: riprovare");
}

bool ConnessionePersa(const QSqlError& errore) {
    return connessioneChiusa(testoMotore(errore));
}

void RegistraNelLog(const QString& testo) {
    // The folder comes from CartellaProgramma::Log and is created when missing; failing to create
    // the folder or open the file is silent.
    const QString cartella = CartellaProgramma::Log();
    QDir().mkpath(cartella);
    QFile log(QDir(cartella).filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                      QStringLiteral("_Errori.log")));
    if (!log.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&log) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' '
                      << QString(testo).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
}

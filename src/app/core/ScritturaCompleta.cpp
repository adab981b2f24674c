#include "ScritturaCompleta.h"

#include <QFileInfo>

ScritturaCompleta::ScritturaCompleta(const QString& percorso) : m_file(percorso) {}

bool ScritturaCompleta::apri() {
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_errore = QStringLiteral("Impossibile scrivere il file %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly);
}

qint64 ScritturaCompleta::writeData(const char* dati, qint64 lunghezza) {
    if (!m_errore.isEmpty())
        return -1;
    // The file device reports a short write as a smaller count, not as an error.
    const qint64 scritti = m_file.write(dati, lunghezza);
    if (scritti != lunghezza) {
        fallisci(QStringLiteral("scritti %1 byte di %2")
                     .arg(m_scritti + qMax<qint64>(0, scritti))
                     .arg(m_scritti + lunghezza));
        return -1;
    }
    m_scritti += scritti;
    return scritti;
}

void ScritturaCompleta::fallisci(const QString& motivo) {
    if (m_errore.isEmpty())
        m_errore = QStringLiteral("Impossibile scrivere il file %1 (disco pieno?): %2").arg(m_file.fileName(), motivo);
}

bool ScritturaCompleta::conferma() {
    QIODevice::close();
    if (!m_errore.isEmpty()) {
        m_file.cancelWriting();
        m_file.commit();
        return false;
    }
    if (!m_file.commit()) {
        // The last buffered bytes found no room: Qt names no reason then.
        fallisci(QStringLiteral("il file di %1 byte non è stato scritto per intero").arg(m_scritti));
        return false;
    }
    // The last buffered bytes are written by commit itself: count them on disk.
    const QFileInfo scritto(m_file.fileName());
    if (scritto.isFile() && scritto.size() != m_scritti) {
        fallisci(QStringLiteral("scritti %1 byte di %2").arg(scritto.size()).arg(m_scritti));
        QFile::remove(m_file.fileName());
        return false;
    }
    return true;
}

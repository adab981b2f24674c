/*
 * Small helpers for zero-padded numbers, emptying a folder and saving a table model.
 */
#include "Routine.h"

#include <QDir>
#include <QFile>
#include <QSqlTableModel>

QString ZeriIniziali(qint64 numero, int larghezza) {
    const QString testo = QString::number(numero);
    // For example 42 with width 5 gives "00042", while 123456 with width 5 is returned unchanged.
    return testo.length() >= larghezza ? testo : testo.rightJustified(larghezza, QLatin1Char('0'));
}

int SvuotaCartella(const QString& cartella) {
    int eliminati = 0;
    const QDir dir(cartella);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nome : files) {
        if (QFile::remove(dir.filePath(nome)))
            ++eliminati;
    }
    return eliminati;
}

bool SalvaSeModifica(QSqlTableModel* tabella) {
    // A null model, or one without pending changes, counts as a successful save.
    if (!tabella || !tabella->isDirty())
        return true;
    return tabella->submitAll();
}

#pragma once

#include <QString>
#include <QTextStream>

#include <sys/resource.h>

/// The line bench/run collects into its table: workload, our time, the
/// baseline's, the ratio, the goal and this process's peak memory.
inline void StampaRisultato(QTextStream& out, const QString& lavoro, qint64 nostroMs, qint64 baseMs,
                            const QString& obiettivo) {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    out << "RISULTATO|" << lavoro << '|' << QString::number(nostroMs / 1000.0, 'f', 2) << " s|"
        << QString::number(baseMs / 1000.0, 'f', 2) << " s|"
        << QString::number(double(nostroMs) / qMax<qint64>(1, baseMs), 'f', 2) << '|' << obiettivo << '|'
        << uso.ru_maxrss / 1024 << " MB" << Qt::endl;
}

/*
 * Keeps the folder of automatic copies, where the file names are the only record: a name that
 * parses back into a moment counts as a verified copy, and any other file is ignored and never
 * deleted. Esegui reads the newest moment to decide whether a copy is due, has BackupVerificato
 * write and verify it under its final name, and only then thins the folder with DaEliminare. All
 * time comes from orologio, so tests can move the clock.
 */
#include "BackupAutomatico.h"

#include "ImpostazioniPostazione.h"
#include "BackupVerificato.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

// NomeCopia and MomentoDi share this format, so a name round-trips; seconds are its finest unit,
// so the moment read back from a name has no milliseconds.
const QString kFormato = QStringLiteral("yyyyMMdd-HHmmss");
const QString kEstensione = QStringLiteral(".gbk");

// The newest copy of each of the first `quanti` periods that have one.
void tieniPiuRecenti(const QList<QDateTime>& dallaPiuRecente, int quanti,
                     const std::function<qint64(const QDateTime&)>& periodo, QSet<QDateTime>* tenute) {
    // Walking newest first, the first copy met in a period is that period's newest. The size check
    // comes before the period is added, so exactly `quanti` periods are kept. Example by day,
    // quanti 2: 13 Dec 18:30, 13 Dec 09:00, 12 Dec 20:00 keeps 18:30 and 12 Dec 20:00.
    QSet<qint64> visti;
    for (const QDateTime& copia : dallaPiuRecente) {
        if (visti.size() >= quanti)
            break;
        const qint64 p = periodo(copia);
        if (visti.contains(p))
            continue;
        visti.insert(p);
        tenute->insert(copia);
    }
}

} // namespace

BackupAutomatico::BackupAutomatico(ParametriConnessione parametri, QString cartellaBackup)
    : m_parametri(std::move(parametri)), m_cartellaBackup(std::move(cartellaBackup)) {}

int BackupAutomatico::GiorniImpostati() {
    // A value that is not a number reads as 0 and, like a negative one, is raised to 1 below.
    const int giorni = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie)
                           ->value(QStringLiteral("GiorniBackupAutomatico"), 1)
                           .toInt();
    return qMax(1, giorni);
}

QString BackupAutomatico::cartella() const {
    return QDir(m_cartellaBackup).filePath(QStringLiteral("Automatici"));
}

QString BackupAutomatico::NomeCopia(const QDateTime& momento) {
    return momento.toString(kFormato) + kEstensione;
}

QDateTime BackupAutomatico::MomentoDi(const QString& nomeFile) {
    if (!nomeFile.endsWith(kEstensione))
        return {};
    // A name that is not in the format, such as "prima-aggiornamento-….gbk", gives an invalid
    // moment.
    return QDateTime::fromString(nomeFile.chopped(kEstensione.size()), kFormato);
}

QList<QDateTime> BackupAutomatico::copie() const {
    QList<QDateTime> momenti;
    // The provisional "….gbk.da-verificare" file does not end in the extension, so an unverified
    // copy is never listed.
    for (const QString& nome : QDir(cartella()).entryList({QStringLiteral("*") + kEstensione}, QDir::Files)) {
        const QDateTime momento = MomentoDi(nome);
        if (momento.isValid())
            momenti << momento;
    }
    // Ascending, so last() is the newest.
    std::sort(momenti.begin(), momenti.end());
    return momenti;
}

QDateTime BackupAutomatico::ultimo() const {
    const QList<QDateTime> tutte = copie();
    return tutte.isEmpty() ? QDateTime() : tutte.last();
}

bool BackupAutomatico::scaduto(int giorni) const {
    const QDateTime piuRecente = ultimo();
    // Due once the interval has fully elapsed: newest 13 Dec 18:30 with giorni 1 is due from 14
    // Dec 18:30 on. A giorni of 0 or less counts as 1.
    return !piuRecente.isValid() || piuRecente.addDays(qMax(1, giorni)) <= orologio();
}

QString BackupAutomatico::fileUltimo() const {
    const QDateTime piuRecente = ultimo();
    return piuRecente.isValid() ? QDir(cartella()).filePath(NomeCopia(piuRecente)) : QString();
}

QString BackupAutomatico::descrizioneUltimo() const {
    const QDateTime piuRecente = ultimo();
    return piuRecente.isValid() ? QStringLiteral("Ultimo backup verificato: %1")
                                      .arg(piuRecente.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                                : QStringLiteral("Nessun backup verificato");
}

bool BackupAutomatico::daSegnalare() const {
    const QDateTime piuRecente = ultimo();
    // A fixed week, not the configured interval, and strictly older than it.
    return !piuRecente.isValid() || piuRecente.addDays(7) < orologio();
}

QList<QDateTime> BackupAutomatico::DaEliminare(QList<QDateTime> copie) {
    // tieniPiuRecenti needs the copies newest first. The kept set is the union of both rules, so
    // the current week's newest copy is usually kept by both.
    std::sort(copie.begin(), copie.end(), std::greater<>());
    QSet<QDateTime> tenute;
    tieniPiuRecenti(copie, kGiornalieri, [](const QDateTime& m) { return m.date().toJulianDay(); }, &tenute);
    // A week is known by its Monday.
    tieniPiuRecenti(copie, kSettimanali,
                    [](const QDateTime& m) { return m.date().addDays(1 - m.date().dayOfWeek()).toJulianDay(); },
                    &tenute);
    QList<QDateTime> via;
    for (const QDateTime& copia : std::as_const(copie))
        if (!tenute.contains(copia))
            via << copia;
    // Returned oldest first.
    std::sort(via.begin(), via.end());
    return via;
}

BackupAutomatico::Esito BackupAutomatico::Esegui(int giorni, QString* file, QString* errore) {
    // When no copy is due, nothing is touched and *file is left as it was.
    if (!scaduto(giorni))
        return Esito::NonServe;
    if (!QDir().mkpath(cartella())) {
        *errore = QStringLiteral("Impossibile creare la cartella dei backup automatici %1.").arg(cartella());
        return Esito::Fallito;
    }
    const QDateTime adesso = orologio();
    const QString finale = QDir(cartella()).filePath(NomeCopia(adesso));
    const BackupVerificato copia{m_parametri, suRiga, primaDellaVerifica};
    // On failure the old copies stay: thinning runs only after a new copy exists.
    if (!copia.Esegui(finale, errore))
        return Esito::Fallito;
    // The new copy is listed too and is always kept as the newest. A file that cannot be removed
    // stays and is weighed again on the next run.
    for (const QDateTime& vecchia : DaEliminare(copie()))
        QFile::remove(QDir(cartella()).filePath(NomeCopia(vecchia)));
    *file = finale;
    return Esito::Fatto;
}

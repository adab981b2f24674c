#include "BackupAutomatico.h"

#include "ImpostazioniPostazione.h"
#include "ServiziDatabase.h"
#include "TDataMod.h"
#include "VerificaRipristino.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace {

const QString kFormato = QStringLiteral("yyyyMMdd-HHmmss");
const QString kEstensione = QStringLiteral(".gbk");

// The newest copy of each of the first `quanti` periods that have one.
void tieniPiuRecenti(const QList<QDateTime>& dallaPiuRecente, int quanti,
                     const std::function<qint64(const QDateTime&)>& periodo, QSet<QDateTime>* tenute) {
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
    return QDateTime::fromString(nomeFile.chopped(kEstensione.size()), kFormato);
}

QList<QDateTime> BackupAutomatico::copie() const {
    QList<QDateTime> momenti;
    for (const QString& nome : QDir(cartella()).entryList({QStringLiteral("*") + kEstensione}, QDir::Files)) {
        const QDateTime momento = MomentoDi(nome);
        if (momento.isValid())
            momenti << momento;
    }
    std::sort(momenti.begin(), momenti.end());
    return momenti;
}

QDateTime BackupAutomatico::ultimo() const {
    const QList<QDateTime> tutte = copie();
    return tutte.isEmpty() ? QDateTime() : tutte.last();
}

bool BackupAutomatico::scaduto(int giorni) const {
    const QDateTime piuRecente = ultimo();
    return !piuRecente.isValid() || piuRecente.addDays(qMax(1, giorni)) <= orologio();
}

QList<QDateTime> BackupAutomatico::DaEliminare(QList<QDateTime> copie) {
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
    std::sort(via.begin(), via.end());
    return via;
}

bool BackupAutomatico::verifica(const QString& copia, QString* errore) {
    const QString prova =
        QDir(cartella()).filePath(QStringLiteral("verifica-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    ServiziDatabase::RigheRipristinate righe;
    bool valida = ServiziDatabase::Ripristina(m_parametri, copia, prova, suRiga, errore, &righe);
    if (valida) {
        ParametriConnessione parametri = m_parametri;
        parametri.percorsoDB = prova;
        TDataMod dataMod(QStringLiteral("verifica-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!dataMod.Connetti(parametri)) {
            *errore = QStringLiteral("La copia ripristinata non si apre.\n") + dataMod.errore();
            valida = false;
        } else {
            valida = VerificaRipristino(dataMod.DB(), righe, errore);
        }
    }
    QFile::remove(prova);
    return valida;
}

BackupAutomatico::Esito BackupAutomatico::Esegui(int giorni, QString* file, QString* errore) {
    if (!scaduto(giorni))
        return Esito::NonServe;
    if (!QDir().mkpath(cartella())) {
        *errore = QStringLiteral("Impossibile creare la cartella dei backup automatici %1.").arg(cartella());
        return Esito::Fallito;
    }
    const QDateTime adesso = orologio();
    const QString finale = QDir(cartella()).filePath(NomeCopia(adesso));
    // Under a name of its own until verified: a copy that does not restore
    // whole never passes for a good one.
    const QString provvisoria = finale + QStringLiteral(".da-verificare");
    QFile::remove(provvisoria);
    const bool fatta = ServiziDatabase::Backup(m_parametri, provvisoria, suRiga, errore);
    if (fatta && primaDellaVerifica)
        primaDellaVerifica(provvisoria);
    if (!fatta || !verifica(provvisoria, errore)) {
        QFile::remove(provvisoria);
        return Esito::Fallito;
    }
    if (!QFile::rename(provvisoria, finale)) {
        *errore = QStringLiteral("Impossibile dare il nome %1 al backup verificato.").arg(finale);
        QFile::remove(provvisoria);
        return Esito::Fallito;
    }
    for (const QDateTime& vecchia : DaEliminare(copie()))
        QFile::remove(QDir(cartella()).filePath(NomeCopia(vecchia)));
    *file = finale;
    return Esito::Fatto;
}

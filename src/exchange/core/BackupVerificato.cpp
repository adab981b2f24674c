/*
 * Writes a backup under a provisional name, restores it into a throwaway database beside it, and
 * checks with VerificaRipristino the row counts the restore reported and the schema level. Only
 * then does the copy take its final name. A failure at any step removes the provisional file; the
 * trial database is removed whatever the outcome.
 */
#include "BackupVerificato.h"

#include "TDataMod.h"
#include "VerificaRipristino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

bool BackupVerificato::verifica(const QString& copia, QString* errore) const {
    // A random name in the copy's own folder keeps trial databases of different runs from
    // colliding.
    const QString prova = QFileInfo(copia).dir().filePath(
        QStringLiteral("verifica-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    ServiziDatabase::RigheRipristinate righe;
    bool valida = ServiziDatabase::Ripristina(parametri, copia, prova, suRiga, errore, &righe);
    if (valida) {
        ParametriConnessione parametriProva = parametri;
        parametriProva.percorsoDB = prova;
        // The connection lives only inside this block, so it is gone before the trial file is
        // removed.
        TDataMod dataMod(QStringLiteral("verifica-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        if (!dataMod.Connetti(parametriProva)) {
            *errore = QStringLiteral("La copia ripristinata non si apre.\n") + dataMod.errore();
            valida = false;
        } else {
            valida = VerificaRipristino(dataMod.DB(), righe, errore, livelloMinimo);
        }
    }
    QFile::remove(prova);
    return valida;
}

bool BackupVerificato::Esegui(const QString& file, QString* errore) const {
    const QString provvisoria = file + QStringLiteral(".da-verificare");
    // Clears what an earlier interrupted run may have left under this name.
    QFile::remove(provvisoria);
    const bool fatta = ServiziDatabase::Backup(parametri, provvisoria, suRiga, errore);
    // The hook runs only on a backup that was written.
    if (fatta && primaDellaVerifica)
        primaDellaVerifica(provvisoria);
    if (!fatta || !verifica(provvisoria, errore)) {
        QFile::remove(provvisoria);
        return false;
    }
    // QFile::rename does not overwrite, so this fails when `file` already exists.
    if (!QFile::rename(provvisoria, file)) {
        *errore = QStringLiteral("Impossibile dare il nome %1 al backup verificato.").arg(file);
        QFile::remove(provvisoria);
        return false;
    }
    return true;
}

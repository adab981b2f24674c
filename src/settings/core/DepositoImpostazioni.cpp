/*
 * Keeps secrets as plain values in the Varie group of the workstation settings. leggi tells a
 * missing key, which gives nothing, apart from a stored one, even an empty one. scrivi writes
 * under a restrictive umask, with owner-only modes on the folder and any existing file, and judges
 * success by the settings status after sync. cancella removes the key.
 */
#include "DepositoImpostazioni.h"

#include "ImpostazioniPostazione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

std::optional<QString> DepositoImpostazioni::leggi(const QString& nome) {
    const auto s = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
    if (!s->contains(nome))
        return std::nullopt;
    return s->value(nome).toString();
}

bool DepositoImpostazioni::scrivi(const QString& nome, const QString& valore, QString* errore) {
    // The file holds a password: private from its first byte, in a private
    // folder. Files QSettings writes later keep the mode of the one they replace.
    const mode_t maschera = ::umask(077);
    const auto s = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
    const QString cartella = QFileInfo(s->fileName()).absolutePath();
    // The folder is created now so its mode can be set to owner-only before the file is written.
    QDir().mkpath(cartella);
    QFile::setPermissions(cartella, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QFile::exists(s->fileName()))
        QFile::setPermissions(s->fileName(), QFile::ReadOwner | QFile::WriteOwner);
    s->setValue(nome, valore);
    // sync writes the file while mask 077 is still in force, and status() reflects that write.
    s->sync();
    ::umask(maschera);
    if (s->status() != QSettings::NoError) {
        // errore may be null here, unlike in other writers.
        if (errore)
            *errore = QStringLiteral("Impossibile scrivere il file \"%1\".").arg(s->fileName());
        return false;
    }
    return true;
}

QString DepositoImpostazioni::descrizione() const {
    return QStringLiteral("Password conservata nelle impostazioni della postazione "
                          "(nessun portachiavi di sistema disponibile).");
}

void DepositoImpostazioni::cancella(const QString& nome) {
    const auto s = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
    s->remove(nome);
}

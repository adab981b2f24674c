#include "DepositoImpostazioni.h"

#include "ImpostazioniPostazione.h"

#include <QFile>

std::optional<QString> DepositoImpostazioni::leggi(const QString& nome) {
    const auto s = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
    if (!s->contains(nome))
        return std::nullopt;
    return s->value(nome).toString();
}

bool DepositoImpostazioni::scrivi(const QString& nome, const QString& valore, QString* errore) {
    const auto s = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
    s->setValue(nome, valore);
    s->sync();
    if (s->status() != QSettings::NoError) {
        if (errore)
            *errore = QStringLiteral("Impossibile scrivere il file \"%1\".").arg(s->fileName());
        return false;
    }
    QFile::setPermissions(s->fileName(), QFile::ReadOwner | QFile::WriteOwner);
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

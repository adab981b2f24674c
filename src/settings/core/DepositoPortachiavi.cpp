/*
 * Keeps secrets in the system keychain through QtKeychain, under the service "Pralo/" plus the
 * program name. A DepositoImpostazioni serves as fallback. Each call runs a keychain job and waits
 * for it. Once a job fails with a code that manca() accepts, m_senzaPortachiavi stays set for this
 * object. From then on, every call goes straight to the settings file.
 */
#include "DepositoPortachiavi.h"

#include "Sessione.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

// Runs a keychain job to its end; the job reports on the event loop.
QKeychain::Error esegui(QKeychain::Job& lavoro) {
    // A local event loop waits for finished. User input is excluded, so the operator cannot act on
    // the windows while waiting.
    QEventLoop attesa;
    QObject::connect(&lavoro, &QKeychain::Job::finished, &attesa, &QEventLoop::quit);
    // The job is a local object, so it must not delete itself when it finishes.
    lavoro.setAutoDelete(false);
    lavoro.start();
    attesa.exec(QEventLoop::ExcludeUserInputEvents);
    return lavoro.error();
}

// These three codes mean no usable keychain. Other codes, such as a missing entry, leave the
// keychain in use.
bool manca(QKeychain::Error errore) {
    return errore == QKeychain::NoBackendAvailable || errore == QKeychain::NotImplemented ||
           errore == QKeychain::OtherError;
}

} // namespace

QString DepositoPortachiavi::servizio() const {
    // This name falls back to "Donatori" exactly as the settings file does.
    const QString programma =
        sessione().NomeProgramma.isEmpty() ? QStringLiteral("Donatori") : sessione().NomeProgramma;
    return QStringLiteral("Pralo/") + programma;
}

std::optional<QString> DepositoPortachiavi::leggi(const QString& nome) {
    if (!m_senzaPortachiavi) {
        QKeychain::ReadPasswordJob lavoro(servizio());
        lavoro.setKey(nome);
        const QKeychain::Error errore = esegui(lavoro);
        // When the keychain has no entry, the settings file is read too, so a secret kept there
        // earlier is still found.
        if (errore == QKeychain::NoError)
            return lavoro.textData();
        m_senzaPortachiavi = manca(errore);
    }
    return m_riserva.leggi(nome);
}

bool DepositoPortachiavi::scrivi(const QString& nome, const QString& valore, QString* errore) {
    if (!m_senzaPortachiavi) {
        QKeychain::WritePasswordJob lavoro(servizio());
        lavoro.setKey(nome);
        lavoro.setTextData(valore);
        const QKeychain::Error esito = esegui(lavoro);
        if (esito == QKeychain::NoError) {
            // After a keychain write, any copy in the settings file is removed, so the secret
            // lives in one place.
            m_riserva.cancella(nome);
            return true;
        }
        m_senzaPortachiavi = manca(esito);
        // The keychain answered but refused: its reason is reported and the settings file is not
        // used.
        if (!m_senzaPortachiavi) {
            if (errore)
                *errore = QStringLiteral("Portachiavi di sistema: ") + lavoro.errorString();
            return false;
        }
    }
    return m_riserva.scrivi(nome, valore, errore);
}

QString DepositoPortachiavi::descrizione() const {
    return m_senzaPortachiavi ? m_riserva.descrizione()
                              : QStringLiteral("Password conservata nel portachiavi di sistema.");
}

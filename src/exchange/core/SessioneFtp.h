#pragma once

#include "ContoFtp.h"

#include <QString>
#include <QStringList>

#include <functional>

/// A session with the provincial office's FTP server, through libcurl:
/// passive mode, binary transfers (the files already carry the office's CR LF
/// and must arrive byte for byte), explicit TLS when the server offers it
/// (plain FTP otherwise: then the account travels in the clear), and a time
/// limit on every network step, so a silent server never hangs the window.
class SessioneFtp {
public:
    SessioneFtp();
    ~SessioneFtp();
    SessioneFtp(const SessioneFtp&) = delete;
    SessioneFtp& operator=(const SessioneFtp&) = delete;

    /// Connects, logs in and enters the remote folder. False with the
    /// reason (never the password) on failure.
    [[nodiscard]] bool apri(const ContoFtp& conto, QString* errore);
    bool aperta() const { return m_curl != nullptr; }
    /// Whether the session is protected by TLS.
    bool cifrata() const { return m_cifrata; }

    /// Uploads a local file under the given name into the remote folder.
    [[nodiscard]] bool invia(const QString& fileLocale, const QString& nomeRemoto, QString* errore);
    /// The names of the files in the remote folder.
    [[nodiscard]] bool elenco(QStringList* nomi, QString* errore);
    /// Sends QUIT and closes; nothing happens when no session is open.
    void chiudi();

    /// Seconds allowed for connecting and for each answer of the server.
    int limiteSecondi = 30;
    /// Bytes sent and total, while a file goes up; the window keeps alive.
    std::function<void(qint64 inviati, qint64 totale)> suAvanzamento;

private:
    QString indirizzo(const QString& nome) const;
    [[nodiscard]] bool esegui(QString* errore);

    void* m_curl = nullptr;
    ContoFtp m_conto;
    bool m_cifrata = false;
    QString m_ultimoErrore;
};

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

/// The SMS gateway: credit, history and sending, by HTTP GET to the
/// configured address (HTTPS when it says so). Values travel URL-encoded.
/// The account's password is in every request's query, so no request is
/// ever logged with its query.
class GatewaySms {
public:
    GatewaySms(QString indirizzo, QString utente, QString password);

    /// The gateway of the installation with the account this workstation
    /// keeps (the options screen's user, the password in its secret store).
    static GatewaySms DellaPostazione();
    /// The gateway of the installation with its test account, for the
    /// options' "TEST".
    static GatewaySms DiProva();

    /// Whether an address is configured at all; without one nothing can be
    /// asked, whatever the Internet connection.
    bool configurato() const;
    static const QString kNonConfigurato;

    /// Why a request failed, in words, for a network error of Qt's.
    static QString MotivoErrore(int erroreRete, int statoHttp, int limiteSecondi);

    /// Seconds allowed for each request.
    int limiteSecondi = 20;

    /// The credit times 1.2; nothing, with the reason, when the gateway
    /// cannot be reached or answers something unreadable.
    std::optional<double> credito(QString* errore) const;
    /// The account's information as the gateway writes it; nothing, with
    /// the reason, when it cannot be reached.
    std::optional<QString> informazioniAccount(QString* errore) const;
    /// The history of the last 30 days as shown; nothing when it cannot be read.
    std::optional<QStringList> storico(const QDateTime& adesso, QString* errore) const;

    struct Esito {
        bool richiestaRiuscita = false;
        QString codice; ///< "HTTP_00", ..., "KO" when the answer has no code
    };
    /// Sends one message to an Italian mobile number (without "39").
    Esito invia(const QString& numero, const QString& testo, const QString& mittente) const;

    /// The address of a request: the path and its values, encoded.
    QUrl indirizzo(const QString& percorso, const QList<QPair<QString, QString>>& valori) const;

private:
    std::optional<QStringList> righeAccount(QString* errore) const;
    std::optional<QStringList> chiedi(const QUrl& url, QString* errore) const;

    QString m_indirizzo;
    QString m_utente;
    QString m_password;
};

/*
 * Builds the gateway's account-information request from the installation values. It sends the
 * request with its own network manager and reports the outcome through the risposta signal. When
 * the address is not usable, the signal carries a configuration message instead of a network
 * answer.
 */
#include "VerificaAccountSMS.h"

#include "Installazione.h"

#include <QNetworkReply>
#include <QTimer>

VerificaAccountSMS::VerificaAccountSMS(QObject* parent) : QObject(parent) {
    // A transfer that moves no data for 20 seconds is aborted and reported as an error.
    m_rete.setTransferTimeout(20000);
}

QUrl VerificaAccountSMS::indirizzo(const QString& base, const QString& utente, const QString& password) {
    QUrl url(base.trimmed());
    if (base.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty())
        return {};
    QString percorso = url.path();
    while (percorso.endsWith(QLatin1Char('/')))
        percorso.chop(1);
    url.setPath(percorso + kPercorso);
    // Both values are percent-encoded, so an & or = in a password stays inside its own parameter.
    url.setQuery(QStringLiteral("username=%1&password=%2")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(utente)),
                          QString::fromLatin1(QUrl::toPercentEncoding(password))));
    return url;
}

void VerificaAccountSMS::avvia() {
    const Installazione& valori = installazione();
    const QUrl url = indirizzo(valori.indirizzoSMS, valori.utenteTestSMS, valori.passwordTestSMS);
    if (url.isEmpty()) {
        // The signal is deferred to the event loop, so the failure arrives after avvia returns, as
        // a network answer would.
        QTimer::singleShot(0, this, [this] {
            emit risposta(QStringLiteral("Indirizzo del servizio SMS non configurato "
                                         "(chiave \"IndirizzoSMS\" di LUMA-riservato.ini)."),
                          false);
        });
        return;
    }
    QNetworkReply* risposta = m_rete.get(QNetworkRequest(url));
    connect(risposta, &QNetworkReply::finished, this, [this, risposta] {
        // deleteLater frees the reply only once control returns to the event loop, so reading it
        // below is still valid.
        risposta->deleteLater();
        const QString corpo = QString::fromUtf8(risposta->readAll()).trimmed();
        if (risposta->error() != QNetworkReply::NoError) {
            emit this->risposta(QStringLiteral("Servizio SMS non raggiungibile: ") + risposta->errorString(),
                                false);
            return;
        }
        emit this->risposta(corpo, true);
    });
}

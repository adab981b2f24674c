#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

/// The "TEST" of the SMS settings: asks the gateway for the information of
/// the installation's test account and reports the answer's text. The
/// gateway's address and the account come from the installation values,
/// never from the program.
class VerificaAccountSMS : public QObject {
    Q_OBJECT
public:
    inline static const QString kPercorso = QStringLiteral("/smsMaster/getInfoUtente.do");

    explicit VerificaAccountSMS(QObject* parent = nullptr);

    /// The request for the account, or an empty address when the gateway is
    /// not configured.
    static QUrl indirizzo(const QString& base, const QString& utente, const QString& password);

    /// Sends the request; risposta() follows with the answer or the reason it failed.
    void avvia();

signals:
    void risposta(const QString& testo, bool riuscita);

private:
    QNetworkAccessManager m_rete;
};

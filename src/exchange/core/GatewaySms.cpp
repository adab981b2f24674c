/*
 * Talks to an SMS gateway by HTTP GET and reads its line-based answers. DellaPostazione and
 * DiProva fill the address, user and password from the installation's settings and secret store.
 * indirizzo() builds each request's URL, and chiedi() runs it synchronously in a local event loop,
 * then splits the body into lines. credito, informazioniAccount, storico and invia each send one
 * request and read the lines they need through RisposteSms. Every failure comes back as
 * std::nullopt with the reason written through the caller's errore pointer; invia instead returns
 * an Esito.
 */
#include "GatewaySms.h"

#include "DepositoSegreti.h"
#include "ImpostazioniPostazione.h"
#include "Installazione.h"
#include "RisposteSms.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrlQuery>

GatewaySms::GatewaySms(QString indirizzo, QString utente, QString password)
    : m_indirizzo(std::move(indirizzo)), m_utente(std::move(utente)), m_password(std::move(password)) {}

GatewaySms GatewaySms::DellaPostazione() {
    const auto varie = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
    // A password the secret store does not hold becomes an empty string, so the gateway is still
    // built and the request goes out without one.
    return GatewaySms(installazione().indirizzoSMS, varie->value(QStringLiteral("UserSMS")).toString(),
                      depositoSegreti().leggi(kSegretoPasswordSMS).value_or(QString()));
}

GatewaySms GatewaySms::DiProva() {
    const Installazione& valori = installazione();
    return GatewaySms(valori.indirizzoSMS, valori.utenteTestSMS, valori.passwordTestSMS);
}

const QString GatewaySms::kNonConfigurato = QStringLiteral(
    "Indirizzo del servizio SMS non configurato (chiave \"IndirizzoSMS\" di LUMA-riservato.ini).");

bool GatewaySms::configurato() const {
    // The address counts only if it parses and names a host. A bare host name typed without a
    // scheme parses as a path with an empty host, so it reads as not configured.
    const QUrl url(m_indirizzo.trimmed());
    return url.isValid() && !url.host().isEmpty();
}

QString GatewaySms::MotivoErrore(int erroreRete, int statoHttp, int limiteSecondi) {
    // The int is cast back to Qt's enum. Codes not listed fall to the HTTP status: an error with
    // status 500 gives "il server ha risposto HTTP 500", and status 0 gives the generic network
    // error.
    switch (QNetworkReply::NetworkError(erroreRete)) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connessione rifiutata");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connessione chiusa dal server");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("server non trovato");
    // A transfer timeout set on the manager ends the reply as OperationCanceledError, so both
    // codes give the same text with the seconds limit.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("nessuna risposta entro %1 secondi").arg(limiteSecondi);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("certificato del server non accettato");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QStringLiteral("rete non disponibile");
    case QNetworkReply::AuthenticationRequiredError:
        return QStringLiteral("accesso negato dal server");
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("pagina non trovata sul server (HTTP 404)");
    default:
        break;
    }
    return statoHttp > 0 ? QStringLiteral("il server ha risposto HTTP %1").arg(statoHttp)
                         : QStringLiteral("errore di rete");
}

QUrl GatewaySms::indirizzo(const QString& percorso, const QList<QPair<QString, QString>>& valori) const {
    QUrl url(m_indirizzo.trimmed());
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + percorso);
    QStringList coppie;
    for (const auto& [chiave, valore] : valori)
        coppie << chiave + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(valore));
    // StrictMode takes the joined text as already encoded, so the percent escapes are not encoded
    // a second time.
    url.setQuery(coppie.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

std::optional<QStringList> GatewaySms::chiedi(const QUrl& url, QString* errore) const {
    // This is the same test configurato() makes, so a blank or host-less address fails here before
    // any network access.
    if (!url.isValid() || url.host().isEmpty()) {
        *errore = kNonConfigurato;
        return std::nullopt;
    }
    QNetworkAccessManager rete;
    // The limit is in milliseconds: the default of 20 seconds is 20000.
    rete.setTransferTimeout(limiteSecondi * 1000);
    QNetworkRequest richiesta(url);
    // A gateway with a certificate of its own: its authority may be named.
    const QString autorita = qEnvironmentVariable("LUMA_SMS_CAINFO");
    // When the variable names a file, its certificates are added to the default authorities rather
    // than replacing them.
    if (!autorita.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromPath(autorita));
        richiesta.setSslConfiguration(ssl);
    }
    QNetworkReply* risposta = rete.get(richiesta);
    QEventLoop attesa;
    QObject::connect(risposta, &QNetworkReply::finished, &attesa, &QEventLoop::quit);
    // The call blocks until the reply finishes. The loop still handles network and timer events,
    // but user input waits.
    attesa.exec(QEventLoop::ExcludeUserInputEvents);
    // deleteLater only schedules the deletion, so the reply is still read below.
    risposta->deleteLater();
    // Any Qt error, an HTTP error status included, ends here with no lines returned.
    if (risposta->error() != QNetworkReply::NoError) {
        // Qt's error text may quote the address, password and all: only
        // the host, the path and the kind of failure are told.
        const int stato = risposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        *errore = QStringLiteral("Servizio SMS non raggiungibile (%1%2): %3")
                      .arg(url.host(), url.path(), MotivoErrore(risposta->error(), stato, limiteSecondi));
        return std::nullopt;
    }
    // The split accepts both LF and CRLF. A body ending in a newline leaves an empty last element.
    return QString::fromUtf8(risposta->readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
}

// The credit and the account information come from this same request.
std::optional<QStringList> GatewaySms::righeAccount(QString* errore) const {
    return chiedi(indirizzo(QStringLiteral("/smsMaster/getInfoUtente.do"),
                            {{"username", m_utente}, {"password", m_password}}),
                  errore);
}

std::optional<QString> GatewaySms::informazioniAccount(QString* errore) const {
    const std::optional<QStringList> righe = righeAccount(errore);
    if (!righe)
        return std::nullopt;
    // The lines are rejoined with LF and trimmed, so surrounding blank lines vanish.
    return righe->join(QLatin1Char('\n')).trimmed();
}

std::optional<double> GatewaySms::credito(QString* errore) const {
    const std::optional<QStringList> righe = righeAccount(errore);
    if (!righe)
        return std::nullopt;
    const QStringList valori = RisposteSms::LeggiTag(*righe, QStringLiteral("<CREDITO>"));
    // Only the first <CREDITO> value is read; when there is none, "0" is parsed instead.
    const std::optional<double> credito = RisposteSms::Credito(valori.value(0, QStringLiteral("0")));
    if (!credito)
        *errore = QStringLiteral("Credito non leggibile nella risposta del servizio SMS: «%1»")
                      .arg(valori.value(0));
    return credito;
}

std::optional<QStringList> GatewaySms::storico(const QDateTime& adesso, QString* errore) const {
    const QString formato = QStringLiteral("dd.MM.yyyy");
    // The window runs from 30 days before adesso up to adesso, both written day first as
    // dd.MM.yyyy.
    const std::optional<QStringList> righe =
        chiedi(indirizzo(QStringLiteral("/smsMaster/statisticheUtente.do"),
                         {{"username", m_utente},
                          {"password", m_password},
                          {"dadata", adesso.addDays(-30).toString(formato)},
                          {"adata", adesso.toString(formato)}}),
               errore);
    if (!righe)
        return std::nullopt;
    return RisposteSms::RigheStorico(*righe);
}

GatewaySms::Esito GatewaySms::invia(const QString& numero, const QString& testo,
                                    const QString& mittente) const {
    QString errore;
    // The number gets "39" in front, and the user goes under the key "user", unlike the "username"
    // used by the other requests.
    const std::optional<QStringList> righe = chiedi(
        indirizzo(QStringLiteral("/smsMaster/invioSmsHttp.do"), {{"user", m_utente},
                                                                 {"password", m_password},
                                                                 {"numero", QStringLiteral("39") + numero},
                                                                 {"testo", testo},
                                                                 {"mittente", mittente}}),
        &errore);
    // When the request fails, richiestaRiuscita is false with an empty code, and the error text is
    // not returned.
    if (!righe)
        return {false, {}};
    const QStringList codici = RisposteSms::LeggiTag(*righe, QStringLiteral("<CODICE>"));
    // A reachable gateway whose answer has no <CODICE>, or an empty first one, yields "KO".
    return {true, codici.isEmpty() || codici.first().isEmpty() ? QStringLiteral("KO") : codici.first()};
}

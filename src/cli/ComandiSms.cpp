/*
 * Implements "sms credito" and "sms storico", which query the SMS gateway configured for this
 * workstation without touching the database. A failed request prints its error and returns
 * kFallito.
 */
#include "ComandiSms.h"

#include "GatewaySms.h"
#include "RisposteSms.h"

#include <QLocale>

namespace {

int credito(Contesto& c) {
    QString errore;
    const std::optional<double> credito = GatewaySms::DellaPostazione().credito(&errore);
    if (!credito) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    // The credit is shown in Italian currency format with the euro sign.
    c.out << "Credito Residuo: " << QLocale(QLocale::Italian).toCurrencyString(*credito, QStringLiteral("€"))
          << Qt::endl;
    return kRiuscito;
}

int storico(Contesto& c) {
    QString errore;
    const std::optional<QStringList> righe =
        GatewaySms::DellaPostazione().storico(QDateTime::currentDateTime(), &errore);
    if (!righe) {
        c.err << "IMPOSSIBILE SCARICARE LE STATISTICHE: " << errore << Qt::endl;
        return kFallito;
    }
    c.out << "STORICO ULTIMI 30 GIORNI" << Qt::endl << RisposteSms::kSeparatore << Qt::endl;
    for (const QString& riga : *righe)
        c.out << riga << Qt::endl;
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiSms() {
    return {
        {{QStringLiteral("sms"), QStringLiteral("credito")},
         QStringLiteral("il credito residuo dell'account SMS della sezione"),
         {},
         credito},
        {{QStringLiteral("sms"), QStringLiteral("storico")},
         QStringLiteral("gli SMS degli ultimi 30 giorni secondo il servizio SMS"),
         {},
         storico},
    };
}

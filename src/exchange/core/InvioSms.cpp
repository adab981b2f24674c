/*
 * Sends one message to each sendable number through the gateway, logging a coloured line and two
 * progress steps per number, then a summary block with the sent and failed counts.
 */
#include "InvioSms.h"

#include "RisposteSms.h"

void InvioSms::scrivi(const QString& riga, Colore colore) {
    if (suRiga)
        suRiga(riga, colore);
}

InvioSms::Conteggi InvioSms::invia(const QStringList& cellulari, const QString& testo,
                                   const QString& mittente) {
    Conteggi conteggi;
    int massimo = 0;
    // The maximum counts two steps for each sendable number, one before its request and one after,
    // so the bar ends after the last reply; numbers not starting with '3' add no steps.
    for (const QString& cellulare : cellulari)
        massimo += Inviabile(cellulare) ? 2 : 0;
    int passo = 0;
    const auto avanza = [&] {
        if (suAvanzamento)
            suAvanzamento(++passo, massimo);
    };
    int k = 0;
    for (const QString& cellulare : cellulari) {
        if (!Inviabile(cellulare))
            continue;
        avanza();
        scrivi(QStringLiteral("Invio SMS n° %1 al %2").arg(++k).arg(cellulare.trimmed()), Colore::Blu);
        // Spaces are removed only from the number given to the gateway, while the log shows it
        // trimmed and numeriInviati keeps it as stored.
        QString numero = cellulare.trimmed();
        numero.remove(QLatin1Char(' '));
        const GatewaySms::Esito esito = m_gateway.invia(numero, testo, mittente);
        // There are three outcomes: the request itself failed; the gateway answered HTTP_00 and
        // the message counts as sent; or another code came back, which counts as failed and is
        // logged with its description.
        if (!esito.richiestaRiuscita) {
            scrivi(QStringLiteral("### INVIO FALLITO! ###"), Colore::Rosso);
            ++conteggi.falliti;
        } else if (esito.codice == QLatin1String("HTTP_00")) {
            scrivi(RisposteSms::TestoCodice(esito.codice), Colore::Verde);
            ++conteggi.inviati;
            conteggi.numeriInviati << cellulare;
        } else {
            scrivi(RisposteSms::TestoCodice(esito.codice), Colore::Rosso);
            ++conteggi.falliti;
        }
        avanza();
    }
    const QString linea(61, QLatin1Char('-'));
    const QString rientro(20, QLatin1Char(' '));
    scrivi(linea, Colore::Nero);
    scrivi(QStringLiteral(" Invio SMS Terminato:"), Colore::Nero);
    scrivi(rientro + QString::number(conteggi.inviati) +
               (conteggi.inviati == 1 ? QStringLiteral(" SMS inviato") : QStringLiteral(" SMS inviati")),
           Colore::Nero);
    scrivi(rientro + QString::number(conteggi.falliti) +
               (conteggi.falliti == 1 ? QStringLiteral(" SMS fallito") : QStringLiteral(" SMS falliti")),
           Colore::Nero);
    scrivi(linea, Colore::Nero);
    return conteggi;
}

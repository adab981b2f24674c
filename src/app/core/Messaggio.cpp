/*
 * Routes every message request through one process-wide responder pointer, which starts at a
 * fallback that prints to standard error and answers with the default button.
 */
#include "Messaggio.h"

#include <QTextStream>

namespace {

class RisponditoreSuStderr final : public RisponditoreMessaggi {
public:
    Risposta rispondi(const RichiestaMessaggio& richiesta) override {
        QTextStream err(stderr);
        QString testo = richiesta.testo;
        // CR LF pairs and lone CRs both become LF, so the text prints on separate lines.
        testo.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        err << richiesta.titolo << ": " << testo << Qt::endl;
        if (!richiesta.dettagli.isEmpty())
            err << richiesta.dettagli << Qt::endl;
        return richiesta.rispostaPredefinita();
    }
};

// A namespace-scope object living for the whole process, so the pointer can always be reset to it.
RisponditoreSuStderr risponditoreDiRiserva;
RisponditoreMessaggi* risponditoreAttuale = &risponditoreDiRiserva;

} // namespace

Risposta RichiestaMessaggio::rispostaPredefinita() const {
    switch (pulsanti) {
    case Pulsanti::Ok:
        return Risposta::Ok;
    case Pulsanti::OkCancel:
        // secondoPredefinito picks the second button: OkCancel gives Cancel, YesNo and YesNoCancel
        // give No.
        return secondoPredefinito ? Risposta::Cancel : Risposta::Ok;
    case Pulsanti::YesNo:
    case Pulsanti::YesNoCancel:
        return secondoPredefinito ? Risposta::No : Risposta::Yes;
    }
    // Reached only for a value outside the enum.
    return Risposta::Ok;
}

Risposta Messaggio(const QString& testo, const QString& titolo, Pulsanti pulsanti, Icona icona,
                   bool secondoPredefinito) {
    return risponditoreAttuale->rispondi({testo, titolo, pulsanti, icona, secondoPredefinito, {}});
}

void MessaggioConDettagli(const QString& testo, const QString& titolo, const QString& dettagli, Icona icona) {
    risponditoreAttuale->rispondi({testo, titolo, Pulsanti::Ok, icona, false, dettagli});
}

RisponditoreMessaggi* ImpostaRisponditoreMessaggi(RisponditoreMessaggi* risponditore) {
    RisponditoreMessaggi* precedente = risponditoreAttuale;
    risponditoreAttuale = risponditore ? risponditore : &risponditoreDiRiserva;
    // The fallback is reported as nullptr, so passing the returned value back always restores the
    // earlier state, fallback included.
    return precedente == &risponditoreDiRiserva ? nullptr : precedente;
}

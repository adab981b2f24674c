#pragma once

#include "GatewaySms.h"

#include <QString>
#include <QStringList>

#include <functional>

/// The reminder messages to a selection of donors: one request a donor
/// whose mobile number starts with "3", a coloured line for each, a summary.
class InvioSms {
public:
    enum class Colore { Blu, Verde, Rosso, Nero };

    explicit InvioSms(const GatewaySms& gateway) : m_gateway(gateway) {}

    std::function<void(const QString& riga, Colore colore)> suRiga;
    /// Value and maximum of the progress bar (two steps a message).
    std::function<void(int valore, int massimo)> suAvanzamento;

    struct Conteggi {
        int inviati = 0;
        int falliti = 0;
        QStringList numeriInviati; ///< as stored, of the messages the gateway accepted
    };
    /// cellulari: the STELEFONO2 of the selection, in its order.
    Conteggi invia(const QStringList& cellulari, const QString& testo, const QString& mittente);

    /// Numbers a message can go to: Italian mobiles, those starting with "3".
    static bool Inviabile(const QString& cellulare) {
        return cellulare.trimmed().startsWith(QLatin1Char('3'));
    }

private:
    void scrivi(const QString& riga, Colore colore);
    const GatewaySms& m_gateway;
};

#pragma once

#include "Messaggio.h"

#include <QList>
#include <QQueue>

/// Answers Messaggio() from a script and records every request, so a test
/// can check what the operator would have been asked. Installs itself for
/// its lifetime. Without scripted answers it takes each box's default button.
class RisponditoreProva final : public RisponditoreMessaggi {
public:
    RisponditoreProva() { m_precedente = ImpostaRisponditoreMessaggi(this); }
    ~RisponditoreProva() override { ImpostaRisponditoreMessaggi(m_precedente); }

    void accoda(Risposta risposta) { m_risposte.enqueue(risposta); }
    const QList<RichiestaMessaggio>& richieste() const { return m_richieste; }
    QStringList testi() const {
        QStringList elenco;
        for (const RichiestaMessaggio& r : m_richieste)
            elenco << r.testo;
        return elenco;
    }
    void azzera() { m_richieste.clear(); }

    Risposta rispondi(const RichiestaMessaggio& richiesta) override {
        m_richieste << richiesta;
        return m_risposte.isEmpty() ? richiesta.rispostaPredefinita() : m_risposte.dequeue();
    }

private:
    RisponditoreMessaggi* m_precedente = nullptr;
    QQueue<Risposta> m_risposte;
    QList<RichiestaMessaggio> m_richieste;
};

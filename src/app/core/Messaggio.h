#pragma once

#include <QString>

/// The one door to modal message boxes. Rules call Messaggio(); who answers
/// depends on the process: the program installs a responder that shows a real
/// box, the command line one that prints, the tests one that answers from a
/// script and records what was asked.

enum class Pulsanti { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icona { Errore, Avviso, Domanda, Informazione };
enum class Risposta { Ok, Cancel, Yes, No };

struct RichiestaMessaggio {
    QString testo;
    QString titolo;
    Pulsanti pulsanti = Pulsanti::Ok;
    Icona icona = Icona::Informazione;
    bool secondoPredefinito = false;
    QString dettagli; ///< optional text shown under the message, e.g. the engine's own words

    /// The answer of the default button, used when nobody can be asked.
    Risposta rispostaPredefinita() const;
};

/// Answers message requests. One instance is installed for the whole process.
class RisponditoreMessaggi {
public:
    virtual ~RisponditoreMessaggi() = default;
    virtual Risposta rispondi(const RichiestaMessaggio& richiesta) = 0;
};

/// Shows a modal message and returns the button pressed.
Risposta Messaggio(const QString& testo, const QString& titolo, Pulsanti pulsanti = Pulsanti::Ok,
                   Icona icona = Icona::Informazione, bool secondoPredefinito = false);

/// Shows an error with details underneath (the technical cause) and an OK button.
void MessaggioConDettagli(const QString& testo, const QString& titolo, const QString& dettagli,
                          Icona icona = Icona::Errore);

/// Installs the responder used by Messaggio(); nullptr restores the default
/// one, which writes the message on standard error and takes the default
/// button. Returns the responder that was installed before.
RisponditoreMessaggi* ImpostaRisponditoreMessaggi(RisponditoreMessaggi* risponditore);

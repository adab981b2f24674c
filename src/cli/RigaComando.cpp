/*
 * Parses the arguments against the list of commands in two passes. The first pass collects the
 * positional words, skipping the values of options that take one, and picks the command whose
 * words match the longest prefix of them. The second pass fills a Contesto with flags and values,
 * checking each option against the common ones and those of the chosen command only. It then
 * handles --help, an unknown command and extra words, and hands the Contesto to the command's
 * esegui.
 */
#include "RigaComando.h"

namespace {

// Accepted with every command and searched first, so a command option with one of these names is
// never reached.
const QList<OpzioneComando> kOpzioniComuni = {
    {QStringLiteral("database"), true, QStringLiteral("percorso del database (predefinito: da LUMA.ini)")},
    {QStringLiteral("server"), true,
     QStringLiteral("server Firebird (predefinito: da LUMA.ini; vuoto = locale)"), true},
    {QStringLiteral("help"), false, QStringLiteral("mostra questo aiuto")},
};

// The pointer refers into kOpzioniComuni or the command's own list and is valid as long as they
// are.
const OpzioneComando* trovaOpzione(const Comando* comando, const QString& nome) {
    for (const OpzioneComando& opzione : kOpzioniComuni) {
        if (opzione.nome == nome)
            return &opzione;
    }
    if (comando) {
        for (const OpzioneComando& opzione : comando->opzioni) {
            if (opzione.nome == nome)
                return &opzione;
        }
    }
    return nullptr;
}

// The command whose words open the list of positional words, longest first.
const Comando* trovaComando(const QList<Comando>& comandi, const QStringList& parole) {
    // Strict ">" keeps the first of equally long matches; for the words "db create x", "db create"
    // wins over "db".
    const Comando* trovato = nullptr;
    for (const Comando& comando : comandi) {
        if (parole.size() >= comando.parole.size() &&
            parole.mid(0, comando.parole.size()) == comando.parole &&
            (!trovato || comando.parole.size() > trovato->parole.size()))
            trovato = &comando;
    }
    return trovato;
}

} // namespace

QString TestoAiuto(const QList<Comando>& comandi) {
    QString testo = QStringLiteral("Uso: luma COMANDO [opzioni]\n\nOpzioni comuni:\n");
    // Each line reads "  --nome VALORE  aiuto", without VALORE for a flag.
    for (const OpzioneComando& opzione : kOpzioniComuni)
        testo +=
            QStringLiteral("  --%1%2  %3\n")
                .arg(opzione.nome, opzione.conValore ? QStringLiteral(" VALORE") : QString(), opzione.aiuto);
    testo += QStringLiteral("\nComandi:\n");
    for (const Comando& comando : comandi) {
        testo += QStringLiteral("  %1\n      %2\n")
                     .arg(comando.parole.join(QLatin1Char(' ')), comando.descrizione);
        for (const OpzioneComando& opzione : comando.opzioni)
            testo += QStringLiteral("      --%1%2  %3\n")
                         .arg(opzione.nome, opzione.conValore ? QStringLiteral(" VALORE") : QString(),
                              opzione.aiuto);
    }
    return testo;
}

int EseguiRigaComando(const QList<Comando>& comandi, const QStringList& argomenti, QTextStream& out,
                      QTextStream& err) {
    // First pass: the positional words tell the command, whose options the
    // second pass needs to know which ones take a value.
    QStringList parole;
    for (int i = 0; i < argomenti.size(); ++i) {
        const QString& argomento = argomenti.at(i);
        if (argomento.startsWith(QLatin1String("--"))) {
            const QString nome = argomento.mid(2).section(QLatin1Char('='), 0, 0);
            // The command is guessed from the words seen so far. An option before the command
            // words matches no command, so any command's option with that name decides whether the
            // next argument is its value. For example, in "--anno 2026 statistiche" the word 2026
            // is skipped.
            const OpzioneComando* opzione = trovaOpzione(trovaComando(comandi, parole), nome);
            if (!opzione) {
                for (const Comando& comando : comandi) {
                    if ((opzione = trovaOpzione(&comando, nome)))
                        break;
                }
            }
            // Unknown options consume nothing here; the second pass reports them.
            if (opzione && opzione->conValore && !argomento.contains(QLatin1Char('=')))
                ++i;
        } else {
            parole << argomento;
        }
    }
    const Comando* comando = trovaComando(comandi, parole);

    Contesto contesto(out, err);
    for (int i = 0; i < argomenti.size(); ++i) {
        const QString& argomento = argomenti.at(i);
        if (!argomento.startsWith(QLatin1String("--")))
            continue;
        const QString nome = argomento.mid(2).section(QLatin1Char('='), 0, 0);
        // Only the final command counts now, so another command's option is refused.
        const OpzioneComando* opzione = trovaOpzione(comando, nome);
        if (!opzione) {
            err << "Opzione sconosciuta: " << argomento << Qt::endl << "Vedere: luma --help" << Qt::endl;
            return kUsoErrato;
        }
        if (!opzione->conValore) {
            contesto.flag.insert(nome);
        } else if (argomento.contains(QLatin1Char('='))) {
            // Everything after the first '=' is kept: "--x=a=b" gives "a=b".
            contesto.valori.insert(nome, argomento.section(QLatin1Char('='), 1));
        } else if (i + 1 < argomenti.size()) {
            // The next argument is taken as the value even if it starts with "--"; a repeated
            // option overwrites the earlier value.
            contesto.valori.insert(nome, argomenti.at(++i));
        } else {
            err << "Manca il valore dell'opzione --" << nome << Qt::endl;
            return kUsoErrato;
        }
        // "--anno=" or a value of blanks is refused unless vuotoAmmesso is set.
        if (opzione->conValore && !opzione->vuotoAmmesso && contesto.valori.value(nome).trimmed().isEmpty()) {
            err << "L'opzione --" << nome << " non può essere vuota." << Qt::endl;
            return kUsoErrato;
        }
    }
    // Help is honoured only after every option parsed, so an unknown option still fails first; it
    // needs no command.
    if (contesto.flag.contains(QStringLiteral("help"))) {
        out << TestoAiuto(comandi);
        return kRiuscito;
    }
    if (!comando) {
        err << (parole.isEmpty() ? QStringLiteral("Nessun comando indicato.")
                                 : QStringLiteral("Comando sconosciuto: ") + parole.join(QLatin1Char(' ')))
            << Qt::endl
            << "Vedere: luma --help" << Qt::endl;
        return kUsoErrato;
    }
    contesto.argomenti = parole.mid(comando->parole.size());
    // With the default argomenti of 0, any word after the command's own is refused.
    if (contesto.argomenti.size() > comando->argomenti) {
        err << "Parole non previste dopo \"" << comando->parole.join(QLatin1Char(' '))
            << "\": " << contesto.argomenti.mid(comando->argomenti).join(QLatin1Char(' ')) << Qt::endl
            << "Vedere: luma --help" << Qt::endl;
        return kUsoErrato;
    }
    return comando->esegui(contesto);
}

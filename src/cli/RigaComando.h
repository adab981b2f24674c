#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

class Contesto;

/// An option a command accepts: "--nome VALORE" or the flag "--nome".
struct OpzioneComando {
    QString nome;
    bool conValore = true;
    QString aiuto;
    /// Whether an empty value means something; otherwise it is refused (an
    /// unset variable in a script must not silently mean the default).
    bool vuotoAmmesso = false;
};

/// A command of the companion, such as "db create".
struct Comando {
    QStringList parole;
    QString descrizione;
    QList<OpzioneComando> opzioni;
    std::function<int(Contesto&)> esegui;
    /// Words the command takes after its own; more are refused.
    int argomenti = 0;
};

/// Exit codes of the companion.
/// kParziale: done, but with records left out or changed, or files skipped.
enum CodiceUscita { kRiuscito = 0, kFallito = 1, kUsoErrato = 2, kParziale = 3 };

/// What the command line said, once parsed against the known commands.
class Contesto {
public:
    Contesto(QTextStream& out, QTextStream& err) : out(out), err(err) {}

    QString valore(const QString& nome, const QString& predefinito = {}) const {
        return valori.value(nome, predefinito);
    }
    bool ha(const QString& nome) const { return valori.contains(nome) || flag.contains(nome); }

    QMap<QString, QString> valori;
    QSet<QString> flag;
    QStringList argomenti; ///< words after the command's own
    QTextStream& out;
    QTextStream& err;
};

/// Parses the arguments (without the program name) and runs the command.
/// Options may stand before or after the command words.
int EseguiRigaComando(const QList<Comando>& comandi, const QStringList& argomenti, QTextStream& out,
                      QTextStream& err);

/// The usage text listing every command with its options.
QString TestoAiuto(const QList<Comando>& comandi);

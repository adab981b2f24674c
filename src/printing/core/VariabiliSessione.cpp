/*
 * Answers report variables, the logo path and the header memo from the current session; variable
 * names must match exactly, case included, and any other name yields nullopt.
 */
#include "VariabiliSessione.h"

#include "Sessione.h"

std::optional<QVariant> VariabiliSessione::variabile(const QString& nome) const {
    const Sessione& s = sessione();
    if (nome == QLatin1String("Sede"))
        return s.NomeSezione;
    if (nome == QLatin1String("Dati"))
        return s.DatiSezione.join(QLatin1Char('\n'));
    if (nome == QLatin1String("Data"))
        return s.DataOdierna;
    return std::nullopt;
}

QString VariabiliSessione::fileLogo() const {
    const Sessione& s = sessione();
    // An empty text when the list of print paths has no entry at the logo's index.
    return s.PercorsiStampa.value(Sessione::kIndiceLogo);
}

QString VariabiliSessione::intestazione() {
    const Sessione& s = sessione();
    QStringList righe{s.NomeSezione};
    righe += s.DatiSezione;
    return righe.join(QLatin1Char('\n'));
}

/*
 * Implements "sezioni add" and "sezioni list". Each handler opens a "cli" TDataMod connection,
 * delegates to ArchivioSezioni, and prints the result or the error with the shared exit codes.
 */
#include "ComandiSezioni.h"

#include "ArchivioSezioni.h"
#include "ParametriDaRiga.h"
#include "TDataMod.h"

namespace {

int aggiungiSezione(Contesto& c) {
    // Exactly two positional arguments, NOME then CITTA, are checked before connecting.
    if (c.argomenti.size() != 2) {
        c.err << "Uso: luma sezioni add NOME CITTA" << Qt::endl;
        return kUsoErrato;
    }
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    QString errore;
    const std::optional<int> id =
        ArchivioSezioni::Aggiungi(dataMod.DB(), c.argomenti.at(0), c.argomenti.at(1), &errore);
    // An empty optional means failure with errore set. Otherwise the new section's number is
    // printed.
    if (!id) {
        c.err << errore << Qt::endl;
        return kFallito;
    }
    c.out << "Sezione aggiunta: " << *id << Qt::endl;
    return kRiuscito;
}

int elencaSezioni(Contesto& c) {
    TDataMod dataMod(QStringLiteral("cli"));
    if (!ConnettiDaRiga(c, dataMod))
        return kFallito;
    const QList<ArchivioSezioni::Sezione> sezioni = ArchivioSezioni::Elenco(dataMod.DB());
    // No sections is still a success.
    if (sezioni.isEmpty()) {
        c.out << "Nessuna sezione." << Qt::endl;
        return kRiuscito;
    }
    // Prints one tab-separated line per section: number, name, city.
    for (const ArchivioSezioni::Sezione& sezione : sezioni)
        c.out << sezione.id << '\t' << sezione.nome << '\t' << sezione.citta << Qt::endl;
    return kRiuscito;
}

} // namespace

QList<Comando> ComandiSezioni() {
    return {
        {{QStringLiteral("sezioni"), QStringLiteral("add")},
         QStringLiteral("aggiunge una sezione dell'associazione: sezioni add NOME CITTA"),
         {},
         aggiungiSezione,
         2},
        {{QStringLiteral("sezioni"), QStringLiteral("list")},
         QStringLiteral("elenca le sezioni (numero, nome, città)"),
         {},
         elencaSezioni},
    };
}

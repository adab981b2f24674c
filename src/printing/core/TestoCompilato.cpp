/*
 * Parses a memo's text once into literal pieces and expression pieces, then evaluates them against
 * a context as often as needed. compila must succeed before valuta is called. aggregati gathers
 * the aggregate nodes of every expression piece.
 */
#include "TestoCompilato.h"

bool TestoCompilato::compila(const QString& testo, QString& errore) {
    m_pezzi.clear();
    QString letterale;
    qsizetype i = 0;
    while (i < testo.size()) {
        const QChar c = testo[i];
        if (c != QLatin1Char('[')) {
            letterale += c;
            ++i;
            continue;
        }
        // "[[" gives one literal "[", while a lone "]" outside an expression stays literal.
        if (i + 1 < testo.size() && testo[i + 1] == QLatin1Char('[')) {
            letterale += c;
            i += 2;
            continue;
        }
        // Find the closing bracket outside quotes.
        qsizetype fine = i + 1;
        QChar virgolette;
        // A bracket inside quotes does not close the expression: in "[Nome + ']']" the quoted "]"
        // stays in it. Either quote opens, and only the same one closes.
        while (fine < testo.size() && (!virgolette.isNull() || testo[fine] != QLatin1Char(']'))) {
            const QChar d = testo[fine];
            if (virgolette.isNull() && (d == QLatin1Char('\'') || d == QLatin1Char('"')))
                virgolette = d;
            else if (d == virgolette)
                virgolette = QChar();
            ++fine;
        }
        // For example, "Tot: [Somma" reaches the end without a closing bracket.
        if (fine >= testo.size()) {
            errore = QStringLiteral("Parentesi \"[\" non chiusa in \"%1\"").arg(testo);
            return false;
        }
        std::shared_ptr<Espressione> e = Espressione::analizza(testo.mid(i + 1, fine - i - 1), errore);
        if (!e)
            return false;
        // Literal characters gather until an expression starts, so no empty literal piece is ever
        // stored.
        if (!letterale.isEmpty())
            m_pezzi.push_back({letterale, nullptr});
        letterale.clear();
        m_pezzi.push_back({{}, std::move(e)});
        i = fine + 1;
    }
    if (!letterale.isEmpty())
        m_pezzi.push_back({letterale, nullptr});
    return true;
}

QString TestoCompilato::valuta(ContestoEspressione& contesto, QString& errore,
                               QString (*trasforma)(const QString&)) const {
    QString risultato;
    for (const Pezzo& p : m_pezzi) {
        if (!p.espressione) {
            risultato += p.letterale;
            continue;
        }
        const QString valore = Espressione::testoDi(p.espressione->valuta(contesto, errore));
        // The first failing expression stops evaluation, and the result is empty text.
        if (!errore.isEmpty())
            return {};
        // trasforma applies only to expression values, never to literal text.
        risultato += trasforma ? trasforma(valore) : valore;
    }
    return risultato;
}

std::vector<const Espressione::Nodo*> TestoCompilato::aggregati() const {
    std::vector<const Espressione::Nodo*> elenco;
    for (const Pezzo& p : m_pezzi)
        if (p.espressione)
            for (const Espressione::Nodo* n : p.espressione->aggregati())
                elenco.push_back(n);
    return elenco;
}

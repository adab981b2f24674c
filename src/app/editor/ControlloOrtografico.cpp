/*
 * Finds the Italian Hunspell dictionary once, at construction. It then underlines unknown words
 * block by block as the editor asks, and answers single-word checks and suggestions through the
 * same handle. With no dictionary, every word counts as correct, so nothing is underlined and no
 * suggestions come back.
 */
#include "ControlloOrtografico.h"

#include <QFile>
#include <QRegularExpression>

#include <hunspell/hunspell.h>

// Owns the Hunspell handle and frees it with the checker; the handle stays null when no dictionary
// was found.
struct ControlloOrtografico::Dizionario {
    Hunhandle* h = nullptr;
    ~Dizionario() {
        if (h)
            Hunspell_destroy(h);
    }
};

QStringList ControlloOrtografico::CartelleDizionari() {
    // A folder named in LUMA_DIZIONARI is searched before the two system folders.
    const QString propria = qEnvironmentVariable("LUMA_DIZIONARI");
    QStringList cartelle;
    if (!propria.isEmpty())
        cartelle << propria;
    return cartelle << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell/dicts");
}

ControlloOrtografico::ControlloOrtografico(QTextDocument* documento)
    : QSyntaxHighlighter(documento), m_dizionario(std::make_unique<Dizionario>()) {
    for (const QString& cartella : CartelleDizionari()) {
        const QString aff = cartella + QStringLiteral("/it_IT.aff");
        const QString dic = cartella + QStringLiteral("/it_IT.dic");
        // The first folder holding both it_IT.aff and it_IT.dic is used, and the folders after it
        // are not looked at.
        if (QFile::exists(aff) && QFile::exists(dic)) {
            m_dizionario->h =
                Hunspell_create(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
            break;
        }
    }
}

// Defined here, where Dizionario is a complete type, so the unique_ptr can destroy it.
ControlloOrtografico::~ControlloOrtografico() = default;

bool ControlloOrtografico::disponibile() const {
    return m_dizionario->h != nullptr;
}

bool ControlloOrtografico::corretta(const QString& parola) const {
    // Without a dictionary this answers true, which is what keeps highlightBlock and the context
    // menu from marking anything.
    return !disponibile() || Hunspell_spell(m_dizionario->h, parola.toUtf8().constData()) != 0;
}

QStringList ControlloOrtografico::suggerimenti(const QString& parola) const {
    QStringList elenco;
    if (!disponibile())
        return elenco;
    char** lista = nullptr;
    const int n = Hunspell_suggest(m_dizionario->h, &lista, parola.toUtf8().constData());
    // At most six suggestions are kept, but all n entries are still freed below.
    for (int i = 0; i < n && elenco.size() < 6; ++i)
        elenco << QString::fromUtf8(lista[i]);
    Hunspell_free_list(m_dizionario->h, &lista, n);
    return elenco;
}

void ControlloOrtografico::attiva(bool attivo) {
    m_attivo = attivo;
    // Redraws every block, so underlines appear or vanish at once when the operator toggles the
    // check.
    rehighlight();
}

void ControlloOrtografico::highlightBlock(const QString& testo) {
    if (!m_attivo || !disponibile())
        return;
    // Runs of letters and apostrophes make a word; digits and punctuation split words.
    static const QRegularExpression kParola(QStringLiteral("[\\p{L}']+"));
    QTextCharFormat errato;
    errato.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    errato.setUnderlineColor(Qt::red);
    for (auto it = kParola.globalMatch(testo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString parola = m.captured();
        // "dell'anno": the article is checked with its apostrophe, the rest alone.
        const qsizetype apostrofo = parola.indexOf(QLatin1Char('\''));
        // Example: "dell'anno" at offset 0 matches nine characters with the apostrophe at 4, so
        // only "anno" is checked and, if unknown, underlined from 0 + 9 - 4 = 5 for 4 characters.
        // A trailing apostrophe, as in "po'", is simply dropped.
        if (apostrofo >= 0 && apostrofo < parola.size() - 1)
            parola = parola.mid(apostrofo + 1);
        parola.remove(QLatin1Char('\''));
        // Single letters are never marked.
        if (parola.size() > 1 && !corretta(parola))
            setFormat(int(m.capturedStart() + m.capturedLength() - parola.size()), int(parola.size()),
                      errato);
    }
}

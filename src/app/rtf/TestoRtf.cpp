/*
 * Reads RTF bytes in one pass and builds an HTML fragment made of <p> elements holding styled
 * <span> runs. A current Formato holds character, paragraph and destination state. '{' pushes a
 * copy of it and '}' pops it, so anything set inside a group reverts when the group closes.
 * Control words change that state, fill the font table or emit characters. Each character goes
 * through carattere, which adds it to the font name being read, drops it, or HTML-escapes it into
 * the current paragraph. testo opens a new span only when the style changes, and paragrafo wraps
 * the gathered text in <p> with the paragraph's attributes.
 */
#include "TestoRtf.h"

#include <cctype>

#include <QHash>
#include <QList>

namespace TestoRtf {

namespace {

// Windows-1252 from 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Only 0x80 to 0x9F go through the table. Every other byte is taken as the same code point, so
// 0xE9 gives U+00E9.
QChar daCp1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? QChar(kCp1252[byte - 0x80]) : QChar(byte);
}

// Where the current group's characters go: into the HTML, into the font name being read, or
// nowhere. A nested group starts with its parent's destination because '{' copies the state.
enum class Destinazione { Testo, TabellaFont, Ignora };

// The paragraph's own properties (alignment, indents and spacing in twips),
// which RTF gives anywhere in the paragraph and applies at its end.
struct Paragrafo {
    // Holds the letter after 'q' in \ql, \qr, \qc or \qj.
    char allineamento = 'l';
    int sinistra = 0;
    int destra = 0;
    // May be negative (a hanging indent), since parametro accepts a leading '-'.
    int primaRiga = 0;
    int prima = 0;
    int dopo = 0;

    // The opening tag; the alignment as an attribute, which Qt's rich text
    // reads for "justify" too.
    QString apertura() const {
        QString p = QStringLiteral("<p");
        if (allineamento == 'r')
            p += QStringLiteral(" align=\"right\"");
        else if (allineamento == 'c')
            p += QStringLiteral(" align=\"center\"");
        else if (allineamento == 'j')
            p += QStringLiteral(" align=\"justify\"");
        const QString s = stile();
        if (!s.isEmpty())
            p += QStringLiteral(" style=\"%1\"").arg(s);
        return p + QLatin1Char('>');
    }

    QString stile() const {
        // Twips to the rich-text field's pixels (96 per inch).
        const auto px = [](int twip) { return QString::number(twip / 15.0); };
        QString s;
        if (sinistra)
            s += QStringLiteral("margin-left:%1px;").arg(px(sinistra));
        if (destra)
            s += QStringLiteral("margin-right:%1px;").arg(px(destra));
        if (primaRiga)
            s += QStringLiteral("text-indent:%1px;").arg(px(primaRiga));
        if (prima)
            s += QStringLiteral("margin-top:%1px;").arg(px(prima));
        if (dopo)
            s += QStringLiteral("margin-bottom:%1px;").arg(px(dopo));
        return s;
    }
};

struct Formato {
    Paragrafo paragrafo;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    int font = -1;
    int mezziPunti = 0;
    int saltaUnicode = 1;
    Destinazione destinazione = Destinazione::Testo;
};

// Groups whose text is not part of the document.
const QList<QByteArray> kIgnorate = {
    "colortbl",          "stylesheet", "info",      "pict",         "header",    "footer",
    "headerl",           "headerr",    "footerl",   "footerr",      "object",    "listtable",
    "listoverridetable", "generator",  "themedata", "latentstyles", "xmlnsstbl", "rsidtbl",
    "mmathPr",           "datastore",  "filetbl",   "revtbl",       "fldinst",   "nonshppict"};

class Lettore {
public:
    explicit Lettore(const QByteArray& rtf) : m_rtf(rtf) {}

    QString html() {
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf.at(m_pos++);
            if (c == '{') {
                // The group's own state starts as a copy of the enclosing one.
                m_pila.append(m_f);
            } else if (c == '}') {
                chiudiGruppo();
            } else if (c == '\\') {
                controllo();
            } else if (c != '\r' && c != '\n') {
                carattere(daCp1252(static_cast<unsigned char>(c)));
            }
        }
        // The \par that ends the last paragraph opens no new one.
        if (!m_corrente.isEmpty() || m_html.isEmpty())
            paragrafo(true);
        return m_html;
    }

private:
    void chiudiGruppo() {
        // A font-table entry may end at '}' instead of ';', so the name read so far is stored
        // here. An empty name is skipped, so an entry already stored at ';' is not overwritten
        // with blank.
        if (m_f.destinazione == Destinazione::TabellaFont && m_fontInCorso >= 0 && !m_nomeFont.isEmpty())
            fineNomeFont();
        // An extra '}' with an empty stack keeps the current state rather than failing.
        if (!m_pila.isEmpty())
            m_f = m_pila.takeLast();
    }

    void fineNomeFont() {
        // A repeated font number replaces the earlier name.
        m_font.insert(m_fontInCorso, m_nomeFont.trimmed());
        m_nomeFont.clear();
    }

    // Reads an optional '-' and then digits, with at most 10 characters in total counting the
    // sign. A lone '-' is not a parameter. A run too large for int makes toInt give 0. Example:
    // "\fs24" gives 24 and presente true; "\b" gives presente false.
    int parametro(bool* presente) {
        const int inizio = m_pos;
        if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == '-')
            ++m_pos;
        while (m_pos < m_rtf.size() && m_pos - inizio < 10 &&
               std::isdigit(static_cast<unsigned char>(m_rtf.at(m_pos))))
            ++m_pos;
        *presente = m_pos > inizio && !(m_pos == inizio + 1 && m_rtf.at(inizio) == '-');
        return *presente ? m_rtf.mid(inizio, m_pos - inizio).toInt() : 0;
    }

    void controllo() {
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf.at(m_pos);
        // Control words are letters only, at most 32 of them.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            const int inizio = m_pos;
            while (m_pos < m_rtf.size() && m_pos - inizio < 32 &&
                   std::isalpha(static_cast<unsigned char>(m_rtf.at(m_pos))))
                ++m_pos;
            const QByteArray parola = m_rtf.mid(inizio, m_pos - inizio);
            bool presente = false;
            const int valore = parametro(&presente);
            // One space after a control word belongs to the word, not to the text.
            if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == ' ')
                ++m_pos;
            // A missing parameter counts as 1, so "\b" turns bold on and "\b0" turns it off.
            parolaDiControllo(parola, presente ? valore : 1, presente);
            return;
        }
        ++m_pos;
        switch (c) {
        case '\'': {
            bool ok = false;
            // Two hex digits: "\'e8" gives U+00E8. Bad hex drops the character but still skips two
            // positions, and qMin keeps m_pos from going past the end.
            const int byte = m_rtf.mid(m_pos, 2).toInt(&ok, 16);
            m_pos = qMin(m_pos + 2, int(m_rtf.size()));
            if (ok)
                carattere(daCp1252(static_cast<unsigned char>(byte)));
            break;
        }
        case '*':
            // Drops the whole group, even a destination the reader knows, because the state
            // reverts only at the group's '}'.
            m_f.destinazione = Destinazione::Ignora;
            break;
        case '~':
            carattere(QChar(0x00A0));
            break;
        case '_':
            carattere(QChar(0x2011));
            break;
        // A backslash followed by a line end ends the paragraph, like \par.
        case '\n':
        case '\r':
            paragrafo();
            break;
        case '\\':
        case '{':
        case '}':
            carattere(QLatin1Char(c));
            break;
        default:
            break;
        }
    }

    void parolaDiControllo(const QByteArray& parola, int valore, bool presente) {
        // The destination is set on the current group only, so text after its '}' is read again.
        if (kIgnorate.contains(parola)) {
            m_f.destinazione = Destinazione::Ignora;
        } else if (parola == "fonttbl") {
            m_f.destinazione = Destinazione::TabellaFont;
        } else if (parola == "f") {
            // Inside the font table \fN starts entry N; elsewhere it selects font N for the text.
            if (m_f.destinazione == Destinazione::TabellaFont)
                m_fontInCorso = valore;
            else
                m_f.font = valore;
        } else if (parola == "deff") {
            m_f.font = valore;
        } else if (parola == "fs") {
            m_f.mezziPunti = valore;
        } else if (parola == "b") {
            m_f.grassetto = valore != 0;
        } else if (parola == "i") {
            m_f.corsivo = valore != 0;
        } else if (parola == "ul") {
            m_f.sottolineato = valore != 0;
        } else if (parola == "ulnone") {
            m_f.sottolineato = false;
        } else if (parola == "plain") {
            // Resets the character properties but leaves the font as it is.
            m_f.grassetto = m_f.corsivo = m_f.sottolineato = false;
            m_f.mezziPunti = 0;
        } else if (parola == "pard") {
            m_f.paragrafo = Paragrafo{};
        } else if (parola == "ql" || parola == "qr" || parola == "qc" || parola == "qj") {
            m_f.paragrafo.allineamento = parola.at(1);
        } else if (parola == "li") {
            m_f.paragrafo.sinistra = valore;
        } else if (parola == "ri") {
            m_f.paragrafo.destra = valore;
        } else if (parola == "fi") {
            m_f.paragrafo.primaRiga = valore;
        } else if (parola == "sb") {
            m_f.paragrafo.prima = valore;
        } else if (parola == "sa") {
            m_f.paragrafo.dopo = valore;
        } else if (parola == "par") {
            paragrafo();
        } else if (parola == "line") {
            // Inserted as markup directly, bypassing the escaping in carattere.
            testo(QStringLiteral("<br/>"));
        } else if (parola == "tab") {
            carattere(QLatin1Char('\t'));
        } else if (parola == "uc") {
            // Clamped to 0 through 8 fallback characters.
            m_f.saltaUnicode = qBound(0, valore, 8);
        } else if (parola == "u" && presente) {
            carattere(QChar(char16_t(valore < 0 ? valore + 65536 : valore)));
            m_daSaltare = m_f.saltaUnicode;
            return;
        } else {
            static const QHash<QByteArray, char16_t> kSimboli = {
                {"emdash", 0x2014},    {"endash", 0x2013},    {"lquote", 0x2018}, {"rquote", 0x2019},
                {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022}};
            if (kSimboli.contains(parola))
                carattere(QChar(kSimboli.value(parola)));
        }
    }

    // A \par inside an ignored group or the font table is dropped, except for the final flush.
    void paragrafo(bool ultimo = false) {
        if (m_f.destinazione != Destinazione::Testo && !ultimo)
            return;
        // The span closes before </p> so the tags nest.
        chiudiSpan();
        m_html += m_f.paragrafo.apertura() + m_corrente + QStringLiteral("</p>");
        m_corrente.clear();
    }

    void carattere(QChar c) {
        // The fallback of a \uN character stands for it: left out.
        if (m_daSaltare > 0) {
            --m_daSaltare;
            return;
        }
        if (m_f.destinazione == Destinazione::TabellaFont) {
            if (c == QLatin1Char(';'))
                fineNomeFont();
            else
                m_nomeFont += c;
            return;
        }
        if (m_f.destinazione == Destinazione::Ignora)
            return;
        if (c == QLatin1Char('&'))
            testo(QStringLiteral("&amp;"));
        else if (c == QLatin1Char('<'))
            testo(QStringLiteral("&lt;"));
        else if (c == QLatin1Char('>'))
            testo(QStringLiteral("&gt;"));
        else
            testo(QString(c));
    }

    QString stile() const {
        QString s;
        // Apostrophes and semicolons are removed so a font name cannot end the quoted value or the
        // CSS declaration early.
        if (m_font.contains(m_f.font))
            s += QStringLiteral("font-family:'%1';")
                     .arg(QString(m_font.value(m_f.font))
                              .remove(QLatin1Char('\''))
                              .remove(QLatin1Char(';'))
                              .toHtmlEscaped());
        if (m_f.mezziPunti > 0)
            s += QStringLiteral("font-size:%1pt;").arg(m_f.mezziPunti / 2.0);
        if (m_f.grassetto)
            s += QStringLiteral("font-weight:bold;");
        if (m_f.corsivo)
            s += QStringLiteral("font-style:italic;");
        if (m_f.sottolineato)
            s += QStringLiteral("text-decoration:underline;");
        return s;
    }

    void testo(const QString& pezzo) {
        if (m_f.destinazione != Destinazione::Testo)
            return;
        const QString s = stile();
        // Characters with the same style share one span. A change of style closes the span, and an
        // empty style leaves the text bare.
        if (!m_spanAperto || s != m_stileAperto) {
            chiudiSpan();
            if (!s.isEmpty()) {
                m_corrente += QStringLiteral("<span style=\"%1\">").arg(s);
                m_spanAperto = true;
                m_stileAperto = s;
            }
        }
        m_corrente += pezzo;
    }

    void chiudiSpan() {
        if (m_spanAperto)
            m_corrente += QStringLiteral("</span>");
        m_spanAperto = false;
        m_stileAperto.clear();
    }

    const QByteArray m_rtf;
    int m_pos = 0;
    Formato m_f;
    // The saved states of the enclosing groups, innermost last.
    QList<Formato> m_pila;
    // Font number to name, filled from the font table; stile uses a font only when its number
    // appears here.
    QHash<int, QString> m_font;
    // The number of the font-table entry whose name is being read, or -1 before any.
    int m_fontInCorso = -1;
    QString m_nomeFont;
    int m_daSaltare = 0;
    QString m_html;     ///< the finished paragraphs
    QString m_corrente; ///< the paragraph being read
    bool m_spanAperto = false;
    QString m_stileAperto;
};

} // namespace

bool ERtf(const QByteArray& testo) {
    // The prefix check is case-sensitive, and leading blanks are ignored.
    return testo.trimmed().startsWith("{\\rtf");
}

QString InHtml(const QByteArray& rtf) {
    // Each call uses a new reader, so calls share no state.
    return Lettore(rtf).html();
}

} // namespace TestoRtf

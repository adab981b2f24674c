/*
 * Parses a small formula language into a tree of Nodo and evaluates it against a
 * ContestoEspressione. Analizzatore reads one token at a time and descends by precedence: OR, AND,
 * one comparison, + and -, * and /, unary minus and NOT, then primaries, with nesting depth and
 * tree height capped at kProfonditaMassima. analizza then rejects leftover text and any function
 * call that is unknown or has the wrong number of arguments. Evaluation asks the context for
 * fields, variables and SUM/COUNT values; otherwise typing is loose, so + joins texts and
 * comparisons fall back from numbers to dates to text.
 */
#include "Espressione.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace {

using Nodo = Espressione::Nodo;

/// Deeper nesting than any real template uses; beyond it the parser would
/// exhaust the stack, and so would evaluating or freeing the tree.
constexpr int kProfonditaMassima = 200;

// Testo is a single-quoted literal, Campo a double-quoted field name, and Nome an identifier or
// keyword.
struct Simbolo {
    enum class Tipo { Fine, Numero, Testo, Campo, Nome, Operatore };
    Tipo tipo = Tipo::Fine;
    QString testo;
};

/// Recursive-descent parser over a small token stream.
class Analizzatore {
public:
    // The constructor reads the first token, so m_simbolo always holds the current lookahead.
    explicit Analizzatore(const QString& testo) : m_testo(testo) { avanza(); }

    QString errore;

    std::unique_ptr<Nodo> espressione() { return oppure(); }
    bool finito() const { return m_simbolo.tipo == Simbolo::Tipo::Fine; }

private:
    // Only the first error is kept; later ones that follow from it are dropped.
    void fallisci(const QString& testo) {
        if (errore.isEmpty())
            errore = testo;
    }

    /// Counts one level of nesting while the parser descends into it.
    class Livello {
    public:
        // Counting up before the check and down in the destructor keeps m_livello balanced on
        // every return path, including early error returns.
        explicit Livello(Analizzatore& a) : m_a(a) {
            if (++m_a.m_livello > kProfonditaMassima)
                m_a.troppoProfondo();
        }
        ~Livello() { --m_a.m_livello; }
        Livello(const Livello&) = delete;
        Livello& operator=(const Livello&) = delete;
        bool ok() const { return m_a.errore.isEmpty(); }

    private:
        Analizzatore& m_a;
    };

    void troppoProfondo() {
        fallisci(QStringLiteral("Espressione annidata troppo in profondità (più di %1 livelli)")
                     .arg(kProfonditaMassima));
    }

    /// A long chain of operators makes a tree as deep as nested brackets.
    std::unique_ptr<Nodo> conAltezza(std::unique_ptr<Nodo> n) {
        // A node is one level taller than its tallest child, so a long chain a+b+c+… grows one
        // level per operator and is refused past the limit even without brackets.
        for (const auto& figlio : n->figli)
            n->altezza = std::max(n->altezza, figlio->altezza + 1);
        if (n->altezza > kProfonditaMassima)
            troppoProfondo();
        return n;
    }

    void avanza() {
        while (m_pos < m_testo.size() && m_testo[m_pos].isSpace())
            ++m_pos;
        m_simbolo = {};
        if (m_pos >= m_testo.size())
            return;
        const QChar c = m_testo[m_pos];
        if (c.isDigit()) {
            const qsizetype inizio = m_pos;
            while (m_pos < m_testo.size() && (m_testo[m_pos].isDigit() || m_testo[m_pos] == QLatin1Char('.')))
                ++m_pos;
            m_simbolo = {Simbolo::Tipo::Numero, m_testo.mid(inizio, m_pos - inizio)};
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            m_simbolo = {c == QLatin1Char('\'') ? Simbolo::Tipo::Testo : Simbolo::Tipo::Campo, citato(c)};
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype inizio = m_pos;
            while (m_pos < m_testo.size() &&
                   (m_testo[m_pos].isLetterOrNumber() || m_testo[m_pos] == QLatin1Char('_') ||
                    m_testo[m_pos] == QLatin1Char('.') || m_testo[m_pos] == QLatin1Char('#')))
                ++m_pos;
            m_simbolo = {Simbolo::Tipo::Nome, m_testo.mid(inizio, m_pos - inizio)};
        } else {
            // Two-character operators are tried first. Any other single character outside the
            // allowed set records an error but still becomes an operator token.
            static const QStringList doppi{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
            const QString due = m_testo.mid(m_pos, 2);
            const int lunghezza = doppi.contains(due) ? 2 : 1;
            if (lunghezza == 1 && !QStringLiteral("+-*/=<>(),").contains(c))
                fallisci(QStringLiteral("Carattere inatteso \"%1\"").arg(c));
            m_simbolo = {Simbolo::Tipo::Operatore, m_testo.mid(m_pos, lunghezza)};
            m_pos += lunghezza;
        }
    }

    // Reads up to the matching quote, where a doubled quote stands for one, so 'it''s' reads as
    // it's. An unclosed quote records an error and returns what was read.
    QString citato(QChar virgolette) {
        QString valore;
        ++m_pos;
        while (m_pos < m_testo.size()) {
            if (m_testo[m_pos] == virgolette) {
                if (m_pos + 1 < m_testo.size() && m_testo[m_pos + 1] == virgolette) {
                    valore += virgolette;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return valore;
            }
            valore += m_testo[m_pos++];
        }
        fallisci(QStringLiteral("Virgolette non chiuse"));
        return valore;
    }

    bool operatore(const char* op) const {
        return m_simbolo.tipo == Simbolo::Tipo::Operatore && m_simbolo.testo == QLatin1String(op);
    }
    // Keywords are compared without regard to case, so or, OR and Or are the same word.
    bool parola(const char* p) const {
        return m_simbolo.tipo == Simbolo::Tipo::Nome &&
               m_simbolo.testo.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }

    std::unique_ptr<Nodo> binario(const QString& op, std::unique_ptr<Nodo> a, std::unique_ptr<Nodo> b) {
        auto n = std::make_unique<Nodo>();
        n->tipo = Nodo::Tipo::Binario;
        n->nome = op;
        n->figli.push_back(std::move(a));
        n->figli.push_back(std::move(b));
        return conAltezza(std::move(n));
    }

    std::unique_ptr<Nodo> oppure() {
        auto a = e();
        // OR and AND chain left to right: a or b or c becomes (a or b) or c.
        while (errore.isEmpty() && parola("or")) {
            avanza();
            a = binario(QStringLiteral("OR"), std::move(a), e());
        }
        return a;
    }
    std::unique_ptr<Nodo> e() {
        auto a = confronto();
        while (errore.isEmpty() && parola("and")) {
            avanza();
            a = binario(QStringLiteral("AND"), std::move(a), confronto());
        }
        return a;
    }
    std::unique_ptr<Nodo> confronto() {
        auto a = somma();
        // Only one comparison is taken at this level, so in a = b = c the second = is left over
        // and analizza reports extra text.
        for (const char* op : {"=", "<>", "<", ">", "<=", ">="})
            if (errore.isEmpty() && operatore(op)) {
                avanza();
                return binario(QLatin1String(op), std::move(a), somma());
            }
        return a;
    }
    std::unique_ptr<Nodo> somma() {
        auto a = prodotto();
        while (errore.isEmpty() && (operatore("+") || operatore("-"))) {
            const QString op = m_simbolo.testo;
            avanza();
            a = binario(op, std::move(a), prodotto());
        }
        return a;
    }
    std::unique_ptr<Nodo> prodotto() {
        auto a = unario();
        while (errore.isEmpty() && (operatore("*") || operatore("/"))) {
            const QString op = m_simbolo.testo;
            avanza();
            a = binario(op, std::move(a), unario());
        }
        return a;
    }
    std::unique_ptr<Nodo> unario() {
        // Unary minus and NOT bind tighter than * and nest recursively. Each level is counted, so
        // a long run of --…x stops at the depth limit instead of overflowing the stack.
        if (operatore("-") || parola("not")) {
            auto n = std::make_unique<Nodo>();
            n->tipo = Nodo::Tipo::Unario;
            n->nome = m_simbolo.testo.toUpper();
            avanza();
            const Livello livello(*this);
            if (!livello.ok())
                return n;
            n->figli.push_back(unario());
            return conAltezza(std::move(n));
        }
        return primario();
    }
    std::unique_ptr<Nodo> primario() {
        auto n = std::make_unique<Nodo>();
        const Simbolo s = m_simbolo;
        switch (s.tipo) {
        case Simbolo::Tipo::Numero: {
            bool ok = false;
            // A number with a dot becomes a double, otherwise a 64-bit integer; so 12 is LongLong
            // and 12.0 is Double, which later decides between integer and floating arithmetic.
            n->valore = s.testo.contains(QLatin1Char('.')) ? QVariant(s.testo.toDouble(&ok))
                                                           : QVariant(s.testo.toLongLong(&ok));
            if (!ok)
                fallisci(QStringLiteral("Numero non valido \"%1\"").arg(s.testo));
            avanza();
            return n;
        }
        case Simbolo::Tipo::Testo:
            n->valore = s.testo;
            avanza();
            return n;
        case Simbolo::Tipo::Campo:
            n->tipo = Nodo::Tipo::Campo;
            n->nome = s.testo;
            avanza();
            return n;
        case Simbolo::Tipo::Nome:
            avanza();
            // A name ending in a dot qualifies the quoted field after it: dati keeps the data-set
            // part without the dot, and nome keeps the field.
            if (s.testo.endsWith(QLatin1Char('.'))) {
                if (m_simbolo.tipo != Simbolo::Tipo::Campo) {
                    fallisci(QStringLiteral("Manca il campo dopo \"%1\"").arg(s.testo));
                    return n;
                }
                n->tipo = Nodo::Tipo::Campo;
                n->dati = s.testo.chopped(1);
                n->nome = m_simbolo.testo;
                avanza();
                return n;
            }
            // A name followed by ( is a function call, stored upper-cased. Each comma-separated
            // argument is a full expression; f() has zero arguments.
            if (operatore("(")) {
                n->tipo = Nodo::Tipo::Funzione;
                n->nome = s.testo.toUpper();
                avanza();
                const Livello livello(*this);
                while (errore.isEmpty() && !operatore(")")) {
                    n->figli.push_back(espressione());
                    if (operatore(","))
                        avanza();
                    else if (!operatore(")"))
                        fallisci(QStringLiteral("Manca \")\" dopo gli argomenti di %1").arg(n->nome));
                }
                avanza();
                return conAltezza(std::move(n));
            }
            // A bare name is a variable, which the context resolves at evaluation.
            n->tipo = Nodo::Tipo::Variabile;
            n->nome = s.testo;
            return n;
        case Simbolo::Tipo::Operatore:
            if (operatore("(")) {
                avanza();
                const Livello livello(*this);
                if (!livello.ok())
                    return n;
                // Brackets return the inner node itself and add no height to the tree; their depth
                // is counted by Livello instead.
                auto interno = espressione();
                if (!operatore(")"))
                    fallisci(QStringLiteral("Manca \")\""));
                avanza();
                return interno;
            }
            fallisci(QStringLiteral("Simbolo inatteso \"%1\"").arg(s.testo));
            return n;
        case Simbolo::Tipo::Fine:
            fallisci(QStringLiteral("Espressione incompleta"));
            return n;
        }
        return n;
    }

    QString m_testo;
    qsizetype m_pos = 0;
    Simbolo m_simbolo;
    int m_livello = 0;
};

struct Funzione {
    const char* nome;
    int minimo;
    int massimo;
};
// The allowed range of arguments for each function, checked by controllaFunzioni after parsing.
constexpr Funzione kFunzioni[] = {{"SUM", 1, 2},        {"COUNT", 0, 1},        {"IF", 3, 3},
                                  {"FORMATDATE", 2, 2}, {"FORMATNUMBER", 2, 2}, {"UPPER", 1, 1},
                                  {"LOWER", 1, 1},      {"TRIM", 1, 1}};

// Walks the whole tree and returns the first error found, or empty text when every call names a
// known function with an allowed number of arguments.
QString controllaFunzioni(const Nodo& n) {
    if (n.tipo == Nodo::Tipo::Funzione) {
        const Funzione* trovata = nullptr;
        for (const Funzione& f : kFunzioni)
            if (n.nome == QLatin1String(f.nome))
                trovata = &f;
        if (!trovata)
            return QStringLiteral("Funzione sconosciuta %1").arg(n.nome);
        const int quanti = static_cast<int>(n.figli.size());
        if (quanti < trovata->minimo || quanti > trovata->massimo)
            return QStringLiteral("Numero di argomenti errato per %1").arg(n.nome);
    }
    for (const auto& figlio : n.figli) {
        const QString errore = controllaFunzioni(*figlio);
        if (!errore.isEmpty())
            return errore;
    }
    return {};
}

// Collects every SUM and COUNT node depth-first, including those nested in other arguments; the
// pointers point into the tree the expression owns.
void raccogliAggregati(const Nodo& n, std::vector<const Nodo*>& elenco) {
    if (n.tipo == Nodo::Tipo::Funzione &&
        (n.nome == QLatin1String("SUM") || n.nome == QLatin1String("COUNT")))
        elenco.push_back(&n);
    for (const auto& figlio : n.figli)
        raccogliAggregati(*figlio, elenco);
}

// A QDate is taken as is and a QDateTime gives its date; text is read as ISO date or dd/MM/yyyy,
// and anything else gives an invalid date.
QDate dataDi(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString testo = v.toString();
    QDate d = QDate::fromString(testo, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"));
    return d;
}

QVariant aritmetica(const QString& op, const QVariant& a, const QVariant& b, QString& errore) {
    // If either side of + is not numeric, the two texts are joined: 'N. ' + 5 gives "N. 5".
    if (op == QLatin1String("+") && !(Espressione::numerico(a) && Espressione::numerico(b)))
        return Espressione::testoDi(a) + Espressione::testoDi(b);
    if (!Espressione::numerico(a) || !Espressione::numerico(b)) {
        errore = QStringLiteral("Operazione \"%1\" su valori non numerici").arg(op);
        return {};
    }
    // Arithmetic stays integer unless either side is a Double. Division always uses doubles, so 7
    // / 2 gives 3.5.
    const bool interi = a.metaType().id() != QMetaType::Double && b.metaType().id() != QMetaType::Double;
    if (op == QLatin1String("/")) {
        if (b.toDouble() == 0) {
            errore = QStringLiteral("Divisione per zero");
            return {};
        }
        return a.toDouble() / b.toDouble();
    }
    if (interi) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return op == QLatin1String("+") ? x + y : op == QLatin1String("-") ? x - y : x * y;
    }
    const double x = a.toDouble(), y = b.toDouble();
    return op == QLatin1String("+") ? x + y : op == QLatin1String("-") ? x - y : x * y;
}

int confronta(const QVariant& a, const QVariant& b) {
    // Numbers compare by value. Dates compare as dates only when both read as dates and at least
    // one is a real QDate. Anything else compares as case-sensitive text, where "9" sorts after
    // "10".
    if (Espressione::numerico(a) && Espressione::numerico(b))
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    const QDate da = dataDi(a), db = dataDi(b);
    if (da.isValid() && db.isValid() &&
        (a.metaType().id() == QMetaType::QDate || b.metaType().id() == QMetaType::QDate))
        return da < db ? -1 : da > db ? 1 : 0;
    return Espressione::testoDi(a).compare(Espressione::testoDi(b));
}

} // namespace

std::unique_ptr<Espressione> Espressione::analizza(const QString& testo, QString& errore) {
    Analizzatore a(testo);
    auto radice = a.espressione();
    if (a.errore.isEmpty() && !a.finito())
        a.errore = QStringLiteral("Testo in più dopo l'espressione");
    if (a.errore.isEmpty())
        a.errore = controllaFunzioni(*radice);
    if (!a.errore.isEmpty()) {
        // The error quotes at most 80 characters of the expression, followed by an ellipsis when
        // cut.
        constexpr qsizetype kMostrati = 80;
        const QString mostrato =
            testo.size() > kMostrati ? testo.left(kMostrati) + QStringLiteral("…") : testo;
        errore = QStringLiteral("%1 in [%2]").arg(a.errore, mostrato);
        return nullptr;
    }
    auto e = std::make_unique<Espressione>();
    e->m_testo = testo;
    e->m_radice = std::move(radice);
    return e;
}

QVariant Espressione::valuta(ContestoEspressione& contesto, QString& errore) const {
    return valutaNodo(*m_radice, contesto, errore);
}

std::vector<const Espressione::Nodo*> Espressione::aggregati() const {
    std::vector<const Nodo*> elenco;
    raccogliAggregati(*m_radice, elenco);
    return elenco;
}

QVariant Espressione::valutaNodo(const Nodo& n, ContestoEspressione& contesto, QString& errore) {
    // figlio evaluates a child only when a case asks for it, so branches that are not taken are
    // never computed.
    const auto figlio = [&](int i) { return valutaNodo(*n.figli[static_cast<size_t>(i)], contesto, errore); };
    switch (n.tipo) {
    case Nodo::Tipo::Costante:
        return n.valore;
    case Nodo::Tipo::Campo: {
        QVariant v;
        // v starts as a null QVariant; the context fills it and reports failures through errore.
        contesto.campo(n.dati, n.nome, v, errore);
        return v;
    }
    case Nodo::Tipo::Variabile: {
        QVariant v;
        contesto.variabile(n.nome, v, errore);
        return v;
    }
    case Nodo::Tipo::Unario: {
        const QVariant v = figlio(0);
        if (n.nome == QLatin1String("NOT"))
            return !vero(v);
        if (!numerico(v)) {
            errore = QStringLiteral("Segno meno su un valore non numerico");
            return {};
        }
        // Negation keeps a Double as a Double and turns any other numeric type into a LongLong.
        return v.metaType().id() == QMetaType::Double ? QVariant(-v.toDouble()) : QVariant(-v.toLongLong());
    }
    case Nodo::Tipo::Binario: {
        const QVariant a = figlio(0);
        // AND and OR short-circuit: the right side is evaluated only when the left does not decide
        // the result.
        if (n.nome == QLatin1String("AND"))
            return vero(a) && vero(figlio(1));
        if (n.nome == QLatin1String("OR"))
            return vero(a) || vero(figlio(1));
        const QVariant b = figlio(1);
        // An error from either side stops the evaluation before the operator is applied.
        if (!errore.isEmpty())
            return {};
        if (QStringLiteral("+-*/").contains(n.nome))
            return aritmetica(n.nome, a, b, errore);
        const int c = confronta(a, b);
        if (n.nome == QLatin1String("="))
            return c == 0;
        if (n.nome == QLatin1String("<>"))
            return c != 0;
        if (n.nome == QLatin1String("<"))
            return c < 0;
        if (n.nome == QLatin1String(">"))
            return c > 0;
        if (n.nome == QLatin1String("<="))
            return c <= 0;
        return c >= 0;
    }
    case Nodo::Tipo::Funzione:
        break;
    }
    // SUM and COUNT are not computed here: the context supplies their value for this node, the
    // same node pointers that aggregati lists.
    if (n.nome == QLatin1String("SUM") || n.nome == QLatin1String("COUNT"))
        return contesto.aggregato(&n);
    // IF evaluates only the branch it picks.
    if (n.nome == QLatin1String("IF"))
        return vero(figlio(0)) ? figlio(1) : figlio(2);
    const QVariant primo = figlio(0);
    if (n.nome == QLatin1String("UPPER"))
        return testoDi(primo).toUpper();
    if (n.nome == QLatin1String("LOWER"))
        return testoDi(primo).toLower();
    if (n.nome == QLatin1String("TRIM"))
        return testoDi(primo).trimmed();
    // Every function left takes exactly two arguments, as checked at parse time.
    const QVariant secondo = figlio(1);
    if (n.nome == QLatin1String("FORMATDATE")) {
        // The first argument is the format and the second is the date; a null or empty date gives
        // empty text.
        if (secondo.isNull() || testoDi(secondo).isEmpty())
            return QString();
        const QDate d = dataDi(secondo);
        if (!d.isValid()) {
            errore = QStringLiteral("FORMATDATE: \"%1\" non è una data").arg(testoDi(secondo));
            return {};
        }
        return d.toString(testoDi(primo));
    }
    // FORMATNUMBER(value, decimals): Italian separators.
    if (!numerico(primo) && !primo.isNull()) {
        bool ok = false;
        testoDi(primo).toDouble(&ok);
        if (!ok) {
            errore = QStringLiteral("FORMATNUMBER: \"%1\" non è un numero").arg(testoDi(primo));
            return {};
        }
    }
    return QLocale(QLocale::Italian).toString(primo.toDouble(), 'f', secondo.toInt());
}

QString Espressione::testoDi(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::Double: {
        const double d = v.toDouble();
        // A Double with no fraction prints as an integer, and any other with two decimals and
        // Italian separators: 3.0 gives "3", 2.5 gives "2,50".
        if (d == static_cast<double>(static_cast<qlonglong>(d)))
            return QString::number(static_cast<qlonglong>(d));
        return QLocale(QLocale::Italian).toString(d, 'f', 2);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::Bool:
        // Booleans print as S or N, which vero reads back as true and false.
        return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    default:
        return v.toString();
    }
}

bool Espressione::vero(const QVariant& v) {
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (numerico(v))
        return v.toDouble() != 0;
    // Text is true only for S, SI, TRUE or 1, ignoring case and surrounding spaces; null and any
    // other text are false.
    const QString t = testoDi(v).trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("SI") || t == QLatin1String("TRUE") ||
           t == QLatin1String("1");
}

bool Espressione::numerico(const QVariant& v) {
    // Only these built-in numeric types count as numbers; a numeric string such as "5" does not.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

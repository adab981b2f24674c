/*
 * Reads and writes a report template as XML. leggi walks the report root and its page and band
 * children with a QXmlStreamReader and fills a ModelloReport through Lettore, which converts and
 * range-checks each attribute and keeps only the first error, together with its line. Every loop
 * tests Lettore::errore before it reads the next element, so reading stops at the first problem.
 * scrivi writes the same structure and leaves out many attributes when they hold the value the
 * reader assumes for a missing one. The three tables pair enum values with attribute words and are
 * shared by reading and writing.
 */
#include "FormatoModello.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <cmath>
#include <utility>

namespace {

// Maps horizontal alignment flags to the words of the align attribute. scelta turns a word into a
// flag when reading, and parolaDi turns a flag back into a word when writing.
constexpr std::array<std::pair<int, const char*>, 4> kOrizzontali{{{Qt::AlignLeft, "left"},
                                                                   {Qt::AlignHCenter, "center"},
                                                                   {Qt::AlignRight, "right"},
                                                                   {Qt::AlignJustify, "justify"}}};
// Vertical counterpart of kOrizzontali, used for the valign attribute.
constexpr std::array<std::pair<int, const char*>, 3> kVerticali{
    {{Qt::AlignTop, "top"}, {Qt::AlignVCenter, "middle"}, {Qt::AlignBottom, "bottom"}}};
// Border bits and their words. A frame attribute is either "all" or a space-separated list of
// these words.
constexpr std::array<std::pair<int, const char*>, 4> kBordi{{{OggettoModello::Sinistra, "left"},
                                                             {OggettoModello::Sopra, "top"},
                                                             {OggettoModello::Destra, "right"},
                                                             {OggettoModello::Sotto, "bottom"}}};

/// The largest length a template may give, in millimetres: well beyond any
/// sheet a printer takes, well below what would make the layout useless.
constexpr double kMassimoMm = 2000;

/// The XML reader's own messages are English; the operator reads these.
QString erroreXml(const QXmlStreamReader& xml) {
    // Only a premature end and an unexpected element get their own text. Every other code falls
    // through to the generic message after the switch.
    switch (xml.error()) {
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("il file finisce prima della chiusura degli elementi");
    case QXmlStreamReader::UnexpectedElementError:
        return QStringLiteral("elemento inatteso");
    case QXmlStreamReader::NotWellFormedError:
    case QXmlStreamReader::CustomError:
    case QXmlStreamReader::NoError:
        break;
    }
    return QStringLiteral("il testo non è XML ben formato");
}

/// Attribute reader that remembers the first bad value and says where it stands.
class Lettore {
public:
    // Each accessor reads the attributes of whatever element the reader stands on at the moment of
    // the call. Attributes must therefore be read before the reader moves past the start element.
    explicit Lettore(QXmlStreamReader& xml) : m_xml(xml) {}

    // An empty string means no failure so far. leggi and leggiBanda stop their loops as soon as it
    // is set.
    QString errore;
    QString dove; ///< the band or object being read, for messages

    void fallisci(const QString& testo) {
        if (!errore.isEmpty())
            return;
        const QString riga = QString::number(m_xml.lineNumber());
        errore = dove.isEmpty() ? QStringLiteral("%1 (riga %2)").arg(testo, riga)
                                : QStringLiteral("%1 (riga %2): %3").arg(dove, riga, testo);
    }
    bool ha(const char* nome) const { return m_xml.attributes().hasAttribute(QLatin1String(nome)); }
    // The default applies only when the attribute is absent. An attribute that is present but
    // empty yields an empty string.
    QString testo(const char* nome, const QString& predefinito = {}) const {
        return ha(nome) ? m_xml.attributes().value(QLatin1String(nome)).toString() : predefinito;
    }
    // Example: numero("size", 10, 1, 200) on "250" records an error that names the range 1 to 200,
    // then returns 10. Text that does not parse, and infinity or NaN, are refused in the same way.
    // Returning the default lets the caller finish filling the object; the loop then stops at its
    // next check.
    double numero(const char* nome, double predefinito, double minimo = -kMassimoMm,
                  double massimo = kMassimoMm) {
        if (!ha(nome))
            return predefinito;
        bool ok = false;
        const double valore = testo(nome).toDouble(&ok);
        if (!ok || !std::isfinite(valore) || valore < minimo || valore > massimo) {
            fallisci(QStringLiteral("valore non valido per \"%1\": \"%2\" (ammessi i numeri da %3 a %4)")
                         .arg(QLatin1String(nome), testo(nome))
                         .arg(minimo)
                         .arg(massimo));
            return predefinito;
        }
        return valore;
    }
    int riga() const { return static_cast<int>(m_xml.lineNumber()); }
    // Only the exact lower-case words are accepted. "TRUE" records an error and yields false,
    // because only "true" counts as true.
    bool vero(const char* nome, bool predefinito) {
        if (!ha(nome))
            return predefinito;
        const QString v = testo(nome);
        if (v != QLatin1String("true") && v != QLatin1String("false"))
            fallisci(QStringLiteral("Valore non valido per \"%1\": \"%2\"").arg(QLatin1String(nome), v));
        return v == QLatin1String("true");
    }
    // QColor::fromString parses the text. An invalid colour is recorded as the error and returned
    // as it is.
    QColor colore(const char* nome, const QColor& predefinito) {
        if (!ha(nome))
            return predefinito;
        const QColor c = QColor::fromString(testo(nome));
        if (!c.isValid())
            fallisci(QStringLiteral("Colore non valido: \"%1\"").arg(testo(nome)));
        return c;
    }
    // The comparison is exact. align="center" gives Qt::AlignHCenter, while "Center" records an
    // error and returns the default.
    template <typename Tabella> int scelta(const char* nome, const Tabella& tabella, int predefinito) {
        if (!ha(nome))
            return predefinito;
        for (const auto& [valore, parola] : tabella)
            if (testo(nome) == QLatin1String(parola))
                return valore;
        fallisci(
            QStringLiteral("Valore non valido per \"%1\": \"%2\"").arg(QLatin1String(nome), testo(nome)));
        return predefinito;
    }

private:
    // A reference: the Lettore must not outlive the reader it was built on.
    QXmlStreamReader& m_xml;
};

// Fills one object from its element, then consumes the element's content. Font and size default to
// the object's own initial values, so missing attributes leave whatever OggettoModello sets. dove
// names the object and its band in messages.
void leggiOggetto(QXmlStreamReader& xml, Lettore& l, OggettoModello& o, const QString& banda) {
    o.nome = l.testo("name");
    o.riga = l.riga();
    l.dove = QStringLiteral("Oggetto \"%1\" della banda \"%2\"").arg(o.nome, banda);
    // x and y may be negative within ±kMassimoMm. Width and height must be at least 0 and default
    // to 20 by 5 mm.
    o.area = QRectF(l.numero("x", 0), l.numero("y", 0), l.numero("width", 20, 0), l.numero("height", 5, 0));
    o.visibile = l.vero("visible", true);
    o.file = l.testo("file");
    o.carattere = l.testo("font", o.carattere);
    // Point size is limited to 1 through 200.
    o.punti = l.numero("size", o.punti, 1, 200);
    o.grassetto = l.vero("bold", false);
    o.corsivo = l.vero("italic", false);
    o.sottolineato = l.vero("underline", false);
    // Each word defaults on its own, and the two flags are OR-ed into one alignment. Example:
    // valign="bottom" alone gives AlignLeft|AlignBottom.
    o.allineamento = Qt::Alignment(l.scelta("align", kOrizzontali, Qt::AlignLeft) |
                                   l.scelta("valign", kVerticali, Qt::AlignTop));
    o.aCapo = l.vero("wrap", true);
    o.allunga = l.vero("stretch", false);
    o.riduci = l.vero("shrink", false);
    o.mostraTesto = l.vero("showText", true);
    o.proporzioni = l.vero("keepAspect", true);
    // "all" sets Tutti at once. Otherwise each word ORs in its bit, so "left bottom" gives
    // Sinistra|Sotto and a repeated word does no harm. An unknown word records an error.
    const QString bordi = l.testo("frame");
    if (bordi == QLatin1String("all"))
        o.bordi = OggettoModello::Tutti;
    else
        for (const QString& parola : bordi.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool trovato = false;
            for (const auto& [bit, nome] : kBordi)
                if (parola == QLatin1String(nome)) {
                    o.bordi |= bit;
                    trovato = true;
                }
            if (!trovato)
                l.fallisci(QStringLiteral("Bordo sconosciuto: \"%1\"").arg(parola));
        }
    o.spessore = l.numero("frameWidth", o.spessore, 0);
    o.colore = l.colore("color", Qt::black);
    o.sfondo = l.colore("fill", QColor());
    // Check boxes and barcodes keep their expression in the value attribute. Every other object
    // takes the element's text.
    const bool aValore =
        o.tipo == OggettoModello::Tipo::Casella || o.tipo == OggettoModello::Tipo::CodiceBarre;
    // This must come before readElementText, which moves the reader to the end element, where the
    // start element's attributes are no longer available.
    if (aValore)
        o.testo = l.testo("value");
    // A child element inside an object makes the reader fail. That ends the loops, and leggi
    // reports it. The text is read for every type so the reader always ends on the object's end
    // element.
    const QString contenuto = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (!aValore)
        o.testo = contenuto;
}

// Reads one band's attributes, then its children in order: param elements and objects. Objects are
// appended in file order, and the engine indexes them by that order.
void leggiBanda(QXmlStreamReader& xml, Lettore& l, BandaModello& b) {
    b.nome = l.testo("name");
    b.riga = l.riga();
    l.dove = QStringLiteral("Banda \"%1\"").arg(b.nome);
    // A missing type reads as an empty string and fails here unless tipoDaNome accepts it.
    if (!BandaModello::tipoDaNome(l.testo("type"), b.tipo))
        l.fallisci(QStringLiteral("tipo di banda sconosciuto: \"%1\"").arg(l.testo("type")));
    b.altezza = l.numero("height", b.altezza, 0);
    b.visibile = l.vero("visible", true);
    b.dati = l.testo("dataset");
    b.condizione = l.testo("condition");
    // Columns range from 1 to 20 and are truncated: "2.7" gives 2.
    b.colonne = static_cast<int>(l.numero("columns", 1, 1, 20));
    // A width of 0 makes the engine split the usable width evenly among the columns.
    b.larghezzaColonna = l.numero("columnWidth", 0, 0);
    b.nuovaPagina = l.vero("newPage", false);
    b.ripeti = l.vero("repeat", false);
    // A band that runs through rows must name its data set. The check runs after dataset has been
    // read.
    if (b.datiRighe() && b.dati.isEmpty())
        l.fallisci(QStringLiteral("la banda \"%1\" non indica i suoi dati").arg(b.nome));
    // readNextStartElement returns false at the band's end element, and the first error also ends
    // the loop.
    while (l.errore.isEmpty() && xml.readNextStartElement()) {
        // Reset for each child, because leggiOggetto overwrites dove with the object's name.
        l.dove = QStringLiteral("Banda \"%1\"").arg(b.nome);
        OggettoModello::Tipo tipo;
        if (xml.name() == QLatin1String("param")) {
            const QString nome = l.testo("name");
            // A parameter's expression is its text. A missing name gives an empty one, and
            // repeated names are all kept in order.
            b.parametri.append({nome, xml.readElementText()});
        } else if (OggettoModello::tipoDaNome(xml.name().toString(), tipo)) {
            OggettoModello o;
            o.tipo = tipo;
            leggiOggetto(xml, l, o, b.nome);
            b.oggetti.append(o);
        } else {
            l.fallisci(QStringLiteral("oggetto sconosciuto: <%1>").arg(xml.name().toString()));
        }
    }
    // Cleared so that errors found later, at report level, do not name this band.
    l.dove.clear();
}

// Returns an empty string when no entry holds the value. It is only called for values that differ
// from the reader's default.
template <typename Tabella> QString parolaDi(const Tabella& tabella, int valore) {
    for (const auto& [v, parola] : tabella)
        if (v == valore)
            return QLatin1String(parola);
    return {};
}

// Up to 10 significant digits, with trailing zeros dropped: 210 gives "210" and 12.5 gives "12.5".
QString numero(double valore) {
    return QString::number(valore, 'g', 10);
}

void scriviOggetto(QXmlStreamWriter& w, const OggettoModello& o) {
    // A default object, used to decide which attributes equal the default and can be left out.
    const OggettoModello base;
    w.writeStartElement(OggettoModello::nomeTipo(o.tipo));
    w.writeAttribute(QStringLiteral("name"), o.nome);
    w.writeAttribute(QStringLiteral("x"), numero(o.area.x()));
    w.writeAttribute(QStringLiteral("y"), numero(o.area.y()));
    w.writeAttribute(QStringLiteral("width"), numero(o.area.width()));
    w.writeAttribute(QStringLiteral("height"), numero(o.area.height()));
    // Writes the attribute only when the condition holds, which is how default values are omitted.
    const auto se = [&w](bool condizione, const char* nome, const QString& valore) {
        if (condizione)
            w.writeAttribute(QLatin1String(nome), valore);
    };
    const auto bool_ = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    se(!o.visibile, "visible", bool_(false));
    se(!o.file.isEmpty(), "file", o.file);
    // Font attributes are written only for these three types. Other types read back with
    // OggettoModello's default font and size.
    const bool conTesto = o.tipo == OggettoModello::Tipo::Memo ||
                          o.tipo == OggettoModello::Tipo::CodiceBarre ||
                          o.tipo == OggettoModello::Tipo::TestoRicco;
    if (conTesto) {
        w.writeAttribute(QStringLiteral("font"), o.carattere);
        w.writeAttribute(QStringLiteral("size"), numero(o.punti));
        se(o.grassetto, "bold", bool_(true));
        se(o.corsivo, "italic", bool_(true));
        se(o.sottolineato, "underline", bool_(true));
        // The alignment is split in two and each half is compared with the reader's default.
        // AlignRight|AlignBottom gives align="right" and valign="bottom".
        const int orizzontale = static_cast<int>(o.allineamento & Qt::AlignHorizontal_Mask);
        const int verticale = static_cast<int>(o.allineamento & Qt::AlignVertical_Mask);
        se(orizzontale != Qt::AlignLeft, "align", parolaDi(kOrizzontali, orizzontale));
        se(verticale != Qt::AlignTop, "valign", parolaDi(kVerticali, verticale));
        se(!o.aCapo, "wrap", bool_(false));
        se(o.allunga, "stretch", bool_(true));
        se(o.riduci, "shrink", bool_(true));
    }
    se(o.tipo == OggettoModello::Tipo::CodiceBarre && !o.mostraTesto, "showText", bool_(false));
    se(o.tipo == OggettoModello::Tipo::Immagine && !o.proporzioni, "keepAspect", bool_(false));
    // Bits are written in kBordi order, so Sotto|Sopra gives "top bottom". No border bits means no
    // frame attribute.
    if (o.bordi == OggettoModello::Tutti) {
        w.writeAttribute(QStringLiteral("frame"), QStringLiteral("all"));
    } else if (o.bordi != 0) {
        QStringList parole;
        for (const auto& [bit, nome] : kBordi)
            if (o.bordi & bit)
                parole << QLatin1String(nome);
        w.writeAttribute(QStringLiteral("frame"), parole.join(QLatin1Char(' ')));
    }
    se(o.spessore != base.spessore, "frameWidth", numero(o.spessore));
    se(o.colore != base.colore, "color", o.colore.name());
    // Fill is written only when valid, which matches the reader's invalid-colour default for a
    // missing fill.
    se(o.sfondo.isValid(), "fill", o.sfondo.name());
    // Mirrors leggiOggetto: the value attribute for check boxes and barcodes, text content for the
    // rest.
    if (o.tipo == OggettoModello::Tipo::Casella || o.tipo == OggettoModello::Tipo::CodiceBarre)
        w.writeAttribute(QStringLiteral("value"), o.testo);
    else if (!o.testo.isEmpty())
        w.writeCharacters(o.testo);
    w.writeEndElement();
}

} // namespace

// Starts from a default model, so anything the file leaves out comes from ModelloReport's
// defaults, not from what modello held before.
bool FormatoModello::leggi(const QByteArray& contenuto, ModelloReport& modello, QString& errore) {
    modello = ModelloReport{};
    QXmlStreamReader xml(contenuto);
    Lettore l(xml);
    // Separates XML the reader cannot parse from a well-formed file whose root is not report.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("report")) {
        errore =
            xml.hasError()
                ? QStringLiteral("File non leggibile: %1 (riga %2)").arg(erroreXml(xml)).arg(xml.lineNumber())
                : QStringLiteral("Il file non è un modello di stampa");
        return false;
    }
    modello.titolo = l.testo("title");
    // Pixels per inch, from 1 to 2400, with a default of 96.
    modello.ppi = static_cast<int>(l.numero("ppi", 96, 1, 2400));
    while (l.errore.isEmpty() && xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("page")) {
            l.dove = QStringLiteral("Pagina");
            const QString formato = l.testo("size");
            // A named size sets both dimensions in millimetres. width and height, read next, can
            // override either one: size="A4" width="200" gives 200 by 297.
            if (!formato.isEmpty()) {
                const QPageSize::PageSizeId id = formato == QLatin1String("A4")   ? QPageSize::A4
                                                 : formato == QLatin1String("A5") ? QPageSize::A5
                                                 : formato == QLatin1String("A3") ? QPageSize::A3
                                                                                  : QPageSize::Custom;
                // Custom stands here for a size name that was not recognised.
                if (id == QPageSize::Custom)
                    l.fallisci(QStringLiteral("Formato di pagina sconosciuto: \"%1\"").arg(formato));
                else
                    modello.pagina = QPageSize(id).size(QPageSize::Millimeter);
            }
            // Each side must be at least 10 mm.
            modello.pagina = QSizeF(l.numero("width", modello.pagina.width(), 10),
                                    l.numero("height", modello.pagina.height(), 10));
            const QString verso = l.testo("orientation", QStringLiteral("portrait"));
            if (verso != QLatin1String("portrait") && verso != QLatin1String("landscape"))
                l.fallisci(QStringLiteral("Orientamento sconosciuto: \"%1\"").arg(verso));
            modello.orizzontale = verso == QLatin1String("landscape");
            // Margins must be at least 0 and default to 10 mm.
            modello.margineSinistro = l.numero("left", 10, 0);
            modello.margineSuperiore = l.numero("top", 10, 0);
            modello.margineDestro = l.numero("right", 10, 0);
            modello.margineInferiore = l.numero("bottom", 10, 0);
            // Any content inside page is skipped.
            xml.skipCurrentElement();
            l.dove.clear();
        } else if (xml.name() == QLatin1String("band")) {
            BandaModello banda;
            leggiBanda(xml, l, banda);
            modello.bande.append(banda);
        } else {
            l.fallisci(QStringLiteral("Elemento sconosciuto: <%1>").arg(xml.name().toString()));
        }
    }
    // The reader's own errors, such as malformed XML or an element inside an object, are reported
    // only when Lettore found nothing earlier.
    if (l.errore.isEmpty() && xml.hasError())
        l.errore =
            QStringLiteral("File non leggibile: %1 (riga %2)").arg(erroreXml(xml)).arg(xml.lineNumber());
    const QSizeF pagina = modello.paginaOrientata();
    // The check uses the oriented page. With a width of 210, margins of 110 and 100 sum to 210 and
    // are refused.
    if (l.errore.isEmpty() && (modello.margineSinistro + modello.margineDestro >= pagina.width() ||
                               modello.margineSuperiore + modello.margineInferiore >= pagina.height()))
        l.errore = QStringLiteral("I margini non lasciano spazio sulla pagina");
    errore = l.errore;
    return errore.isEmpty();
}

// Writes the page with explicit width and height and never with a size name, so reading it back
// gives the same millimetres.
QByteArray FormatoModello::scrivi(const ModelloReport& m) {
    QByteArray uscita;
    QXmlStreamWriter w(&uscita);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("title"), m.titolo);
    w.writeAttribute(QStringLiteral("ppi"), QString::number(m.ppi));
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), numero(m.pagina.width()));
    w.writeAttribute(QStringLiteral("height"), numero(m.pagina.height()));
    w.writeAttribute(QStringLiteral("orientation"),
                     m.orizzontale ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("left"), numero(m.margineSinistro));
    w.writeAttribute(QStringLiteral("top"), numero(m.margineSuperiore));
    w.writeAttribute(QStringLiteral("right"), numero(m.margineDestro));
    w.writeAttribute(QStringLiteral("bottom"), numero(m.margineInferiore));
    w.writeEndElement();
    // Bands keep model order. The engine ties details, group headings and footers to data bands by
    // that order.
    for (const BandaModello& b : m.bande) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), BandaModello::nomeTipo(b.tipo));
        w.writeAttribute(QStringLiteral("name"), b.nome);
        w.writeAttribute(QStringLiteral("height"), numero(b.altezza));
        if (!b.visibile)
            w.writeAttribute(QStringLiteral("visible"), QStringLiteral("false"));
        if (!b.dati.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), b.dati);
        if (!b.condizione.isEmpty())
            w.writeAttribute(QStringLiteral("condition"), b.condizione);
        if (b.colonne > 1)
            w.writeAttribute(QStringLiteral("columns"), QString::number(b.colonne));
        if (b.larghezzaColonna > 0)
            w.writeAttribute(QStringLiteral("columnWidth"), numero(b.larghezzaColonna));
        if (b.nuovaPagina)
            w.writeAttribute(QStringLiteral("newPage"), QStringLiteral("true"));
        if (b.ripeti)
            w.writeAttribute(QStringLiteral("repeat"), QStringLiteral("true"));
        // Parameters go before objects inside each band.
        for (const auto& [nome, espressione] : b.parametri) {
            w.writeStartElement(QStringLiteral("param"));
            w.writeAttribute(QStringLiteral("name"), nome);
            w.writeCharacters(espressione);
            w.writeEndElement();
        }
        for (const OggettoModello& o : b.oggetti)
            scriviOggetto(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return uscita;
}

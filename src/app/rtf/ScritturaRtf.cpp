#include "ScritturaRtf.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// Windows-1252 from 0x80 to 0x9F; 0xA0 to 0xFF is Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

int byteCp1252(char16_t c) {
    if (c >= 0xA0 && c <= 0xFF)
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252[i] == c && c != 0xFFFD)
            return 0x80 + i;
    return -1;
}

QByteArray esadecimale(int byte) {
    // Lowercase hex padded to two digits, e.g. 0xE8 gives \'e8.
    return "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
}

QByteArray testo(const QString& t) {
    QByteArray rtf;
    for (const QChar q : t) {
        const char16_t c = q.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += '\\';
            rtf += char(c);
        } else if (c == QChar::LineSeparator || c == u'\n') {
            rtf += "\\line ";
        } else if (c == u'\t') {
            rtf += "\\tab ";
        } else if (c == QChar::Nbsp) {
            rtf += "\\~";
        } else if (c >= 0x20 && c < 0x80) {
            rtf += char(c);
        } else if (const int b = byteCp1252(c); b >= 0) {
            rtf += esadecimale(b);
        } else if (c >= 0x20) {
            rtf += "\\u" + QByteArray::number(qint16(c)) + '?';
        }
    }
    return rtf;
}

class Tabelle {
public:
    int font(const QString& nome) {
        // Indices follow the order of first use. The default font that DaDocumento registers first
        // is therefore \f0, which matches \deff0 in the header.
        return indice(m_font, nome.isEmpty() ? QStringLiteral("Liberation Serif") : nome);
    }
    // Index 0 is the table's empty first entry (the ';' right after \colortbl), so invalid colours
    // and black use the default colour. The first other colour becomes 1, and a repeated colour
    // reuses its index.
    int colore(const QColor& c) { return c.isValid() && c != Qt::black ? 1 + indice(m_colori, c.name()) : 0; }

    QByteArray intestazione() const {
        QByteArray t = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (int i = 0; i < m_font.size(); ++i)
            t += "{\\f" + QByteArray::number(i) + "\\fnil " + testo(m_font[i]) + ";}";
        t += "}\r\n{\\colortbl;";
        for (const QString& nome : m_colori) {
            const QColor c(nome);
            t += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                 "\\blue" + QByteArray::number(c.blue()) + ';';
        }
        return t + "}\r\n";
    }

private:
    static int indice(QStringList& elenco, const QString& valore) {
        int i = int(elenco.indexOf(valore));
        if (i < 0) {
            elenco << valore;
            i = int(elenco.size()) - 1;
        }
        return i;
    }
    QStringList m_font;
    QStringList m_colori;
};

QByteArray allineamento(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return "\\qc";
    if (a & Qt::AlignRight)
        return "\\qr";
    if (a & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

QByteArray formato(Tabelle& tabelle, const QTextCharFormat& f, const QFont& predefinito) {
    const QStringList famiglie = f.fontFamilies().toStringList();
    const QString famiglia = famiglie.isEmpty() ? predefinito.family() : famiglie.constFirst();
    const double punti = f.fontPointSize() > 0 ? f.fontPointSize() : predefinito.pointSizeF();
    QByteArray r = "\\f" + QByteArray::number(tabelle.font(famiglia)) + "\\fs" +
                   QByteArray::number(qRound(qMax(1.0, punti) * 2));
    // Each property is written even when it is off, so a fragment never inherits the previous
    // fragment's state. The trailing space ends the last control word before the text starts.
    r += f.fontWeight() >= QFont::Bold ? "\\b" : "\\b0";
    r += f.fontItalic() ? "\\i" : "\\i0";
    r += f.fontUnderline() ? "\\ul" : "\\ulnone";
    r += "\\cf" + QByteArray::number(tabelle.colore(f.foreground().color())) + ' ';
    return r;
}

} // namespace

QByteArray ScritturaRtf::DaDocumento(const QTextDocument& documento) {
    Tabelle tabelle;
    tabelle.font(documento.defaultFont().family());
    QByteArray corpo;
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next()) {
        corpo += "\\pard" + allineamento(b.blockFormat().alignment()) + ' ';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.isValid())
                corpo +=
                    '{' + formato(tabelle, fr.charFormat(), documento.defaultFont()) + testo(fr.text()) + '}';
        }
        // \par goes only between blocks, so reading the file back adds no empty paragraph after
        // the last one.
        if (b.next().isValid())
            corpo += "\\par";
        corpo += "\r\n";
    }
    return tabelle.intestazione() + corpo + "}\r\n";
}

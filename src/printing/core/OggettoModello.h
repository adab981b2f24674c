#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

/// One named object of a template, placed in millimetres from its band's
/// top-left corner.
struct OggettoModello {
    enum class Tipo { Memo, Immagine, Linea, Rettangolo, Casella, TestoRicco, CodiceBarre };
    enum Bordo { Nessuno = 0, Sinistra = 1, Sopra = 2, Destra = 4, Sotto = 8, Tutti = 15 };

    Tipo tipo = Tipo::Memo;
    QString nome;
    QRectF area; ///< millimetres
    bool visibile = true;

    /// Memo and rich text: text with [expressions]; check box and barcode:
    /// one expression; picture: unused.
    QString testo;
    QString file; ///< picture: path, relative paths from the templates folder

    QString carattere = QStringLiteral("Liberation Sans");
    double punti = 10;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignTop;
    bool aCapo = true;       ///< memo: wraps words inside its width
    bool allunga = false;    ///< memo: the band grows to show the whole text
    bool riduci = false;     ///< memo on one line: the font shrinks (to half at most) so the text fits
    bool mostraTesto = true; ///< barcode: human-readable text under the bars
    bool proporzioni = true; ///< picture: keeps its aspect ratio

    int bordi = Nessuno;
    double spessore = 0.2; ///< millimetres, for frames and lines
    QColor colore = Qt::black;
    QColor sfondo; ///< invalid: transparent
    int riga = 0;  ///< line in the template file, for messages; 0 when not read from one

    static QString nomeTipo(Tipo tipo);
    static bool tipoDaNome(const QString& nome, Tipo& tipo);

    /// The font the object's text is drawn and measured with.
    QFont font() const {
        QFont f(carattere);
        f.setPointSizeF(punti);
        f.setBold(grassetto);
        f.setItalic(corsivo);
        f.setUnderline(sottolineato);
        return f;
    }
};

#pragma once

#include <QList>
#include <QRectF>
#include <QString>

/// Code 128 symbols encoded by zint; we draw the bars ourselves.
class CodiceBarre {
public:
    /// The bars of the symbol as fractions (0..1) of its width and height;
    /// false, with zint's message, when the text cannot be encoded.
    static bool code128(const QString& testo, QList<QRectF>& barre, QString& errore);
};

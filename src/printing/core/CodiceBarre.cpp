/*
 * Encodes a text as Code 128 through zint's vector output and turns each rectangle into fractions
 * of the symbol's width and height, so the bars scale to any area; zint's human-readable line is
 * switched off.
 */
#include "CodiceBarre.h"

#include <zint.h>

#include <memory>

bool CodiceBarre::code128(const QString& testo, QList<QRectF>& barre, QString& errore) {
    barre.clear();
    // An empty text gives no bars and still counts as success.
    if (testo.isEmpty())
        return true;
    // The deleter is ZBarcode_Delete, so the symbol is freed on every return path.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> simbolo(ZBarcode_Create(), &ZBarcode_Delete);
    if (!simbolo) {
        errore = QStringLiteral("Codice a barre: memoria esaurita");
        return false;
    }
    simbolo->symbology = BARCODE_CODE128;
    simbolo->input_mode = UNICODE_MODE;
    simbolo->show_hrt = 0;
    const QByteArray dati = testo.toUtf8();
    if (ZBarcode_Encode_and_Buffer_Vector(simbolo.get(),
                                          reinterpret_cast<const unsigned char*>(dati.constData()),
                                          static_cast<int>(dati.size()), 0) >= ZINT_ERROR) {
        errore = QStringLiteral("Codice a barre \"%1\": %2").arg(testo, QString::fromLatin1(simbolo->errtxt));
        return false;
    }
    const zint_vector* vettore = simbolo->vector;
    // A symbol with no vector or with zero size returns success with an empty list, which also
    // avoids dividing by zero below.
    if (!vettore || vettore->width <= 0 || vettore->height <= 0)
        return true;
    for (const zint_vector_rect* r = vettore->rectangles; r; r = r->next)
        barre << QRectF(r->x / vettore->width, r->y / vettore->height, r->width / vettore->width,
                        r->height / vettore->height);
    return true;
}

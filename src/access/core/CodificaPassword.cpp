/*
 * Scrambles and unscrambles text as three decimal digits per Latin-1 byte, each digit group being
 * the byte's code plus the key byte at the same position modulo the key length. The one-argument
 * forms use the installation's key. Decoding subtracts the key position by position and rejects
 * the whole input on any bad group.
 */
#include "CodificaPassword.h"

#include "Installazione.h"

namespace {

// Key positions run 1, 2, ... up to the key's length and start again.
int codiceChiave(const QByteArray& chiave, int indice) {
    if (chiave.isEmpty())
        return 0;
    return static_cast<unsigned char>(chiave.at(indice % chiave.size()));
}

} // namespace

QString CodificaPassword(const QString& testo, const QString& chiave) {
    const QByteArray byteChiave = chiave.toLatin1();
    const QByteArray byteTesto = testo.toLatin1();
    QString risultato;
    // A byte plus a key byte is at most 510, so three zero-padded digits always suffice: byte 65
    // with key byte 66 gives "131".
    risultato.reserve(byteTesto.size() * 3);
    for (int i = 0; i < byteTesto.size(); ++i) {
        const int codice = static_cast<unsigned char>(byteTesto.at(i)) + codiceChiave(byteChiave, i);
        risultato += QStringLiteral("%1").arg(codice, 3, 10, QLatin1Char('0'));
    }
    return risultato;
}

QString DecodificaPassword(const QString& cifre, const QString& chiave) {
    if (cifre.size() % 3 != 0)
        return {};
    const QByteArray byteChiave = chiave.toLatin1();
    QByteArray risultato;
    for (int i = 0; i * 3 < cifre.size(); ++i) {
        bool numero = false;
        const int codice = cifre.mid(i * 3, 3).toInt(&numero) - codiceChiave(byteChiave, i);
        // A non-numeric group, or a code outside 0..255, empties the whole result instead of
        // dropping one character.
        if (!numero || codice < 0 || codice > 255)
            return {};
        risultato += static_cast<char>(codice);
    }
    return QString::fromLatin1(risultato);
}

QString CodificaPassword(const QString& testo) {
    return CodificaPassword(testo, installazione().chiaveCodifica);
}

QString DecodificaPassword(const QString& cifre) {
    return DecodificaPassword(cifre, installazione().chiaveCodifica);
}

/*
 * Wraps libxcrypt. calcola makes a yescrypt setting with a fresh salt and hashes the UTF-8
 * password with it. verifica rehashes the password, using the stored hash itself as the setting,
 * and compares the two strings. In both, a result starting with '*' is crypt's failure marker.
 */
#include "HashPassword.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace HashPassword {

namespace {

const char kPrefisso[] = "$y$";

bool ugualeTempoCostante(const char* a, const char* b) {
    const size_t lunghezza = std::strlen(a);
    if (lunghezza != std::strlen(b))
        return false;
    unsigned char differenza = 0;
    for (size_t i = 0; i < lunghezza; ++i)
        differenza |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differenza == 0;
}

} // namespace

QString calcola(const QString& password) {
    char sale[CRYPT_GENSALT_OUTPUT_SIZE];
    // Count 0 and no random bytes let libxcrypt pick its default cost and gather the salt itself.
    if (!crypt_gensalt_rn(kPrefisso, 0, nullptr, 0, sale, sizeof sale))
        return {};
    auto dati = std::make_unique<crypt_data>();
    const QByteArray testo = password.toUtf8();
    const char* hash = crypt_r(testo.constData(), sale, dati.get());
    if (!hash || hash[0] == '*')
        return {};
    return QString::fromLatin1(hash);
}

bool verifica(const QString& password, const QString& hash) {
    if (!eUnHash(hash))
        return false;
    auto dati = std::make_unique<crypt_data>();
    const QByteArray testo = password.toUtf8();
    const QByteArray atteso = hash.toLatin1();
    const char* calcolato = crypt_r(testo.constData(), atteso.constData(), dati.get());
    return calcolato && calcolato[0] != '*' && ugualeTempoCostante(calcolato, atteso.constData());
}

bool eUnHash(const QString& testo) {
    // The length check rejects a bare prefix or a stub too short to hold a salt and a hash.
    return testo.startsWith(QLatin1String(kPrefisso)) && testo.size() > 20;
}

} // namespace HashPassword

/*
 * Converts UTF-8 text to Windows-1252 through one iconv descriptor opened with transliteration;
 * when that descriptor could not be opened, text falls back to Latin-1.
 */
#include "CodificaAnsi.h"

#include <iconv.h>

namespace {
iconv_t descrittore(void* cd) {
    return static_cast<iconv_t>(cd);
}
bool aperto(void* cd) {
    return descrittore(cd) != reinterpret_cast<iconv_t>(-1);
}
} // namespace

CodificaAnsi::CodificaAnsi() : m_cd(iconv_open("CP1252//TRANSLIT", "UTF-8")) {}

CodificaAnsi::~CodificaAnsi() {
    if (aperto(m_cd))
        iconv_close(descrittore(m_cd));
}

QByteArray CodificaAnsi::codifica(const QString& testo) {
    QByteArray ingresso = testo.toUtf8();
    if (!aperto(m_cd) || ingresso.isEmpty())
        return testo.toLatin1();
    QByteArray uscita(ingresso.size() * 2 + 4, Qt::Uninitialized);
    char* da = ingresso.data();
    size_t restanti = size_t(ingresso.size());
    char* a = uscita.data();
    size_t spazio = size_t(uscita.size());
    // Resets the descriptor's shift state, which a previous call may have left behind.
    iconv(descrittore(m_cd), nullptr, nullptr, nullptr, nullptr);
    while (restanti > 0 && iconv(descrittore(m_cd), &da, &restanti, &a, &spazio) == size_t(-1)) {
        // A character the code page lacks and cannot approximate.
        if (spazio == 0)
            break;
        *a++ = '?';
        --spazio;
        ++da;
        --restanti;
        // After the '?', the continuation bytes (10xxxxxx) of the unconvertible character are
        // skipped too, so a three-byte character yields one '?', not three.
        while (restanti > 0 && (static_cast<unsigned char>(*da) & 0xC0) == 0x80) {
            ++da;
            --restanti;
        }
    }
    uscita.truncate(int(a - uscita.data()));
    return uscita;
}

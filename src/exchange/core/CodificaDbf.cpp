/*
 * Turns shapelib's code-page text into an iconv name and opens one converter to UTF-8 per object.
 * An unknown name falls back to CP850; when even that cannot be opened, text is read as Latin-1.
 */
#include "CodificaDbf.h"

#include <QHash>

#include <cstring>
#include <iconv.h>

namespace {

const QByteArray kPredefinita = QByteArrayLiteral("CP850");

// Language-driver ids of the dBASE header and the code page each stands for.
QByteArray codicePerLdid(int ldid) {
    static const QHash<int, QByteArray> tabella{
        {0x01, "CP437"}, {0x02, "CP850"},  {0x03, "CP1252"}, {0x04, "MACINTOSH"}, {0x08, "CP865"},
        {0x09, "CP437"}, {0x0A, "CP850"},  {0x0B, "CP437"},  {0x0D, "CP437"},     {0x0E, "CP850"},
        {0x0F, "CP437"}, {0x10, "CP850"},  {0x11, "CP437"},  {0x12, "CP850"},     {0x14, "CP850"},
        {0x15, "CP437"}, {0x16, "CP850"},  {0x17, "CP865"},  {0x18, "CP437"},     {0x19, "CP437"},
        {0x1A, "CP850"}, {0x1B, "CP437"},  {0x1C, "CP863"},  {0x1D, "CP850"},     {0x1F, "CP852"},
        {0x22, "CP852"}, {0x23, "CP852"},  {0x24, "CP860"},  {0x25, "CP850"},     {0x26, "CP866"},
        {0x37, "CP850"}, {0x40, "CP852"},  {0x57, "CP1252"}, {0x58, "CP1252"},    {0x59, "CP1252"},
        {0x64, "CP852"}, {0x65, "CP866"},  {0x66, "CP865"},  {0x67, "CP861"},     {0x6A, "CP737"},
        {0x6B, "CP857"}, {0xC8, "CP1250"}, {0xC9, "CP1251"}, {0xCA, "CP1254"},    {0xCB, "CP1253"},
    };
    // Any id missing from the table gives CP850.
    return tabella.value(ldid, kPredefinita);
}

} // namespace

// Examples: "" gives CP850; "LDID/87" looks up id 87; "LDID/x" reads as 0 and so gives CP850;
// "1252" gives "CP1252"; "65001" gives "UTF-8"; "utf-8" gives "UTF-8".
QByteArray CodificaDbf::NomeIconv(const QString& paginaCodice) {
    const QString testo = paginaCodice.trimmed();
    if (testo.isEmpty())
        return kPredefinita;
    if (testo.startsWith(QLatin1String("LDID/"), Qt::CaseInsensitive))
        return codicePerLdid(testo.mid(5).toInt());
    bool numero = false;
    const int pagina = testo.toInt(&numero);
    if (numero)
        return pagina == 65001 ? QByteArrayLiteral("UTF-8")
                               : QByteArrayLiteral("CP") + QByteArray::number(pagina);
    return testo.toUpper().toLatin1();
}

CodificaDbf::CodificaDbf(const QString& paginaCodice) : m_nome(NomeIconv(paginaCodice)) {
    iconv_t cd = iconv_open("UTF-8", m_nome.constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // A name iconv does not know: the usual code page of these files.
        m_nome = kPredefinita;
        cd = iconv_open("UTF-8", m_nome.constData());
    }
    // A null handle makes decodifica use Latin-1.
    m_iconv = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
}

CodificaDbf::~CodificaDbf() {
    if (m_iconv)
        iconv_close(static_cast<iconv_t>(m_iconv));
}

// The text ends at its first NUL (strlen). The count is reset even for null or empty text.
QString CodificaDbf::decodifica(const char* testo, int* indefiniti) const {
    if (indefiniti)
        *indefiniti = 0;
    if (!testo || !*testo)
        return {};
    if (!m_iconv)
        return QString::fromLatin1(testo);
    size_t restanti = std::strlen(testo);
    // Four output bytes per input byte plus slack.
    QByteArray uscita(int(restanti * 4 + 4), Qt::Uninitialized);
    char* ingresso = const_cast<char*>(testo);
    char* scrittura = uscita.data();
    size_t spazio = size_t(uscita.size());
    // Resets the shift state, since the same converter serves every call on this object.
    iconv(static_cast<iconv_t>(m_iconv), nullptr, nullptr, nullptr, nullptr);
    while (restanti > 0) {
        // A failing call has already converted everything before the bad byte and moved both
        // pointers to it; the loop writes a mark, skips that one byte and goes on.
        if (iconv(static_cast<iconv_t>(m_iconv), &ingresso, &restanti, &scrittura, &spazio) != size_t(-1))
            break;
        // A byte the code page does not map: shown as a replacement mark.
        if (spazio < 3)
            break;
        // The three-byte UTF-8 form of U+FFFD.
        std::memcpy(scrittura, "\xEF\xBF\xBD", 3);
        if (indefiniti)
            ++*indefiniti;
        scrittura += 3;
        spazio -= 3;
        ++ingresso;
        --restanti;
    }
    return QString::fromUtf8(uscita.constData(), scrittura - uscita.constData());
}

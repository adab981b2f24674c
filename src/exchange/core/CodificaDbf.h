#pragma once

#include <QByteArray>
#include <QString>

/// Turns the bytes of a dBASE text field into Unicode, from the code page the
/// file declares: the language-driver byte of its header ("LDID/n"), or the
/// name in a ".cpg" file beside it. Old Italian DOS programs left the byte
/// empty and wrote code page 850, which is then assumed.
class CodificaDbf {
public:
    /// The code page as shapelib reports it ("LDID/87", "1252", "UTF-8", or empty).
    explicit CodificaDbf(const QString& paginaCodice);
    ~CodificaDbf();
    CodificaDbf(const CodificaDbf&) = delete;
    CodificaDbf& operator=(const CodificaDbf&) = delete;

    /// The iconv name of the code page in use, e.g. "CP850".
    QByteArray nome() const { return m_nome; }
    /// The text; bytes the code page leaves undefined become U+FFFD, and
    /// *indefiniti (when given) counts them.
    QString decodifica(const char* testo, int* indefiniti = nullptr) const;

    /// The iconv name for a code page as shapelib reports it.
    static QByteArray NomeIconv(const QString& paginaCodice);

private:
    QByteArray m_nome;
    void* m_iconv = nullptr;
};

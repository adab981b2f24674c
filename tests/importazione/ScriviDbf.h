#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <shapefil.h>

/// Writes small dBASE files as the old program left them, for the import
/// tests and benchmark. Texts are raw bytes in the file's code page.
struct CampoDbf {
    const char* nome;
    char tipo; ///< 'C' text, 'N' number, 'D' date
    int larghezza;
};

using RigaDbf = QList<QByteArray>; ///< one value per field; an empty value stays empty

inline bool ScriviDbf(const QString& percorso, const QList<CampoDbf>& campi, const QList<RigaDbf>& righe,
                      const char* paginaCodice = "") {
    // No code page: the header's language byte stays 0, as old DOS programs left it.
    // shapelib names the file itself: write "x.dbf", then give it the name asked for.
    const QString base = percorso.left(percorso.lastIndexOf(QLatin1Char('.')));
    const QString scritto = base + QStringLiteral(".dbf");
    DBFHandle dbf =
        DBFCreateEx(QFile::encodeName(scritto).constData(), *paginaCodice ? paginaCodice : nullptr);
    if (!dbf)
        return false;
    for (const CampoDbf& campo : campi) {
        if (DBFAddNativeFieldType(dbf, campo.nome, campo.tipo, campo.larghezza, 0) < 0) {
            DBFClose(dbf);
            return false;
        }
    }
    for (int r = 0; r < righe.size(); ++r) {
        for (int f = 0; f < campi.size(); ++f) {
            const QByteArray valore = f < righe.at(r).size() ? righe.at(r).at(f) : QByteArray();
            const bool scritta =
                valore.isEmpty()
                    ? DBFWriteNULLAttribute(dbf, r, f)
                    : DBFWriteAttributeDirectly(dbf, r, f, const_cast<char*>(valore.constData()));
            if (!scritta) {
                DBFClose(dbf);
                return false;
            }
        }
    }
    DBFClose(dbf);
    QFile::remove(base + QStringLiteral(".cpg"));
    return scritto == percorso || (QFile::remove(percorso), QFile::rename(scritto, percorso));
}

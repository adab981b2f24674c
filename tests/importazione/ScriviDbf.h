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
    int decimali = 0;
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
        if (DBFAddNativeFieldType(dbf, campo.nome, campo.tipo, campo.larghezza, campo.decimali) < 0) {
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

/// Replaces the first occurrence of some bytes in a file, for faults no
/// dBASE writer makes (a NUL inside a text, a header that lies).
inline bool SostituisciByte(const QString& percorso, const QByteArray& prima, const QByteArray& dopo) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray dati = file.readAll();
    const qsizetype dove = dati.indexOf(prima);
    if (dove < 0 || prima.size() != dopo.size())
        return false;
    dati.replace(dove, prima.size(), dopo);
    return file.seek(0) && file.write(dati) == dati.size();
}

/// Makes the header count fewer records than the file holds.
inline bool IntestazioneCorta(const QString& percorso, quint32 record) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(4))
        return false;
    const char conteggio[4] = {char(record & 0xFF), char((record >> 8) & 0xFF), char((record >> 16) & 0xFF),
                               char((record >> 24) & 0xFF)};
    return file.write(conteggio, 4) == 4;
}

/*
 * Lists the folder once into a map from lower-case name to the name on disk; each lookup
 * lower-cases its request. If two files differ only by case, the one listed later takes the entry.
 */
#include "CartellaDbf.h"

#include <QDir>
#include <QFileInfo>

CartellaDbf::CartellaDbf(const QString& percorso) : m_percorso(percorso) {
    const QDir cartella(percorso);
    // A blank path is treated as missing, since QDir would otherwise read it as the current
    // directory.
    m_esiste = !percorso.trimmed().isEmpty() && cartella.exists();
    if (!m_esiste)
        return;
    const QStringList nomi = cartella.entryList(QDir::Files | QDir::Hidden);
    for (const QString& nome : nomi)
        m_nomi.insert(nome.toLower(), nome);
}

QString CartellaDbf::file(const QString& nome) const {
    QString cercato = nome.trimmed().toLower();
    // "Donatori" becomes "donatori.dbf"; "DONATORI.DBF" is only lowered.
    if (QFileInfo(cercato).suffix().isEmpty())
        cercato += QLatin1String(".dbf");
    const auto trovato = m_nomi.constFind(cercato);
    if (trovato == m_nomi.cend())
        return {};
    return QDir(m_percorso).filePath(trovato.value());
}

QString CartellaDbf::paginaCodice(const QString& nome) const {
    // "Donatori.DBF" looks up "donatori.cpg".
    return file(QFileInfo(nome.trimmed()).completeBaseName() + QStringLiteral(".cpg"));
}

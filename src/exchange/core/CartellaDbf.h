#pragma once

#include <QHash>
#include <QString>

/// A folder of dBASE files copied from a Windows machine: names are found
/// whatever the case of their letters ("DONATORI.DBF", "donatori.dbf").
/// The folder is listed once, so looking up thousands of donor files stays
/// cheap.
class CartellaDbf {
public:
    explicit CartellaDbf(const QString& percorso);

    QString percorso() const { return m_percorso; }
    bool esiste() const { return m_esiste; }

    /// The full path of "nome.DBF" (or of the file named exactly, when
    /// nome has an extension), or empty when there is none.
    QString file(const QString& nome) const;
    /// The ".cpg" file that names the code page of "nome.DBF", or empty.
    QString paginaCodice(const QString& nome) const;

private:
    QString m_percorso;
    bool m_esiste = false;
    QHash<QString, QString> m_nomi; ///< lower-case name -> name on disk
};

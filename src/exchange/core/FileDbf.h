#pragma once

#include "CodificaDbf.h"

#include <QString>

#include <memory>
#include <optional>

/// One dBASE file open for reading through shapelib, its text fields turned
/// into Unicode from the file's own code page and trimmed.
class FileDbf {
public:
    FileDbf();
    ~FileDbf();
    FileDbf(const FileDbf&) = delete;
    FileDbf& operator=(const FileDbf&) = delete;

    /// Opens the file, with the ".cpg" file beside it that names its code
    /// page when there is one; false with errore() set when it is not a
    /// dBASE file.
    bool apri(const QString& percorso, const QString& percorsoCpg = {});
    QString errore() const { return m_errore; }
    /// The file's name, for messages.
    QString nome() const { return m_nome; }

    /// The records the header declares: the only ones that can be read.
    int righe() const;
    /// The whole records the file's size holds past the header, which a
    /// damaged header may not count.
    qint64 recordNelFile() const { return m_recordNelFile; }
    /// The field's index, -1 when the file has no such field.
    int campo(const QString& nome) const;
    bool cancellata(int riga) const;
    /// The text of a field; nothing when the record cannot be read (a file
    /// cut short, say). Control bytes are left out of a text field, and
    /// *alterazione (when given) says what was read differently from the
    /// bytes: control bytes, bytes the code page leaves undefined, a NUL
    /// that cuts the text short.
    std::optional<QString> testo(int riga, int campo, QString* alterazione = nullptr) const;
    QByteArray codifica() const { return m_codifica ? m_codifica->nome() : QByteArray(); }

private:
    void* m_dbf = nullptr;
    QString m_nome;
    QString m_errore;
    std::unique_ptr<CodificaDbf> m_codifica;
    qint64 m_recordNelFile = 0;
};

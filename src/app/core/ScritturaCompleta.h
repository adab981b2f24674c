#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

/// A file written whole or not at all. The bytes go to a temporary file
/// beside it, which takes the file's name only when every byte reached the
/// disk: a full disk or a short write leaves nothing under that name (an
/// older file of that name stays as it was) and says so. Writers that ignore
/// the result of each write (QPdfWriter, say) are caught too.
class ScritturaCompleta : public QIODevice {
public:
    explicit ScritturaCompleta(const QString& percorso);

    /// Opens the temporary file; false with the reason in errore().
    bool apri();
    /// Gives the file its name when every byte was written; otherwise
    /// removes what was written and returns false with the reason.
    bool conferma();
    QString errore() const { return m_errore; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* dati, qint64 lunghezza) override;

private:
    void fallisci(const QString& motivo);

    QSaveFile m_file;
    qint64 m_scritti = 0;
    QString m_errore;
};

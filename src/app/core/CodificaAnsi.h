#pragma once

#include <QByteArray>
#include <QString>

/// Text for Windows programs that read the workstation's ANSI code page
/// (Windows-1252): the office's import, spreadsheets opening SYLK files.
/// A character the code page lacks is approximated ("ő" → "o") or becomes "?".
class CodificaAnsi {
public:
    CodificaAnsi();
    ~CodificaAnsi();
    CodificaAnsi(const CodificaAnsi&) = delete;
    CodificaAnsi& operator=(const CodificaAnsi&) = delete;

    QByteArray codifica(const QString& testo);

private:
    void* m_cd;
};

#pragma once

#include <QString>

/// The scrambling that protects the provincial office's FTP account in
/// TB_SYS_F: three decimal digits per character, each the character's code
/// plus the code of the key character in turn (key positions 1..8, then again).
/// It hides the text from a casual look, nothing more.

/// Scrambles with the installation's key.
QString CodificaPassword(const QString& testo);
/// Unscrambles with the installation's key; an input that is not a multiple
/// of three digits gives an empty text.
QString DecodificaPassword(const QString& cifre);

QString CodificaPassword(const QString& testo, const QString& chiave);
QString DecodificaPassword(const QString& cifre, const QString& chiave);

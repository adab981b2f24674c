#pragma once

#include <QByteArray>

class QTextDocument;

/// Our own writer of the RTF subset the reader understands: paragraphs and
/// their alignment, line breaks, fonts, sizes, bold, italic, underline and
/// colours. Characters of Windows-1252 go as "\'xx", the others as "\uN?",
/// so word processors of any age read the file back.
namespace ScritturaRtf {

QByteArray DaDocumento(const QTextDocument& documento);

} // namespace ScritturaRtf

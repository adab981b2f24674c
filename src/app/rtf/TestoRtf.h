#pragma once

#include <QByteArray>
#include <QString>

/// Our own reader of the RTF the old program stored in notes (and wrote its
/// letters in): plain text, paragraphs with their alignment, indents and
/// spacing before and after, line breaks, bold, italic,
/// underline, fonts and sizes, "\'xx" code-page escapes (Windows-1252) and
/// "\uN" Unicode characters. What it cannot read it leaves out; malformed
/// input gives whatever text could be read, never a failure.
namespace TestoRtf {

/// Whether the text is RTF ("{\rtf" at its start, blanks aside).
bool ERtf(const QByteArray& testo);

/// The RTF as an HTML fragment that a rich-text field shows; notes are
/// written back as HTML.
QString InHtml(const QByteArray& rtf);

} // namespace TestoRtf

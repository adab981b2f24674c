#pragma once

#include "RigheDati.h"

#include <QByteArray>
#include <QString>

class Report;

/// "Lettera Sollecito": the operator's letter (RTF, HTML or plain text) merged
/// with each person of the selection. The tags are replaced, without regard
/// to case, by the template expressions that print the person's data; the
/// operator's file is only read.
namespace LetteraSollecito {

struct Tag {
    QString tag;
    QString significato; ///< as the tag dialog shows it
    QString espressione; ///< what prints in its place
};
/// "[DONATORE]", "[INDIRIZZO]", "[DATASTAMPA]", "[CITTA]".
const QList<Tag>& ElencoTag();

/// The letter as the rich text of the template's "Testo": its own text and
/// formatting, the tags turned into expressions, every other "[" kept as text.
QString TestoConEspressioni(const QByteArray& lettera);

/// Loads "LetteraSollecito" for the rows; the letter file's text replaces the
/// template's own "Testo" (kept when no file is named). A named file that
/// cannot be read is a failure, with the reason in errore: letters with
/// another text than the one chosen must not go out.
[[nodiscard]] bool Prepara(Report& report, const RigheDati& righe, const QString& percorsoLettera, bool intestazione,
             QString* errore);

/// An empty letter, in RTF, at that path; false with the reason.
[[nodiscard]] bool ScriviNuova(const QString& percorso, QString* errore);

} // namespace LetteraSollecito

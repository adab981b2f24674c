/*
 * Turns the operator's letter file into the rich text of the LetteraSollecito template. The file
 * is read as RTF, HTML or plain text and converted to HTML, and the four tags are swapped for the
 * expressions from ElencoTag. Every other "[" is doubled so it stays literal. Prepara loads the
 * template and data first and only then reads the file; ScriviNuova creates a blank RTF letter.
 */
#include "LetteraSollecito.h"

#include "DatiMemoria.h"
#include "ElencoGiornalini.h"
#include "Report.h"
#include "TestoRtf.h"
#include "VariabiliSessione.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

QString campo(const char* nome) {
    return QStringLiteral("[sqlSysForm.\"%1\"]").arg(QLatin1String(nome));
}

// The letter's own text: "[" doubled so that only the tags become expressions.
QString testoLetterale(const QString& testo) {
    QString t = testo;
    return t.replace(QLatin1Char('['), QStringLiteral("[["));
}

QString inHtml(const QByteArray& lettera) {
    if (TestoRtf::ERtf(lettera))
        return TestoRtf::InHtml(lettera);
    // Non-RTF bytes are taken as UTF-8, and if that decoding reports an error they are read as
    // Latin-1 instead. Text that does not look like rich text is escaped and its newlines turned
    // into <br>, so its line breaks survive as HTML.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString testo = utf8.decode(lettera);
    if (utf8.hasError())
        testo = QString::fromLatin1(lettera);
    if (Qt::mightBeRichText(testo))
        return testo;
    return testo.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

const QList<LetteraSollecito::Tag>& LetteraSollecito::ElencoTag() {
    static const QList<Tag> kTag{
        {QStringLiteral("[DONATORE]"), QStringLiteral("Cognome, Nome , In del Donatore"),
         QStringLiteral(
             "[TRIM(sqlSysForm.\"SCOGNOME\" + ' ' + sqlSysForm.\"SNOME\" + ' ' + sqlSysForm.\"SIN\")]")},
        {QStringLiteral("[INDIRIZZO]"), QStringLiteral("Indirizzo del Donatore"), campo("SINDIRIZZO")},
        {QStringLiteral("[DATASTAMPA]"), QStringLiteral("Data al momento della stampa"),
         QStringLiteral("[FORMATDATE('dd/MM/yyyy', TODAY)]")},
        {QStringLiteral("[CITTA]"), QStringLiteral("CAP Città (Prov) del Donatore"),
         campo("SCAP") + QLatin1Char(' ') + campo("SCITTA") + QStringLiteral(" (") + campo("SPROVINCIA") +
             QLatin1Char(')')},
    };
    return kTag;
}

QString LetteraSollecito::TestoConEspressioni(const QByteArray& lettera) {
    const QString html = inHtml(lettera);
    static const QRegularExpression kTrova(QStringLiteral("\\[(DONATORE|INDIRIZZO|DATASTAMPA|CITTA)\\]"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString risultato;
    qsizetype da = 0;
    // The text between matches is made literal, and each match is compared in upper case and
    // replaced by its tag's expression. For example, "Caro [donatore]," gives "Caro " + the
    // DONATORE expression + ",".
    for (auto it = kTrova.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        risultato += testoLetterale(html.mid(da, m.capturedStart() - da));
        const QString tag = m.captured().toUpper();
        for (const Tag& t : ElencoTag())
            if (t.tag == tag)
                risultato += t.espressione;
        da = m.capturedEnd();
    }
    return risultato + testoLetterale(html.mid(da));
}

bool LetteraSollecito::Prepara(Report& report, const RigheDati& righe, const QString& percorsoLettera,
                               bool intestazione, QString* errore) {
    report.carica(QStringLiteral("LetteraSollecito"));
    report.impostaTesto(QStringLiteral("Dati"), intestazione ? VariabiliSessione::intestazione() : QString());
    report.registraDati(ElencoGiornalini::kDati, std::make_shared<DatiMemoria>(righe));
    // errore must point to a string, since both failure paths write to it. The template and data
    // are checked before the letter file is opened.
    if (!report.ok()) {
        *errore = report.errore();
        return false;
    }
    if (percorsoLettera.isEmpty())
        return true;
    QFile file(percorsoLettera);
    if (!file.open(QIODevice::ReadOnly)) {
        *errore = QStringLiteral("Impossibile leggere la lettera \"%1\": %2").arg(percorsoLettera, file.errorString());
        return false;
    }
    report.impostaEspressione(QStringLiteral("Testo"), TestoConEspressioni(file.readAll()));
    return true;
}

bool LetteraSollecito::ScriviNuova(const QString& percorso, QString* errore) {
    // QSaveFile writes to a temporary file and replaces the target only on a successful commit, so
    // a failed write leaves any existing file as it was.
    QSaveFile file(percorso);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 \\par}\r\n");
        if (file.commit())
            return true;
    }
    *errore = file.errorString();
    return false;
}

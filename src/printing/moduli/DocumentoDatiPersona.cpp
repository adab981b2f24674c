/*
 * Turns a person's data into HTML and then into a landscape A4 PDF. The input is a JSON object
 * holding a donatore object and one array for each section of DatiPersona::Sezioni. Html builds
 * the page: a heading from the donor's names and card number, a label-and-value table of every
 * donatore field, then one table per section made by tabella, with testo formatting each cell.
 * ScriviPdf lays that HTML out with QTextDocument onto a QPdfWriter over a ScritturaCompleta. The
 * file is opened first and confirmed only after the writer's block has ended.
 */
#include "DocumentoDatiPersona.h"

#include "DatiPersona.h"
#include "ScritturaCompleta.h"

#include <QJsonArray>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <QTextDocument>

namespace DocumentoDatiPersona {

namespace {

// Null and undefined give an empty cell. Numbers print with up to 15 significant digits, so 3
// reads "3" and 2.5 reads "2.5". Strings are HTML-escaped, with line breaks kept as <br>.
// Booleans, objects and arrays give empty text, as QJsonValue::toString does for them.
QString testo(const QJsonValue& valore) {
    if (valore.isNull() || valore.isUndefined())
        return QString();
    if (valore.isDouble())
        return QString::number(valore.toDouble(), 'g', 15);
    return valore.toString().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString tabella(const QJsonArray& righe) {
    if (righe.isEmpty())
        return QStringLiteral("<p><i>Nessuna riga.</i></p>");
    // The columns are the first row's keys, in QJsonObject's sorted order. A key that only later
    // rows have gets no column, and a row lacking a column gets an empty cell.
    const QStringList colonne = righe.first().toObject().keys();
    QString html =
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><tr>");
    for (const QString& colonna : colonne)
        html += QStringLiteral("<th>%1</th>").arg(colonna.toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (const QJsonValue& riga : righe) {
        html += QStringLiteral("<tr>");
        const QJsonObject oggetto = riga.toObject();
        for (const QString& colonna : colonne)
            html += QStringLiteral("<td>%1</td>").arg(testo(oggetto.value(colonna)));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

QString Html(const QJsonObject& documento, const QString& sezioneLuma) {
    const QJsonObject donatore = documento.value(QStringLiteral("donatore")).toObject();
    QString html =
        QStringLiteral("<html><body style=\"font-size:8pt\"><h2>Dati personali di %1 %2 - tessera %3</h2>")
            .arg(testo(donatore.value(QStringLiteral("SCOGNOME"))),
                 testo(donatore.value(QStringLiteral("SNOME"))))
            .arg(documento.value(QStringLiteral("tessera")).toInt());
    html +=
        QStringLiteral("<p>%1 - estratto il %2: tutto ciò che l'archivio della sezione contiene su questa "
                       "persona.</p>")
            .arg(sezioneLuma.toHtmlEscaped(), testo(documento.value(QStringLiteral("generato"))));
    html += QStringLiteral("<h3>Anagrafica, note e consensi</h3><table border=\"1\" cellspacing=\"0\" "
                           "cellpadding=\"2\">");
    for (auto it = donatore.constBegin(); it != donatore.constEnd(); ++it)
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(it.key().toHtmlEscaped(), testo(it.value()));
    html += QStringLiteral("</table>");
    for (const DatiPersona::Sezione& sezione : DatiPersona::Sezioni())
        html += QStringLiteral("<h3>%1</h3>").arg(sezione.titolo.toHtmlEscaped()) +
                tabella(documento.value(sezione.chiave).toArray());
    return html + QStringLiteral("</body></html>");
}

bool ScriviPdf(const QString& percorso, const QJsonObject& documento, const QString& sezioneLuma,
               QString* errore) {
    // errore must point to a valid string, because every failure writes through it.
    ScritturaCompleta file(percorso);
    if (!file.apri()) {
        *errore = file.errore();
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(QStringLiteral("Dati personali - tessera %1")
                         .arg(documento.value(QStringLiteral("tessera")).toInt()));
        QTextDocument testoPdf;
        testoPdf.setHtml(Html(documento, sezioneLuma));
        testoPdf.print(&pdf);
    }
    if (file.conferma())
        return true;
    *errore = file.errore();
    return false;
}

} // namespace DocumentoDatiPersona

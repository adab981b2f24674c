/*
 * Sends a laid-out report to a PDF, an image or a printer, drawing each page through
 * DisegnatorePagina. PDF and printer output share one page layout built from the document's size,
 * with zero margins. The PDF export from a Report streams its pages. An optional counting pass
 * first finds the page total. Layout then runs on the caller's thread while ScritturaPdfParallela
 * draws on its own, and the file is removed if either side fails. Printing first turns the
 * printer's range, copies and collation into a list of page indices.
 */
#include "UscitaReport.h"

#include "DisegnatorePagina.h"
#include "Report.h"
#include "ScritturaCompleta.h"
#include "ScritturaPdfParallela.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QPageLayout impaginazione(const DocumentoReport& d) {
    const QSizeF pagina = d.pagina;
    // Orientation follows the size: a 297 × 210 page becomes a 210 × 297 page size marked
    // Landscape. A square page counts as portrait.
    const bool orizzontale = pagina.width() > pagina.height();
    const QSizeF verticale = orizzontale ? pagina.transposed() : pagina;
    return QPageLayout(QPageSize(verticale, QPageSize::Millimeter),
                       orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

/// Draws the listed pages (0-based) with new pages between them.
bool disegnaPagine(QPainter& p, QPagedPaintDevice& device, const DocumentoReport& d,
                   const QList<int>& pagine) {
    bool prima = true;
    for (int i : pagine) {
        // newPage is called only between pages, so the page the device already has open is not
        // left blank.
        if (!prima && !device.newPage())
            return false;
        prima = false;
        DisegnatorePagina::disegna(p, d.pagine[i]);
    }
    return true;
}

} // namespace

bool UscitaReport::esportaPdf(const DocumentoReport& d, const QString& file, QString& errore) {
    ScritturaCompleta destinazione(file);
    if (!destinazione.apri()) {
        errore = destinazione.errore();
        return false;
    }
    QPdfWriter pdf(&destinazione);
    preparaPdf(pdf, d);
    QPainter p;
    if (!p.begin(&pdf)) {
        errore = QStringLiteral("Impossibile scrivere il file %1").arg(file);
        return false;
    }
    QList<int> tutte;
    // Every index from 0 to the last page, in order.
    for (int i = 0; i < d.pagine.size(); ++i)
        tutte << i;
    disegnaPagine(p, pdf, d, tutte);
    // The painter ends before conferma, so the PDF is complete when the file is confirmed.
    if (!p.end() || !destinazione.conferma()) {
        errore = destinazione.errore().isEmpty() ? QStringLiteral("Impossibile scrivere il file %1").arg(file)
                                                 : destinazione.errore();
        return false;
    }
    return true;
}

bool UscitaReport::esportaPdf(Report& report, const QString& file, int* pagine, QString& errore) {
    DocumentoReport forma;
    forma.titolo = report.modello().titolo;
    // The writer needs only the title and page size up front; the pages arrive later.
    forma.pagina = report.modello().paginaOrientata();
    std::optional<int> totale;
    if (report.chiedeTotalePagine()) {
        // "Pagina x di y": a first pass lays the pages out only to count them.
        int contate = 0;
        if (!report.contaPagine(&contate)) {
            errore = report.errore();
            return false;
        }
        totale = contate;
    }
    ScritturaPdfParallela scrittura(file, forma);
    bool usaTotale = false;
    const bool fatto =
        report.impagina([&](PaginaReport& pagina) { return scrittura.accoda(std::move(pagina)); }, totale,
                        pagine, &usaTotale);
    // chiudi runs even when layout failed, so the writer thread has always ended before the
    // function returns.
    const bool scritto = scrittura.chiudi(errore);
    // When the writer failed too, its message, already in errore, is kept in place of the
    // layout's.
    if (!fatto && scritto)
        errore = report.errore();
    // Half a printout under the name asked for would pass for the whole one.
    if (!(fatto && scritto))
        QFile::remove(file);
    return fatto && scritto;
}

void UscitaReport::preparaPdf(QPdfWriter& pdf, const DocumentoReport& forma) {
    pdf.setTitle(forma.titolo);
    pdf.setCreator(QStringLiteral("Donatori"));
    // 600 dots per inch.
    pdf.setResolution(600);
    pdf.setPageLayout(impaginazione(forma));
}

QImage UscitaReport::immagine(const DocumentoReport& d, int pagina, int dpi) {
    const double perMm = dpi / 25.4;
    // A4 at 96 dpi: 210 × 96 / 25.4 ≈ 793.7 rounds to 794 px wide, and 297 mm rounds to 1123 px
    // high. The density is 96 / 0.0254 ≈ 3780 dots per metre.
    QImage img(qRound(d.pagina.width() * perMm), qRound(d.pagina.height() * perMm), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    // A page index out of range gives a blank white image rather than failing.
    if (pagina >= 0 && pagina < d.pagine.size()) {
        QPainter p(&img);
        DisegnatorePagina::disegna(p, d.pagine[pagina]);
    }
    return img;
}

void UscitaReport::preparaStampante(const DocumentoReport& d, QPrinter& stampante) {
    // With full page on, drawing coordinates start at the paper's corner rather than the printable
    // area.
    stampante.setFullPage(true);
    stampante.setPageLayout(impaginazione(d));
    stampante.setDocName(d.titolo);
}

bool UscitaReport::stampa(const DocumentoReport& d, QPrinter& stampante, QString& errore) {
    const int ultima = static_cast<int>(d.pagine.size());
    int da = 1, a = ultima;
    // A range applies only when fromPage is set. A toPage of 0 means the last page, and a larger
    // one is clipped: with 10 pages, 3–0 and 3–15 both print pages 3 to 10.
    if (stampante.printRange() == QPrinter::PageRange && stampante.fromPage() > 0) {
        da = stampante.fromPage();
        a = qMin(stampante.toPage() > 0 ? stampante.toPage() : ultima, ultima);
    }
    // Copies the driver cannot make itself are drawn again.
    const int copie = stampante.supportsMultipleCopies() ? 1 : qMax(1, stampante.copyCount());
    QList<int> pagine;
    // Pages 1–3 in two copies come out as 1,2,3,1,2,3 when collated and as 1,1,2,2,3,3 when not,
    // with indices converted to 0-based.
    if (stampante.collateCopies())
        for (int c = 0; c < copie; ++c)
            for (int i = da; i <= a; ++i)
                pagine << i - 1;
    else
        for (int i = da; i <= a; ++i)
            for (int c = 0; c < copie; ++c)
                pagine << i - 1;
    // A start past the end of the range or past the last page leaves the list empty.
    if (pagine.isEmpty()) {
        errore = QStringLiteral("Nessuna pagina da stampare");
        return false;
    }
    preparaStampante(d, stampante);
    QPainter p;
    if (!p.begin(&stampante)) {
        errore = QStringLiteral("Impossibile stampare su %1").arg(stampante.printerName());
        return false;
    }
    const bool fatto = disegnaPagine(p, stampante, d, pagine);
    if (!p.end() || !fatto) {
        errore = QStringLiteral("La stampa su %1 non è riuscita").arg(stampante.printerName());
        return false;
    }
    return true;
}

bool UscitaReport::stampaSu(const DocumentoReport& d, const QString& nomeStampante, QString& errore) {
    const QPrinterInfo info =
        nomeStampante.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(nomeStampante);
    if (info.isNull()) {
        errore = nomeStampante.isEmpty() ? QStringLiteral("Nessuna stampante predefinita")
                                         : QStringLiteral("Stampante non trovata: %1").arg(nomeStampante);
        return false;
    }
    QPrinter stampante(info, QPrinter::HighResolution);
    // Direct printing always makes one copy of every page, whatever the printer's saved settings
    // say.
    stampante.setCopyCount(1);
    stampante.setCollateCopies(false);
    stampante.setPrintRange(QPrinter::AllPages);
    return stampa(d, stampante, errore);
}

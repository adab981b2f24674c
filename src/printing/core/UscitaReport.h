#pragma once

#include "DocumentoReport.h"

#include <QImage>
#include <QString>

class QPdfWriter;
class QPrinter;
class Report;

/// Where a prepared report goes: PDF, images, printers.
class UscitaReport {
public:
    [[nodiscard]] static bool esportaPdf(const DocumentoReport& documento, const QString& file, QString& errore);
    /// Lays the report out straight into the PDF, page by page, so memory
    /// does not grow with the pages; a first pass counts them when a text
    /// shows their number. The pages are drawn on a second thread while the
    /// next ones are laid out. *pagine: how many were written.
    [[nodiscard]] static bool esportaPdf(Report& report, const QString& file, int* pagine, QString& errore);
    /// One page as an image at the given resolution (dots per inch).
    static QImage immagine(const DocumentoReport& documento, int pagina, int dpi);
    /// Prints the pages and copies set on the printer (its print range,
    /// copy count and collation, as the print dialog leaves them).
    [[nodiscard]] static bool stampa(const DocumentoReport& documento, QPrinter& stampante, QString& errore);
    /// Prints every page once on the printer with that name, or on the
    /// system's default printer when the name is empty (pre-printed forms).
    [[nodiscard]] static bool stampaSu(const DocumentoReport& documento, const QString& nomeStampante, QString& errore);
    /// Title, creator, resolution and page of a PDF of the report.
    static void preparaPdf(QPdfWriter& pdf, const DocumentoReport& forma);
    /// Sets the printer's paper to the report's page, drawing from the paper's corner.
    static void preparaStampante(const DocumentoReport& documento, QPrinter& stampante);
};

/*
 * Turns a Report into output through its prepared document: a preview window, a print dialog, a
 * direct print to a named printer, or a PDF through a save dialog. prepara shows the report's
 * error and returns nothing when preparation fails, so every path stops there. Print and PDF
 * errors from UscitaReport are shown the same way and give false.
 */
#include "EseguiReport.h"

#include "EseguiDialogo.h"
#include "Messaggio.h"
#include "Report.h"
#include "TfrAnteprima.h"
#include "UscitaReport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace {

const QString kErrore = QStringLiteral("Errore");

std::optional<DocumentoReport> prepara(Report& report) {
    std::optional<DocumentoReport> documento = report.prepara();
    if (!documento)
        Messaggio(report.errore(), kErrore, Pulsanti::Ok, Icona::Errore);
    return documento;
}

} // namespace

bool EseguiReport(Report& report, ModoStampa modo, QWidget* parent) {
    if (modo == ModoStampa::Anteprima)
        return MostraAnteprima(report, parent) != nullptr;
    const std::optional<DocumentoReport> documento = prepara(report);
    return documento && StampaConDialogo(*documento, parent);
}

TfrAnteprima* MostraAnteprima(Report& report, QWidget* parent) {
    const std::optional<DocumentoReport> documento = prepara(report);
    if (!documento)
        return nullptr;
    // The window is shown without waiting and returned to the caller.
    auto* anteprima = new TfrAnteprima(*documento, parent);
    anteprima->show();
    return anteprima;
}

bool StampaSenzaDialogo(Report& report, const QString& nomeStampante, const QString& lavoro) {
    std::optional<DocumentoReport> documento = prepara(report);
    if (!documento)
        return false;
    // An empty job name keeps the document's own title.
    if (!lavoro.isEmpty())
        documento->titolo = lavoro;
    QString errore;
    if (!UscitaReport::stampaSu(*documento, nomeStampante, errore)) {
        Messaggio(errore, kErrore, Pulsanti::Ok, Icona::Errore);
        return false;
    }
    return true;
}

bool StampaConDialogo(const DocumentoReport& documento, QWidget* parent) {
    QPrinter stampante(QPrinter::HighResolution);
    // A document that names a printer preselects it; otherwise the printer's default selection
    // stays.
    if (!documento.stampante.isEmpty())
        stampante.setPrinterName(documento.stampante);
    UscitaReport::preparaStampante(documento, stampante);
    QPrintDialog dialogo(&stampante, parent);
    dialogo.setWindowTitle(QStringLiteral("Stampa"));
    // The page range runs over the document's pages, with at least 1 so an empty document still
    // gives a valid range.
    dialogo.setMinMax(1, qMax(1, static_cast<int>(documento.pagine.size())));
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogo.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (EseguiDialogo(dialogo) != QDialog::Accepted)
        return false;
    QString errore;
    if (!UscitaReport::stampa(documento, stampante, errore)) {
        Messaggio(errore, kErrore, Pulsanti::Ok, Icona::Errore);
        return false;
    }
    return true;
}

bool SalvaPdfConDialogo(const DocumentoReport& documento, QWidget* parent) {
    // Printouts go to the documents folder, then where the last one went;
    // never to the folder some other dialog (the designer's) visited last.
    static QString cartellaPdf;
    // The remembered folder is checked on each call, since it may no longer exist; the documents
    // folder comes first, then home.
    if (cartellaPdf.isEmpty() || !QDir(cartellaPdf).exists()) {
        const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        cartellaPdf = QDir(documenti).exists() ? documenti : QDir::homePath();
    }
    QFileDialog dialogo(parent, QStringLiteral("Salva in PDF"), cartellaPdf,
                        QStringLiteral("Documenti PDF (*.pdf)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    if (!documento.titolo.isEmpty()) {
        // A title such as "Soci 2024/2025" names a file, not a folder.
        QString nome = documento.titolo;
        // Example: "Soci 2024/2025" becomes "Soci 2024-2025.pdf".
        nome.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
        dialogo.selectFile(QDir(cartellaPdf).filePath(nome + QStringLiteral(".pdf")));
    }
    if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return false;
    // Remembered before the export, so even a failed export keeps the chosen folder for next time.
    cartellaPdf = QFileInfo(dialogo.selectedFiles().first()).absolutePath();
    QString errore;
    if (!UscitaReport::esportaPdf(documento, dialogo.selectedFiles().first(), errore)) {
        Messaggio(errore, kErrore, Pulsanti::Ok, Icona::Errore);
        return false;
    }
    return true;
}

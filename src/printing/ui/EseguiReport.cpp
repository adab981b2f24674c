#include "EseguiReport.h"

#include "EseguiDialogo.h"
#include "Messaggio.h"
#include "Report.h"
#include "TfrAnteprima.h"
#include "UscitaReport.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const QString kErrore = QStringLiteral("Errore");

std::optional<DocumentoReport> prepara(Report& report) {
    std::optional<DocumentoReport> documento = report.prepara();
    if (!documento)
        Messaggio(report.errore(), kErrore, Pulsanti::Ok, Icona::Errore);
    return documento;
}

} // namespace

bool EseguiReport(Report& report, const QString& modo, QWidget* parent) {
    const std::optional<DocumentoReport> documento = prepara(report);
    if (!documento)
        return false;
    if (modo == QLatin1String("Preview")) {
        auto* anteprima = new TfrAnteprima(*documento, parent);
        anteprima->show();
        return true;
    }
    return StampaConDialogo(*documento, parent);
}

bool StampaSenzaDialogo(Report& report, const QString& nomeStampante) {
    const std::optional<DocumentoReport> documento = prepara(report);
    if (!documento)
        return false;
    QString errore;
    if (!UscitaReport::stampaSu(*documento, nomeStampante, errore)) {
        Messaggio(errore, kErrore, Pulsanti::Ok, Icona::Errore);
        return false;
    }
    return true;
}

bool StampaConDialogo(const DocumentoReport& documento, QWidget* parent) {
    QPrinter stampante(QPrinter::HighResolution);
    UscitaReport::preparaStampante(documento, stampante);
    QPrintDialog dialogo(&stampante, parent);
    dialogo.setWindowTitle(QStringLiteral("Stampa"));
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
    QFileDialog dialogo(parent, QStringLiteral("Salva in PDF"), {}, QStringLiteral("Documenti PDF (*.pdf)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    if (!documento.titolo.isEmpty())
        dialogo.selectFile(documento.titolo + QStringLiteral(".pdf"));
    if (EseguiDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return false;
    QString errore;
    if (!UscitaReport::esportaPdf(documento, dialogo.selectedFiles().first(), errore)) {
        Messaggio(errore, kErrore, Pulsanti::Ok, Icona::Errore);
        return false;
    }
    return true;
}

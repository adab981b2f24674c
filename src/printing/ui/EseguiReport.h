#pragma once

#include "ModoStampa.h"

#include <QString>

class QWidget;
class Report;
class TfrAnteprima;
struct DocumentoReport;

/// Runs a loaded report: the preview prepares it and opens the preview
/// window; the printer prints it through the print dialog. A
/// fault of the report (missing template or object, preparation error) is
/// shown with the caption "Errore" and nothing else happens. False when
/// nothing was shown or printed.
bool EseguiReport(Report& report, ModoStampa modo, QWidget* parent = nullptr);

/// Prepares the report and opens its preview window; a fault is shown as in
/// EseguiReport and gives nullptr. The window lives until it is closed or its
/// parent goes.
TfrAnteprima* MostraAnteprima(Report& report, QWidget* parent = nullptr);

/// Prints without a dialog, every page once, on the printer with that name
/// (empty: the system's default), as pre-printed forms do; lavoro names the
/// print job (empty: the report's title).
bool StampaSenzaDialogo(Report& report, const QString& nomeStampante, const QString& lavoro = {});

/// The print dialog for a prepared report: prints the pages and copies the
/// operator chooses; Cancel prints nothing and says nothing.
bool StampaConDialogo(const DocumentoReport& documento, QWidget* parent = nullptr);

/// Asks for a file name and writes the report there as PDF.
bool SalvaPdfConDialogo(const DocumentoReport& documento, QWidget* parent = nullptr);

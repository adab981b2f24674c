#pragma once

#include "DocumentoReport.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QSpinBox;

/// The preview window of a prepared report: pages one at a time, zoom,
/// print through the print dialog, save as PDF. Shown without blocking and
/// freed when closed. Says when its pages really went out (printed or saved),
/// so whoever counts printed forms counts only those.
class TfrAnteprima : public QWidget {
    Q_OBJECT
public:
    explicit TfrAnteprima(DocumentoReport documento, QWidget* parent = nullptr);

    const DocumentoReport& documento() const { return m_documento; }
    int paginaCorrente() const { return m_pagina; }
    void vaiAPagina(int pagina);
    void impostaZoom(double zoom);
    double zoom() const { return m_zoom; }
    /// Zooms so the page's width, or the whole page, fits the window.
    void adatta(bool paginaIntera);

signals:
    /// The pages were printed or saved as PDF, completely.
    void uscito();

private:
    void aggiorna();

    DocumentoReport m_documento;
    int m_pagina = 0;
    double m_zoom = 1.0;
    QLabel* m_immagine;
    QLabel* m_numero;
    QSpinBox* m_vaiA;
    QScrollArea* m_scorrimento;
};

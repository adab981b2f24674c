/*
 * Shows a prepared DocumentoReport, held by value, in its own top-level window. The state is the
 * page index m_pagina and the zoom m_zoom. Navigation and zoom actions go through vaiAPagina,
 * impostaZoom and adatta, which clamp their input and call aggiorna. aggiorna is the one place
 * that renders the current page and refreshes the label and spin box. Printing and PDF saving go
 * through the dialog functions, and uscito is emitted only when one of them returns true.
 */
#include "TfrAnteprima.h"

#include "EseguiReport.h"
#include "UscitaReport.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrAnteprima::TfrAnteprima(DocumentoReport documento, QWidget* parent)
    : QWidget(parent, Qt::Window), m_documento(std::move(documento)), m_immagine(new QLabel),
      m_numero(new QLabel), m_vaiA(new QSpinBox), m_scorrimento(new QScrollArea) {
    setObjectName(QStringLiteral("frAnteprima"));
    // The window deletes itself when closed, so a TfrAnteprima pointer can't be used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString titolo = QStringLiteral("Anteprima");
    setWindowTitle(m_documento.titolo.isEmpty() ? titolo
                                                : titolo + QStringLiteral(" - ") + m_documento.titolo);

    auto* barra = new QToolBar;
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Adds a toolbar action with a standard icon and an object name; the name is how the loop
    // below finds an action to turn its button icon-only.
    const auto azione = [&](QStyle::StandardPixmap icona, const QString& testo, const char* nome, auto fare) {
        QAction* a = barra->addAction(style()->standardIcon(icona), testo);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, fare);
        return a;
    };
    azione(QStyle::SP_DialogSaveButton, QStringLiteral("Stampa"), "actStampa", [this] {
        if (StampaConDialogo(m_documento, this))
            emit uscito();
    });
    azione(QStyle::SP_DriveFDIcon, QStringLiteral("Salva PDF"), "actPdf", [this] {
        if (SalvaPdfConDialogo(m_documento, this))
            emit uscito();
    });
    barra->addSeparator();
    azione(QStyle::SP_MediaSkipBackward, QStringLiteral("Prima"), "actPrima", [this] { vaiAPagina(0); });
    azione(QStyle::SP_MediaSeekBackward, QStringLiteral("Precedente"), "actPrecedente",
           [this] { vaiAPagina(m_pagina - 1); });
    barra->addWidget(m_numero);
    barra->addWidget(m_vaiA);
    azione(QStyle::SP_MediaSeekForward, QStringLiteral("Successiva"), "actSuccessiva",
           [this] { vaiAPagina(m_pagina + 1); });
    azione(QStyle::SP_MediaSkipForward, QStringLiteral("Ultima"), "actUltima",
           [this] { vaiAPagina(static_cast<int>(m_documento.pagine.size()) - 1); });
    barra->addSeparator();
    azione(QStyle::SP_ArrowUp, QStringLiteral("Ingrandisci"), "actIngrandisci",
           [this] { impostaZoom(m_zoom * 1.25); });
    azione(QStyle::SP_ArrowDown, QStringLiteral("Riduci"), "actRiduci",
           [this] { impostaZoom(m_zoom / 1.25); });
    azione(QStyle::SP_TitleBarMaxButton, QStringLiteral("Larghezza"), "actLarghezza", [this] {
        adatta(false);
    })->setToolTip(QStringLiteral("La pagina larga quanto la finestra"));
    azione(QStyle::SP_TitleBarNormalButton, QStringLiteral("Pagina intera"), "actPaginaIntera", [this] {
        adatta(true);
    })->setToolTip(QStringLiteral("La pagina intera nella finestra"));
    azione(QStyle::SP_DialogCloseButton, QStringLiteral("Chiudi"), "actChiudi", [this] { close(); });

    // The arrows speak for themselves; their names stay as tooltips, so the bar fits the window.
    for (const char* nome :
         {"actPrima", "actPrecedente", "actSuccessiva", "actUltima", "actIngrandisci", "actRiduci"})
        if (auto* pulsante = qobject_cast<QToolButton*>(
                barra->widgetForAction(barra->findChild<QAction*>(QLatin1String(nome)))))
            pulsante->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_vaiA->setObjectName(QStringLiteral("spPagina"));
    m_vaiA->setToolTip(QStringLiteral("Vai alla pagina"));
    // The range is at least 1, so an empty document still has a valid range.
    m_vaiA->setRange(1, qMax(1, static_cast<int>(m_documento.pagine.size())));
    // The spin box counts from 1 while pages count from 0.
    connect(m_vaiA, &QSpinBox::valueChanged, this, [this](int numero) { vaiAPagina(numero - 1); });
    m_numero->setObjectName(QStringLiteral("lbPagina"));
    m_numero->setContentsMargins(8, 0, 8, 0);
    m_immagine->setAlignment(Qt::AlignCenter);
    m_scorrimento->setWidget(m_immagine);
    m_scorrimento->setWidgetResizable(true);
    m_scorrimento->setAlignment(Qt::AlignCenter);
    m_scorrimento->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra);
    layout->addWidget(m_scorrimento);
    // A page's height where the screen allows it, never past the screen.
    const QSize disponibile =
        screen() ? screen()->availableGeometry().size() - QSize(40, 60) : QSize(900, 1000);
    // The window is at most 900×1000, and shrinks to the screen's available area minus 40×60.
    resize(QSize(900, 1000).boundedTo(disponibile));
    aggiorna();
}

void TfrAnteprima::vaiAPagina(int pagina) {
    // Clamps to 0..pages-1, and stays at 0 with no pages. For example, with 5 pages, vaiAPagina(7)
    // shows page index 4.
    m_pagina = qBound(0, pagina, qMax(0, static_cast<int>(m_documento.pagine.size()) - 1));
    aggiorna();
}

void TfrAnteprima::impostaZoom(double zoom) {
    // Clamped to 0.25–4. Starting from 1, seven presses of Ingrandisci give 1.25, 1.56, 1.95,
    // 2.44, 3.05, 3.81 and then 4.
    m_zoom = qBound(0.25, zoom, 4.0);
    aggiorna();
}

void TfrAnteprima::adatta(bool paginaIntera) {
    // The page at zoom 1 is drawn at 96 dots per inch.
    const QSizeF pagina = m_documento.pagina * 96 / 25.4;
    const QSize spazio = m_scorrimento->viewport()->size() - QSize(8, 8);
    if (pagina.isEmpty() || spazio.isEmpty())
        return;
    // The 8 px keeps the page inside the viewport. For example, an 808 px wide viewport leaves 800
    // px, giving a zoom of about 1.008. Pagina intera takes the smaller of the width and height
    // ratios.
    const double larghezza = spazio.width() / pagina.width();
    impostaZoom(paginaIntera ? qMin(larghezza, spazio.height() / pagina.height()) : larghezza);
}

void TfrAnteprima::aggiorna() {
    const int pagine = static_cast<int>(m_documento.pagine.size());
    // With no pages the label reads "Pagina 0 di 0".
    m_numero->setText(QStringLiteral("Pagina %1 di %2").arg(pagine ? m_pagina + 1 : 0).arg(pagine));
    // Blocks signals so that updating the spin box doesn't re-enter vaiAPagina.
    const QSignalBlocker fermo(m_vaiA);
    m_vaiA->setValue(m_pagina + 1);
    // The image is rendered at device resolution so it stays sharp on high-density screens;
    // setting its ratio shows it at logical size. For example, zoom 1.25 at ratio 2 renders at 240
    // dpi.
    const int dpi = qRound(96 * m_zoom * devicePixelRatioF());
    QImage pagina = UscitaReport::immagine(m_documento, m_pagina, dpi);
    pagina.setDevicePixelRatio(devicePixelRatioF());
    m_immagine->setPixmap(QPixmap::fromImage(pagina));
}

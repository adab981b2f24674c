#pragma once

#include "ModelloReport.h"

#include <QGraphicsView>

class QGraphicsRectItem;

/// The designer's page: the template's bands one under the other, each
/// with its caption, and their objects, which the mouse moves and resizes.
class AreaModello : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr double kPixelPerMm = 4.0;
    static constexpr double kDidascalia = 5.0; ///< millimetres of the caption above each band

    explicit AreaModello(QWidget* parent = nullptr);
    /// The scene outlives the view by a moment: its items' last selection
    /// changes must not reach a window being taken down.
    ~AreaModello() override;

    /// Draws the template again; the selection is kept when it still exists.
    void mostra(ModelloReport* modello);
    void seleziona(int banda, int oggetto);
    /// Chooses several objects (band, object); the first leads alignment.
    void selezionaOggetti(const QList<QPair<int, int>>& oggetti);
    /// The objects chosen (Ctrl+click, or a frame dragged over them), the
    /// one the properties show first.
    QList<QPair<int, int>> selezionati() const;
    int bandaSelezionata() const { return m_banda; }
    int oggettoSelezionato() const { return m_oggetto; }
    /// Where a band's top-left corner lies in the scene, in millimetres.
    QPointF origineBanda(int banda) const;

    /// The page's magnification (1 = 4 pixels a millimetre), from 0.25 to 4.
    void impostaZoom(double zoom);
    double zoom() const { return m_zoom; }
    /// The magnification at which the page's width fills the view.
    void adattaLarghezza();

signals:
    void selezioneCambiata(int banda, int oggetto);
    /// An object was moved or resized with the mouse or the arrow keys.
    void oggettoSpostato(int banda, int oggetto);
    void zoomCambiato(double zoom);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    /// Objects dragged together are written back together, snapped.
    void mouseReleaseEvent(QMouseEvent* evento) override;
    /// Arrow keys nudge the selected objects by 0.1 mm, with Shift by 1 mm.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void selezioneScena();

    ModelloReport* m_modello = nullptr;
    QList<QGraphicsRectItem*> m_bande;
    int m_banda = -1;
    int m_oggetto = -1;
    QList<QPair<int, int>> m_altri; ///< chosen besides the leading one
    double m_zoom = 1;
    bool m_spostato = false;
    bool m_ricostruisce = false;
};

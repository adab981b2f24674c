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

    /// Draws the template again; the selection is kept when it still exists.
    void mostra(ModelloReport* modello);
    void seleziona(int banda, int oggetto);
    int bandaSelezionata() const { return m_banda; }
    int oggettoSelezionato() const { return m_oggetto; }
    /// Where a band's top-left corner lies in the scene, in millimetres.
    QPointF origineBanda(int banda) const;

signals:
    void selezioneCambiata(int banda, int oggetto);
    /// An object was moved or resized with the mouse or the arrow keys.
    void oggettoSpostato(int banda, int oggetto);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    /// Arrow keys nudge the selected object by 0.1 mm, with Shift by 1 mm.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void selezioneScena();

    ModelloReport* m_modello = nullptr;
    QList<QGraphicsRectItem*> m_bande;
    int m_banda = -1;
    int m_oggetto = -1;
    bool m_ricostruisce = false;
};

#pragma once

#include <QWidget>

/// A ruler in millimetres beside the designer's page; its zero follows the
/// scrolled page.
class RigheloMm : public QWidget {
    Q_OBJECT
public:
    RigheloMm(Qt::Orientation verso, double pixelPerMm, QWidget* parent = nullptr);
    /// Where millimetre zero lies, in the ruler's pixels.
    void impostaOrigine(double pixel);
    /// Pixels per millimetre, as the page's zoom changes.
    void impostaScala(double pixelPerMm);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Qt::Orientation m_verso;
    double m_scala;
    double m_origine = 0;
};

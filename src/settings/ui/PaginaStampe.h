#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

/// The page "Stampe" of the options: the logo printed on documents and the
/// one printed on labels, each chosen from an image file and previewed.
class PaginaStampe : public QWidget {
    Q_OBJECT
public:
    /// Asks the operator for an image file (title, current file); empty when he gives up.
    using SceltaFile = std::function<QString(const QString& titolo, const QString& attuale)>;

    explicit PaginaStampe(SceltaFile* scelta, QWidget* parent = nullptr);

    QPushButton* btLogo;
    QPushButton* btLogoEt;
    QLabel* lblLogo;
    QLabel* lblLogoEt;
    QLabel* imLogo;
    QLabel* imLogoEt;

    void carica(const QString& logo, const QString& logoEt);
    QString logo() const { return m_logo; }
    QString logoEt() const { return m_logoEt; }

    void scegliLogo();
    void scegliLogoEt();

private:
    static void mostra(const QString& file, QLabel* percorso, QLabel* anteprima);

    SceltaFile* m_scelta;
    QString m_logo;
    QString m_logoEt;
};

/*
 * Two group boxes, one for the documents' logo and one for the labels' logo, each with a pick
 * button, the chosen path and a fixed-size preview. carica takes both paths from the caller. The
 * pick buttons replace them through the SceltaFile chooser given to the constructor, which must be
 * callable. logo() and logoEt() return whatever is current, and mostra redraws the path and
 * preview after each change.
 */
#include "PaginaStampe.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr QSize kAnteprima(260, 160);
}

PaginaStampe::PaginaStampe(SceltaFile* scelta, QWidget* parent) : QWidget(parent), m_scelta(scelta) {
    setObjectName(QStringLiteral("tsStampe"));
    // Builds one box and hands its widgets back through the reference parameters, naming them from
    // nome: "Logo" gives btLogo, lblLogo and imLogo.
    const auto gruppo = [](const QString& titolo, QPushButton*& pulsante, QLabel*& percorso,
                           QLabel*& anteprima, const char* nome) {
        auto* riquadro = new QGroupBox(titolo);
        pulsante = new QPushButton(titolo);
        pulsante->setObjectName(QStringLiteral("bt") + QLatin1String(nome));
        percorso = new QLabel;
        percorso->setObjectName(QStringLiteral("lbl") + QLatin1String(nome));
        percorso->setWordWrap(true);
        anteprima = new QLabel;
        anteprima->setObjectName(QStringLiteral("im") + QLatin1String(nome));
        anteprima->setFixedSize(kAnteprima);
        anteprima->setAlignment(Qt::AlignCenter);
        anteprima->setFrameShape(QFrame::StyledPanel);
        anteprima->setStyleSheet(QStringLiteral("background: white; color: #888;"));
        auto* scelta = new QVBoxLayout;
        scelta->addWidget(pulsante, 0, Qt::AlignLeft);
        scelta->addWidget(percorso);
        scelta->addStretch();
        auto* layout = new QHBoxLayout(riquadro);
        layout->addLayout(scelta, 1);
        layout->addWidget(anteprima);
        return riquadro;
    };
    auto* documenti = gruppo(QStringLiteral("Logo Documenti"), btLogo, lblLogo, imLogo, "Logo");
    auto* etichette = gruppo(QStringLiteral("Logo Etichette"), btLogoEt, lblLogoEt, imLogoEt, "LogoEt");
    connect(btLogo, &QPushButton::clicked, this, &PaginaStampe::scegliLogo);
    connect(btLogoEt, &QPushButton::clicked, this, &PaginaStampe::scegliLogoEt);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(documenti);
    layout->addWidget(etichette);
    layout->addStretch();
}

void PaginaStampe::carica(const QString& logo, const QString& logoEt) {
    m_logo = logo;
    m_logoEt = logoEt;
    mostra(m_logo, lblLogo, imLogo);
    mostra(m_logoEt, lblLogoEt, imLogoEt);
}

void PaginaStampe::scegliLogo() {
    const QString file = (*m_scelta)(QStringLiteral("Scelta Logo Azienda"), m_logo);
    // An empty answer means the operator gave up, so the previous logo stays.
    if (file.isEmpty())
        return;
    m_logo = file;
    mostra(m_logo, lblLogo, imLogo);
}

void PaginaStampe::scegliLogoEt() {
    const QString file = (*m_scelta)(QStringLiteral("Scelta Logo Etichette"), m_logoEt);
    if (file.isEmpty())
        return;
    m_logoEt = file;
    mostra(m_logoEt, lblLogoEt, imLogoEt);
}

void PaginaStampe::mostra(const QString& file, QLabel* percorso, QLabel* anteprima) {
    percorso->setText(file.isEmpty() ? QStringLiteral("Nessun logo") : QDir::toNativeSeparators(file));
    const QPixmap immagine(file);
    // An empty path and a file that is not a readable image both give a null pixmap; only the
    // second shows a warning text.
    if (immagine.isNull()) {
        anteprima->setPixmap({});
        anteprima->setText(file.isEmpty() ? QString() : QStringLiteral("Immagine non leggibile"));
        return;
    }
    // The image is scaled to 8 pixels less than the preview, keeping its proportions: in the
    // 260x160 box a 1000x500 image becomes 252x126.
    anteprima->setPixmap(
        immagine.scaled(anteprima->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

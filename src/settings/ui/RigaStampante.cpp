/*
 * Shows one printer choice as a name label, a "Scegli..." button and a "Default" box, with
 * optional margin spin boxes. The choice lives in m_stampante. imposta, the button and the box
 * each change it and then call aggiorna, which redraws the label and the box from it. cambiata
 * tells the page when the operator picks a printer or ticks "Default".
 */
#include "RigaStampante.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

RigaStampante::RigaStampante(const QString& titolo, bool conMargini, SceltaStampante* scelta, QWidget* parent)
    : QGroupBox(titolo, parent), m_scelta(scelta) {
    lblNome = new QLabel;
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setMinimumWidth(220);
    lblNome->setFrameShape(QFrame::StyledPanel);
    lblNome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btScegli = new QPushButton(QStringLiteral("Scegli..."));
    btScegli->setObjectName(QStringLiteral("btScegli"));
    cbDefault = new QCheckBox(QStringLiteral("Default"));
    cbDefault->setObjectName(QStringLiteral("cbDefault"));
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(lblNome, 0, 0);
    griglia->addWidget(btScegli, 0, 1);
    griglia->addWidget(cbDefault, 0, 2);
    griglia->setColumnStretch(0, 1);
    if (conMargini) {
        const auto margine = [](const char* nome) {
            auto* campo = new QSpinBox;
            campo->setObjectName(QLatin1String(nome));
            // Each margin goes from 0 to 100 mm.
            campo->setRange(0, 100);
            campo->setSuffix(QStringLiteral(" mm"));
            return campo;
        };
        seSinistro = margine("seSinistro");
        seSuperiore = margine("seSuperiore");
        auto* margini = new QHBoxLayout;
        margini->addWidget(new QLabel(QStringLiteral("Margini :")));
        margini->addWidget(new QLabel(QStringLiteral("Sinistro ")));
        margini->addWidget(seSinistro);
        margini->addSpacing(12);
        margini->addWidget(new QLabel(QStringLiteral("Superiore")));
        margini->addWidget(seSuperiore);
        margini->addStretch();
        griglia->addLayout(margini, 1, 0, 1, 3);
    }
    connect(btScegli, &QPushButton::clicked, this, &RigaStampante::scegli);
    // Only a change made by hand reaches this handler, because aggiorna blocks the box's signals.
    connect(cbDefault, &QCheckBox::toggled, this, [this](bool predefinita) {
        if (predefinita) {
            m_stampante = {QString(), true};
        } else if (m_stampante.predefinita) {
            // Unticked by hand: the printer in use stays, now by its own name.
            m_stampante = {QPrinterInfo::defaultPrinterName(), false};
        }
        aggiorna();
        // Only ticking reports a change; unticking keeps the same printer, now under its own name,
        // and emits nothing.
        if (predefinita)
            emit cambiata(false);
    });
}

void RigaStampante::imposta(const StampanteScelta& stampante) {
    m_stampante = stampante;
    aggiorna();
}

QString RigaStampante::nomeMostrato(const StampanteScelta& stampante) {
    if (stampante.predefinita) {
        const QString predefinita = QPrinterInfo::defaultPrinterName();
        // With no default printer the row says so instead of showing an empty name.
        return predefinita.isEmpty() ? QStringLiteral("(nessuna stampante predefinita)") : predefinita;
    }
    // A named printer that the system does not know is still shown, marked as not installed.
    if (QPrinterInfo::printerInfo(stampante.nome).isNull())
        return stampante.nome + QStringLiteral(" (non installata)");
    return stampante.nome;
}

void RigaStampante::scegli() {
    // Without a chooser, or with an empty std::function, the button does nothing.
    if (!m_scelta || !*m_scelta)
        return;
    const std::optional<QString> nome =
        (*m_scelta)(m_stampante.predefinita ? QPrinterInfo::defaultPrinterName() : m_stampante.nome);
    // Cancelling and an empty name both leave the choice unchanged.
    if (!nome || nome->isEmpty())
        return;
    m_stampante = {*nome, false};
    aggiorna();
    emit cambiata(true);
}

void RigaStampante::aggiorna() {
    // Blocking the box's signals stops setChecked from re-entering the toggled handler, which
    // would overwrite m_stampante.
    const QSignalBlocker blocco(cbDefault);
    cbDefault->setChecked(m_stampante.predefinita);
    lblNome->setText(nomeMostrato(m_stampante));
}

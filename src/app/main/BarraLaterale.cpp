/*
 * Builds the side bar as a QToolBox whose panels each hold a column of tool buttons kept at the
 * top by a trailing stretch. Each button mirrors a menu QAction: clicking triggers the action, and
 * the button's enabled state follows the action's changed signal, so the code that enables menu
 * entries drives the bar too. A panel must be added with aggiungiPannello before aggiungiVoce can
 * use its index.
 */
#include "BarraLaterale.h"

#include <QAction>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

BarraLaterale::BarraLaterale(QWidget* parent) : QToolBox(parent) {
    setObjectName(QStringLiteral("OBMain"));
    setMinimumWidth(150);
    setStyleSheet(QStringLiteral("QToolBox::tab { background: #1f4e79; color: white; font-weight: bold; "
                                 "border-radius: 3px; padding-left: 6px; }"
                                 "QToolBox::tab:selected { background: #2e75b6; }"
                                 "QToolButton { border: none; padding: 4px; }"
                                 "QToolButton:hover { background: #dce9f5; border-radius: 4px; }"));
}

int BarraLaterale::aggiungiPannello(const QString& titolo) {
    auto* pannello = new QWidget;
    auto* layout = new QVBoxLayout(pannello);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(6);
    layout->addStretch();
    const int indice = addItem(pannello, titolo);
    // The panel sits in a scroll area of its own, sized to fit it.
    if (auto* scorrimento = qobject_cast<QScrollArea*>(pannello->parentWidget()->parentWidget())) {
        scorrimento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scorrimento->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scorrimento->setWidgetResizable(true);
        scorrimento->setFrameShape(QFrame::NoFrame);
    }
    return indice;
}

void BarraLaterale::aggiungiVoce(int pannello, const QString& testo, QAction* voce, const QIcon& icona) {
    auto* pulsante = new QToolButton;
    pulsante->setText(testo);
    pulsante->setIcon(icona);
    pulsante->setIconSize(QSize(28, 28));
    pulsante->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    pulsante->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pulsante->setEnabled(voce->isEnabled());
    connect(pulsante, &QToolButton::clicked, voce, &QAction::trigger);
    connect(voce, &QAction::changed, pulsante, [pulsante, voce] { pulsante->setEnabled(voce->isEnabled()); });
    auto* layout = static_cast<QVBoxLayout*>(widget(pannello)->layout());
    // The button goes before the last layout item, the stretch, so buttons stack at the top in the
    // order they are added.
    layout->insertWidget(layout->count() - 1, pulsante);
}

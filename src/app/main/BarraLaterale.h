#pragma once

#include <QToolBox>

class QAction;

/// The side bar: panels of shortcuts, each running a menu entry and enabled
/// exactly when that entry is.
class BarraLaterale : public QToolBox {
    Q_OBJECT
public:
    explicit BarraLaterale(QWidget* parent = nullptr);

    /// Adds a panel; returns its index.
    int aggiungiPannello(const QString& titolo);
    /// Adds to the panel a shortcut labelled testo that runs voce.
    void aggiungiVoce(int pannello, const QString& testo, QAction* voce, const QIcon& icona);
};

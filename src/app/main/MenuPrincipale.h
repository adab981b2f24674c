#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

/// The main menu: its menus in order and every entry, each entry under a
/// key (the screen it opens, like "frGruppi", or the command's own name).
struct MenuPrincipale {
    QMenu* file = nullptr;
    QMenu* visualizza = nullptr;
    QMenu* tabelle = nullptr;
    QMenu* anagrafiche = nullptr;
    QMenu* stampe = nullptr;
    QMenu* utility = nullptr;
    QMenu* provinciale = nullptr;
    QMenu* finestra = nullptr;
    QMenu* aiuto = nullptr;
    QHash<QString, QAction*> voci;

    QList<QMenu*> tutti() const {
        return {file, visualizza, tabelle, anagrafiche, stampe, utility, provinciale, finestra, aiuto};
    }
    QAction* voce(const QString& chiave) const { return voci.value(chiave); }

    /// Builds the menus in the window's menu bar.
    static MenuPrincipale crea(QMainWindow* finestra);
};

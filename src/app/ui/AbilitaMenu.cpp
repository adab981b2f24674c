/*
 * Turns menu entries and whole menus on or off, keeping the menus that contain an entry reachable
 * when the entry is enabled.
 */
#include "AbilitaMenu.h"

#include <QAction>
#include <QMenu>

void AbilitaVoci(const QList<QAction*>& voci, bool abilita) {
    for (QAction* voce : voci) {
        if (abilita) {
            // A disabled containing menu would leave an enabled entry unreachable. This loop only
            // enables menus and never disables them.
            for (QObject* contenitore : voce->associatedObjects()) {
                if (auto* menu = qobject_cast<QMenu*>(contenitore); menu && !menu->menuAction()->isEnabled())
                    menu->menuAction()->setEnabled(true);
            }
        }
        voce->setEnabled(abilita);
    }
}

void AbilitaMenu(const QList<QMenu*>& menu, bool abilita) {
    for (QMenu* singolo : menu) {
        for (QAction* voce : singolo->actions())
            voce->setEnabled(abilita);
        singolo->menuAction()->setEnabled(abilita);
    }
}

#pragma once

#include <QList>

class QAction;
class QMenu;

/// Enables or disables each entry; when enabling, a disabled menu holding the
/// entry is enabled first.
void AbilitaVoci(const QList<QAction*>& voci, bool abilita);
/// Enables or disables every entry of each menu, then the menu itself.
void AbilitaMenu(const QList<QMenu*>& menu, bool abilita);

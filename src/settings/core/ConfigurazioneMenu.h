#pragma once

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

/// The menu switches kept in TB_SYSMENU (menus) and TB_SYSVOCIMENU (menu
/// entries), as the technician's page "Configurazione" shows them.
namespace ConfigurazioneMenu {

/// A switch: a menu number or a menu entry number, with its label.
struct Voce {
    int numero = 0;
    bool voceDiMenu = false; ///< an entry (TB_SYSVOCIMENU) rather than a menu
    QString etichetta;
};

/// The switches in the order the page shows them.
QList<Voce> Voci();

/// Which switches are on (BVISIBILE "S"); a missing row counts as off.
QMap<int, bool> Leggi(QSqlDatabase db);

/// Sets BVISIBILE of the rows that exist, in one transaction; rows are never
/// created. False with the engine's reason when it fails.
[[nodiscard]] bool Scrivi(QSqlDatabase db, const QMap<int, bool>& accese, QString* errore);

} // namespace ConfigurazioneMenu

#pragma once

#include "EventiTabella.h"

#include <QSqlDatabase>
#include <QTableView>

class TabellaDati;

/// "Gruppi Sezione:": the groups of the section in one column "Gruppo",
/// with the checks on their names and the donors' group that follows a save
/// or a delete. A group is saved when its cell is left; [Ctrl] + [Canc]
/// deletes the current one.
class GrigliaGruppi : public QTableView, private EventiTabella {
    Q_OBJECT
public:
    explicit GrigliaGruppi(QSqlDatabase db, QWidget* parent = nullptr);

    TabellaDati* tbGruppi;

    /// Shows the groups of the section (0: none, and the grid is disabled).
    void impostaSezione(int idSezione);
    int idSezione() const { return m_idSezione; }

    /// Starts a new group and puts the cursor on its name.
    void aggiungi();
    /// Deletes the current group after asking; false when refused or not asked.
    bool elimina();
    /// Saves the group being edited; false when the save is refused.
    bool salva();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void NewRecord(TabellaDati*) override;
    std::optional<Rifiuto> BeforePost(TabellaDati*) override;
    void AfterPost(TabellaDati*) override;
    bool BeforeDelete(TabellaDati*) override;
    void AfterDelete(TabellaDati*) override;
    void vaiAlNome();

    QSqlDatabase m_db;
    int m_idSezione = 0;
    bool m_unicoCancellato = false;
};

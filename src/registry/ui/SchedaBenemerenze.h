#pragma once

#include "SalvataggioDonatore.h"

#include <QSqlDatabase>
#include <QWidget>

class GrigliaSpunte;
class QCheckBox;

/// The tab "Benemerenze" of the donor screen: the donor's award rows, ticked
/// and dated as they are handed over, and "Vuole ricevere benemerenze".
/// Changes wait here for the donor's save.
class SchedaBenemerenze : public QWidget {
    Q_OBJECT
public:
    explicit SchedaBenemerenze(QSqlDatabase db, QWidget* parent = nullptr);

    /// The award rows of the donor with this card (none for 0).
    void carica(int tessera);
    /// Whether the donor wants awards: the box, and grey titles when not.
    void mostraVuole(bool vuole);
    /// Rows and box can be changed only while the donor is edited.
    void impostaModificabile(bool modificabile);
    /// The rows ticked, cleared or dated since the last load.
    QList<ConsegnaBenemerenza> cambiate() const;

signals:
    /// The operator ticked, cleared or dated a row.
    void cambiata();
    /// The operator clicked "Vuole ricevere benemerenze".
    void vuoleCambiato(bool vuole);

private:
    QSqlDatabase m_db;
    GrigliaSpunte* m_griglia;
    QCheckBox* m_vuole;
};

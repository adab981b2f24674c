#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

/// How a rebuild ended.
struct EsitoRicalcolo {
    bool riuscito = false;
    int donatori = 0;            ///< donors gone through
    int donazioniRinumerate = 0; ///< donations whose flag or progressive number changed
    int donatoriCorretti = 0;    ///< donors whose IDONAZIONI_NEW was written
    QString errore;              ///< the engine's words when it failed
};

/// Rebuilds the donation counters from the donation rows: every donation
/// takes its type's BINCREMENTA; the counting donations of each donor are
/// numbered in date order from IDONAZIONI_INI + 1, the others carry 0; a
/// donor whose total disagrees gets IDONAZIONI_NEW anew.
///
/// The whole rebuild is one transaction with the counting triggers switched
/// off for it alone (ContatoriDonazioni): other workstations keep theirs,
/// and a failure anywhere leaves every value as it was. Donors are taken in
/// card-number blocks, one statement each, so the progress can be shown.
class RicalcoloDonazioni {
public:
    explicit RicalcoloDonazioni(QSqlDatabase db, int donatoriPerBlocco = 1000);

    /// Called with the donors done and the donors in all: (0, total) once
    /// they are counted, then after every block. Returning false stops the
    /// rebuild, which is then undone.
    std::function<bool(int fatti, int totale)> suAvanzamento;

    EsitoRicalcolo Esegui();

private:
    bool passo(const QString& sql, const QVariantList& valori, EsitoRicalcolo& esito, int* cambiati);

    QSqlDatabase m_db;
    int m_perBlocco;
};

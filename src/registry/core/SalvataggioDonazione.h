#pragma once

#include "ControlliDonazione.h"
#include "GiornaleEsportazioni.h"

#include <QSqlDatabase>

#include <optional>

/// How a donation save or delete ended.
struct EsitoDonazione {
    bool salvato = false;
    std::optional<RifiutoDonazione> rifiuto; ///< refused, asked or failed: nothing written
    int numero = 0;                          ///< INUMDONAZIONE of the saved or deleted donation
    int tessera = 0;
};

/// Writes donations after their checks. A save is one transaction: the row,
/// its journal row and, when its date or type is new, the donor's state
/// recomputed from his latest donation unless the operator set it
/// (RegoleDonazione::StatoRicalcolabile); a failure anywhere writes nothing. The journal's own failures
/// stay marks on the row, as everywhere.
class SalvataggioDonazione {
public:
    SalvataggioDonazione(QSqlDatabase db, const ContestoGiornale& contesto, ProfiloDonazione profilo);

    /// A new donation (numero 0) or an edit of a stored one; the card number
    /// of an edit is the stored one. A journal row goes out only when the
    /// date or the type is new.
    EsitoDonazione Salva(const RichiestaDonazione& richiesta);

    /// A "Z"/"D" journal row while the row still exists, then the delete,
    /// together, when the rules let the donor's donations be deleted. The
    /// donor's state stays as it was.
    EsitoDonazione Elimina(int numero);

    /// The donor's state and state date from his latest donation: "S" or
    /// "E" as that row's type, "A" for any other; nothing without donations.
    /// Returns the donors updated (0 or 1), -1 with errore on failure.
    static int RicalcolaStato(QSqlDatabase db, int tessera, QString* errore);

private:
    struct Memorizzata {
        int tessera = 0;
        QDate data;
        QString tipo;
    };
    std::optional<Memorizzata> leggi(int numero, QString* errore);
    [[nodiscard]] bool scrivi(RichiestaDonazione& richiesta, const std::optional<Memorizzata>& prima, EsitoDonazione& esito,
                QString* errore);
    static EsitoDonazione fallito(const QString& testo, const QString& errore);

    QSqlDatabase m_db;
    ContestoGiornale m_contesto;
    ProfiloDonazione m_profilo;
};

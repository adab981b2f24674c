#pragma once

#include "ControlliDonazione.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

/// What is asked of a donation.
enum class AzioneDonazione { Aggiungi, Modifica, Elimina };

/// The donor as the donation rules see him.
struct DonatoreDonazioni {
    int tessera = 0;
    QString stato;       ///< IDSTATO
    QVariant verificato; ///< BVERIFICATO; only "N" is unverified
    QDate nascita;       ///< DNATO_IL; invalid when unknown
};

/// Whether a donor may have a donation added, changed or deleted at all:
/// the archive, the verification and the state, for the donor screen and the
/// command line (ProfiloDonazione::Scheda) and for batch entry (Lotto), and
/// the dates a donation can bear. The donor screen enables its buttons from
/// here and every save and delete passes here first, so no door knows a rule
/// of its own.
namespace RegoleDonazione {

/// The refusal of the action for this donor; nullopt when it is allowed.
/// Pensioners get no donation anywhere. On the donor screen an unverified
/// donor's donations can be neither added, changed nor deleted, and a
/// suspended, inactive, former or deceased donor gets no new one; batch
/// entry takes every donor of the donor archive as he is.
std::optional<RifiutoDonazione> Consentita(const DonatoreDonazioni& donatore, AzioneDonazione azione,
                                           ProfiloDonazione profilo);

/// A date a donation can bear: after the donor's birth, not after oggi.
std::optional<RifiutoDonazione> DataAmmessa(const QDate& data, const QDate& nascita, const QDate& oggi);

/// Whether recomputing the state from the donations may replace this one:
/// never a state the operator set to keep donations out (S, I, X, D), nor
/// the pensioner archive.
bool StatoRicalcolabile(const QString& stato);

/// Reads the donor; nullopt with the refusal when no donor holds the card
/// or the read fails.
std::optional<DonatoreDonazioni> Leggi(QSqlDatabase db, int tessera, RifiutoDonazione* rifiuto);

} // namespace RegoleDonazione

#pragma once

#include "Messaggio.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <optional>

/// Which checks a donation goes through: the donor screen's full set, or
/// the reduced set of batch entry (no women's margin, no personalised
/// interval, no 90-day rule, only an explicit "N" refuses the enablement).
enum class ProfiloDonazione { Scheda, Lotto };

/// A donation as the operator asks to save it.
struct RichiestaDonazione {
    int tessera = 0;
    QDate data;
    QString tipo;
    QString note;
    int numero = 0;                 ///< INUMDONAZIONE of the donation being edited; 0 for a new one
    bool margineConfermato = false; ///< the operator already answered Yes to the women's margin question
};

/// A check's verdict: a refusal, or the question the operator must answer
/// before the save may go on.
struct RifiutoDonazione {
    QString testo;
    QString titolo;
    Icona icona = Icona::Errore;
    bool domanda = false;    ///< the women's margin: Yes saves, No refuses
    bool svuotaData = false; ///< the same-day refusal empties the date
};

/// The interval that binds a new donation: the closest earlier donation
/// whose pair of types has an interval row, and that row's days.
struct IntervalloApplicato {
    QDate riferimento; ///< date of that earlier donation
    int giorni = 0;    ///< IGIORNI (the donor's own row when he has one)
    int margine = 0;   ///< NDIFFDONNE
    bool donna = false;

    /// The first date accepted without any question; invalid when nothing binds.
    QDate primaData() const;
    /// For a woman with a margin, the first date accepted after the
    /// question; otherwise primaData().
    QDate primaDataConDomanda() const;
};

/// The checks a donation passes before it is written, one statement each,
/// in the order the operator meets them. A failing statement refuses too,
/// with the engine's words, so nothing is written on a guess.
class ControlliDonazione {
public:
    ControlliDonazione(QSqlDatabase db, ProfiloDonazione profilo);

    /// Same day, interval, enablement: the first one that refuses or asks.
    /// dataPrecedente is the stored date of an edited donation.
    std::optional<RifiutoDonazione> Controlla(const RichiestaDonazione& richiesta,
                                              const QDate& dataPrecedente);

    /// No other donation of the donor on the day.
    std::optional<RifiutoDonazione> StessoGiorno(const RichiestaDonazione& richiesta);

    /// The minimum interval since the closest earlier donation whose pair
    /// of types has an interval row.
    std::optional<RifiutoDonazione> Intervallo(const RichiestaDonazione& richiesta,
                                               const QDate& dataPrecedente);

    /// The interval binding a donation of tipo dated before prima (an
    /// edited donation's stored date left out); nullopt when none binds,
    /// false with errore when the query fails.
    bool LeggiIntervallo(int tessera, const QString& tipo, const QDate& prima, const QDate& dataPrecedente,
                         std::optional<IntervalloApplicato>* intervallo, QSqlError* errore);

    /// Enablement for a counting type (and the 90-day rule of "P").
    std::optional<RifiutoDonazione> Abilitazione(const RichiestaDonazione& richiesta);

    /// The yearly allowance warning for a counting type, counted in the
    /// calendar year of oggi. A warning only.
    std::optional<RifiutoDonazione> AvvisoAnnuale(int tessera, const QString& tipo, const QDate& oggi);

    static const QString kStessoGiorno;
    static const QString kIntervalloInsufficiente;
    static const QString kIntervalloDomanda;
    static const QString kNonAbilitato;
    static const QString kPlasmaferesiRecente;
    static const QString kAnnuale;

private:
    static RifiutoDonazione guasto(const QSqlError& errore);

    QSqlDatabase m_db;
    ProfiloDonazione m_profilo;
};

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

/// Which side of a donation an interval is looked for on.
enum class VersoIntervallo { Precedenti, Successive };

/// The interval that binds a donation on one side: the closest donation
/// before it (or after it) whose pair of types has an interval row, and
/// that row's days.
struct IntervalloApplicato {
    QDate riferimento; ///< date of that other donation
    int giorni = 0;    ///< IGIORNI (the donor's own row when he has one)
    int margine = 0;   ///< NDIFFDONNE
    bool donna = false;
    VersoIntervallo verso = VersoIntervallo::Precedenti;

    /// Days between the other donation and data, whichever comes first.
    int trascorsi(const QDate& data) const;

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

    /// Every rule a save obeys, the first one that refuses or asks: the
    /// donor's archive, verification and state (RegoleDonazione), a known
    /// type, a date between birth and today, same day, the intervals with
    /// the donations before and after it, enablement. An edit (numero not
    /// 0) is checked against every donation but itself.
    std::optional<RifiutoDonazione> Controlla(const RichiestaDonazione& richiesta);

    /// No other donation of the donor on the day.
    std::optional<RifiutoDonazione> StessoGiorno(const RichiestaDonazione& richiesta);

    /// The minimum intervals with the closest donation before it and the
    /// closest one after it whose pairs of types have an interval row: a
    /// donation entered out of date order must not crowd a later one.
    std::optional<RifiutoDonazione> Intervallo(const RichiestaDonazione& richiesta);

    /// The interval binding a donation of tipo dated data on one side (the
    /// donation numbered escluso left out); nullopt when none binds, false
    /// with errore when the query fails.
    bool LeggiIntervallo(int tessera, const QString& tipo, const QDate& data, int escluso,
                         VersoIntervallo verso, std::optional<IntervalloApplicato>* intervallo,
                         QSqlError* errore);

    /// Enablement for a counting type (and the 90-day rule of "P").
    std::optional<RifiutoDonazione> Abilitazione(const RichiestaDonazione& richiesta);

    /// The yearly allowance warning for a counting type, counted in the
    /// calendar year of oggi, the donation numbered escluso left out. A
    /// warning only.
    std::optional<RifiutoDonazione> AvvisoAnnuale(int tessera, const QString& tipo, const QDate& oggi,
                                                  int escluso = 0);

    static const QString kStessoGiorno;
    static const QString kIntervalloInsufficiente;
    static const QString kIntervalloDomanda;
    static const QString kSuccessivaInsufficiente;
    static const QString kSuccessivaDomanda;
    static const QString kNonAbilitato;
    static const QString kPlasmaferesiRecente;
    static const QString kAnnuale;

private:
    static RifiutoDonazione guasto(const QSqlError& errore);
    std::optional<RifiutoDonazione> tipoConosciuto(const QString& tipo);
    std::optional<RifiutoDonazione> intervalloDaUnLato(const RichiestaDonazione& richiesta,
                                                       VersoIntervallo verso);

    QSqlDatabase m_db;
    ProfiloDonazione m_profilo;
};

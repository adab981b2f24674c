#pragma once

#include "RigheDati.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

/// The people of "Stampa Indirizzi/Disponibilità Donatori": by kind, state
/// and city ("Selezione"), or the donors able to give a type of donation at
/// a date ("Disponibilità"), with, for each, the days past the end of the
/// minimum interval (iGiorni, negative while not yet available) and the type
/// of the last donation (sTipoUltima), computed for the whole selection in
/// one statement.
class SelezioneDonatori {
public:
    enum class Modo { Selezione, Disponibilita };
    enum class Tipo { Tutti, Donatori, Pensionati, Simpatizzanti };
    enum class Recapito { Tutti, Telefono, Cellulare, EMail, SenzaTelefono, SenzaCellulare, SenzaEMail };
    enum class Ordine { CittaIndirizzo, CittaDonatore, Donatore, UltimaDonazione };
    /// The way an output reaches the people: whoever refused it is left out.
    enum class Canale { Nessuno, Sms, EMail, Posta };

    struct Criteri {
        Modo modo = Modo::Selezione;
        Tipo tipo = Tipo::Donatori;
        QString stati = QStringLiteral("AE"); ///< checked boxes: letters of A E S C I X D
        bool famiglie = true;                 ///< "Raggruppa per Famiglie"
        QString citta;                        ///< "Solo città", empty for all
        int tessera = 0;                      ///< "Solo Donatore ", 0 for all
        int gruppoSezione = 0;                ///< the operator's section group, 0 for none
        Recapito recapito = Recapito::Tutti;
        Ordine ordine = Ordine::Donatore;
        // "Disponibilità"
        QString tipoDonazione;
        QDate allaData;
        QString gruppoSanguigno;
        QString rh;                 ///< "+", "-" or empty
        int etaMassima = 0;         ///< 0: no limit
        QDate nonSollecitatiDal;    ///< empty: no limit
        int giorniSenzaDonare = -1; ///< -1: no limit
        /// The output's channel: those who said no to it are left out (and
        /// counted); those never asked are kept.
        Canale canale = Canale::Nessuno;
    };

    /// The columns of every selection, in this order, then iGiorni and sTipoUltima.
    static const QStringList kColonne;

    /// Runs the selection; false with the engine's reason on failure. With a
    /// channel, esclusi (when given) gets how many were left out for refusing it.
    [[nodiscard]] static bool Seleziona(QSqlDatabase db, const Criteri& criteri, RigheDati* righe,
                                        QString* errore, int* esclusi = nullptr);

    /// "Esclusi N che hanno negato il consenso a …", or empty for none.
    static QString TestoEsclusi(Canale canale, int esclusi);

    /// Reminder SMS go to donors and retired donors only; the refusal for the others.
    static bool PermetteSms(Tipo tipo) { return tipo == Tipo::Donatori || tipo == Tipo::Pensionati; }
    static const QString kSmsSoloDonatori;

    /// The rows already available (iGiorni ≥ 0); all of them when the rows carry no iGiorni.
    static RigheDati SoloDisponibili(const RigheDati& righe);
    /// The mobile numbers (STELEFONO2) of the rows, in their order.
    static QStringList Cellulari(const RigheDati& righe);
    /// The rows whose mobile number is one of those given.
    static RigheDati ConCellulari(const RigheDati& righe, const QStringList& cellulari);

    /// Stores today as the reminder date of the available donors (iGiorni ≥ 0)
    /// of a selection, in one transaction; how many were stored.
    static int MemorizzaSollecito(QSqlDatabase db, const RigheDati& righe, const QDate& oggi,
                                  QString* errore);
};

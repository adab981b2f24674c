#pragma once

#include <QString>

/// A printer of one printed form: its name, or the system's default printer.
/// Printers are kept by name, so adding or removing another printer does not
/// move the choice.
struct StampanteScelta {
    QString nome;
    bool predefinita = true;

    friend bool operator==(const StampanteScelta&, const StampanteScelta&) = default;
};

/// Every per-workstation value of the options, with the default each takes
/// when it is missing or unreadable.
struct ValoriPostazione {
    // "Settings/VisualizzaOpzioni"
    bool nonVisualizzareOpzioni = false; ///< "Auto"

    // "Settings/Stampa"
    QString logo;                                     ///< "Logo"
    QString logoEt;                                   ///< "LogoEt"
    StampanteScelta stampantePermesso;                ///< "StampPerm", "DefStampPerm"
    double margineSxPermesso = 5;                     ///< "StampPermMSx", written by the permit dialog
    double margineSupPermesso = 5;                    ///< "StampPermMSup", written by the permit dialog
    StampanteScelta stampanteIndirizzi;               ///< "StampGiorn", "DefStampGiorn"
    double margineSxGiornalini = 5;                   ///< "StampGiornMSx", written by the newsletter dialog
    double margineSupGiornalini = 5;                  ///< "StampGiornMSup", written by the newsletter dialog
    QString fontGiornalini = QStringLiteral("Arial"); ///< "StampGiornFont"
    bool fontGiornaliniGrassetto = false;             ///< "StampGiornFontBold"
    bool fontGiornaliniCorsivo = false;               ///< "StampGiornFontItalic"
    int fontGiornaliniDimensione = 10;                ///< "StampGiornFontSize"
    StampanteScelta stampanteDonazioni;               ///< "StampDonaz", "DefStampDonaz"
    int margineSxDonazioni = 10;                      ///< "MrgSxDonaz", millimetres
    int margineTopDonazioni = 10;                     ///< "MrgTopDonaz"
    StampanteScelta stampanteEsami;                   ///< "StampEsami", "DefStampEsami"
    int margineSxEsami = 10;                          ///< "MrgSxEsami"
    int margineTopEsami = 10;                         ///< "MrgTopEsami"
    StampanteScelta stampanteEtichette;               ///< "StampEtic", "DefStampEtic"
    bool stampantePerEtichette = false;               ///< "StampPerEtic"

    // "Settings/Varie"
    bool recuperoTessere = true; ///< "RecupTessere"
    bool messaggioInvio = false; ///< "MessaggioInvio"
    bool invioSMS = false;       ///< "InvioSMS"
    QString utenteSMS;           ///< "UserSMS"
    QString mittenteSMS;         ///< "MittenteSMS", at most kMaxMittenteSMS characters
    int giorniBackupAutomatico = 1; ///< "GiorniBackupAutomatico": the automatic backup's interval, days

    static constexpr int kMaxMittenteSMS = 11;

    /// Reads the workstation's values; each one missing or unreadable keeps its default.
    static ValoriPostazione leggi();

    /// Writes the values the options screen owns (the permit and newsletter
    /// margins and font belong to their own dialogs). The SMS account is
    /// written only while SMS sending is enabled. False when the store cannot
    /// be written.
    bool scriviOpzioni() const;

    /// Writes the newsletter address block's position and font, as the
    /// newsletter screen remembers them. False when the store cannot be written.
    bool scriviGiornalini() const;
};

#pragma once

#include <QString>
#include <QStringList>

/// Schema version as three numbers (major.minor.release).
struct VersioneSchema {
    int major = 0;
    int minor = 0;
    int release = 0;

    QString testo() const;
    friend bool operator==(const VersioneSchema&, const VersioneSchema&) = default;
};

/// Values that describe the running session: filled in steps at start-up,
/// login and settings loading, read everywhere.
struct Sessione {
    QString NomeProgramma;
    int LivelloDBAtteso = 77;
    int LivelloDB = 0;
    VersioneSchema VersioneDB{3, 3, 0};

    QString OperatoreCorrente;
    int LivelloOperatore = 9;
    int IdSezione = 0;
    int IdGruppoSezione = 0;
    QString NomeGruppoSezione;

    QString NomeSezione;
    QStringList DatiSezione;
    QStringList DatiBanca;
    QStringList PercorsiStampa; ///< four paths; the section's logo at kIndiceLogo
    static constexpr int kIndiceLogo = 3;
    QString DataOdierna;
    int AnnoCorrente = 0;

    bool RecuperoTessere = false;
    bool MessaggioInvioAttivo = false;
    bool SMSAttivo = false;
    QString UtenteSMS;
    QString MittenteSMS;
    bool StampaIntestazione = true;
    QString MedicoPermesso;
};

/// The one session of the process.
Sessione& sessione();

/// The executable's file name without its extension, as the settings key uses it.
QString NomeProgrammaDa(const QString& percorsoEseguibile);

#pragma once

#include <QString>
#include <QStringList>

/// Values fixed for one installation that must not live in the program:
/// the database administrator's password, the key that scrambles the FTP
/// account, the service codes, the FTP password that the upgrade writes and
/// the SMS gateway with the account its check uses.
///
/// They are read from LUMA-riservato.ini beside the executable (section
/// "Installazione"), a file only its owner may read. The environment variable
/// LUMA_PASSWORD_DB, when set, overrides the database password (for scripts
/// and test runs). Missing keys take the documented defaults below.
struct Installazione {
    QString passwordDB;                                  ///< "PasswordDB", default empty
    QString chiaveCodifica = QStringLiteral("Pr4l0Lum"); ///< "ChiaveCodifica", eight characters
    QString codiceServizio = QStringLiteral("ASSIST");   ///< "CodiceServizio", six letters
    QString operatoreServizio = QStringLiteral("pralo"); ///< "OperatoreServizio", compared exactly
    QString passwordFTP = QStringLiteral("Luma-2007");   ///< "PasswordFTP", nine characters
    QString indirizzoSMS;    ///< "IndirizzoSMS", the SMS gateway's scheme and host; default empty
    QString utenteTestSMS;   ///< "UtenteTestSMS", the account the options' "TEST" asks about; default empty
    QString passwordTestSMS; ///< "PasswordTestSMS", its password; default empty

    static QString nomeFile() { return QStringLiteral("LUMA-riservato.ini"); }

    /// The keys of the secrets still at the built-in defaults that anyone can
    /// read in the documentation: "CodiceServizio", "ChiaveCodifica", "PasswordFTP".
    QStringList chiaviPredefinite() const;
    /// The warning for a level-0 operator; empty when every secret is the section's own.
    QString avvisoPredefiniti() const;

    /// Reads the file in the given folder; missing file or keys give defaults.
    static Installazione carica(const QString& cartellaProgramma);

    /// Empty when the file is missing or private to its owner; otherwise the
    /// sentence that refuses it, naming the file and the fix. Secrets that
    /// others can read are not to be used.
    static QString verificaRiservatezza(const QString& cartellaProgramma);

    /// The files the program writes (databases, printouts, logs) are for its
    /// owner and group only, whatever the caller's umask.
    static void applicaMascheraProgramma();

    /// Stores the database password, creating the file readable by its owner
    /// only. Returns false with a message when the file cannot be written.
    [[nodiscard]] static bool salvaPasswordDB(const QString& cartellaProgramma, const QString& password, QString* errore);
    /// Stores one value under its key ("PasswordDB", "CodiceServizio", ...),
    /// the file readable by its owner only from its first byte.
    [[nodiscard]] static bool salva(const QString& cartellaProgramma, const QString& chiave, const QString& valore,
                      QString* errore);
};

/// The installation values of this process, loaded once at start-up.
Installazione& installazione();

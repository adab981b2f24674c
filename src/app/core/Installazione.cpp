/*
 * Loads the per-installation values from an INI file in the program folder, lets an environment
 * variable override the database password, checks that file's permissions and writes single keys
 * back with owner-only permissions. carica, verificaRiservatezza and salva all build the same path
 * from the program folder and nomeFile(), and every key sits under the "Installazione/" prefix.
 * installazione() hands out one static instance that starts at the struct's defaults and changes
 * only when someone assigns to it.
 */
#include "Installazione.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <sys/stat.h>

namespace {
// The trailing slash lets a key be appended directly, giving "Installazione/PasswordDB".
const QString kSezione = QStringLiteral("Installazione/");

// A missing key and a key present but empty both give the default, so a line "ChiaveCodifica="
// keeps the built-in value rather than clearing it.
QString leggi(const QSettings& ini, const char* chiave, const QString& predefinito) {
    const QVariant valore = ini.value(kSezione + QLatin1String(chiave));
    return valore.isValid() && !valore.toString().isEmpty() ? valore.toString() : predefinito;
}
} // namespace

Installazione Installazione::carica(const QString& cartellaProgramma) {
    Installazione valori;
    const QString percorso = QDir(cartellaProgramma).filePath(nomeFile());
    // Without the file every field stays at its default, but the environment override below still
    // applies.
    if (QFile::exists(percorso)) {
        QSettings ini(percorso, QSettings::IniFormat);
        valori.passwordDB = leggi(ini, "PasswordDB", valori.passwordDB);
        valori.chiaveCodifica = leggi(ini, "ChiaveCodifica", valori.chiaveCodifica);
        valori.codiceServizio = leggi(ini, "CodiceServizio", valori.codiceServizio);
        valori.operatoreServizio = leggi(ini, "OperatoreServizio", valori.operatoreServizio);
        valori.passwordFTP = leggi(ini, "PasswordFTP", valori.passwordFTP);
        valori.indirizzoSMS = leggi(ini, "IndirizzoSMS", valori.indirizzoSMS);
        valori.utenteTestSMS = leggi(ini, "UtenteTestSMS", valori.utenteTestSMS);
        valori.passwordTestSMS = leggi(ini, "PasswordTestSMS", valori.passwordTestSMS);
    }
    // Read after the file, so a non-empty variable wins over the file's PasswordDB; an empty or
    // unset variable leaves the file's value.
    const QByteArray daAmbiente = qgetenv("LUMA_PASSWORD_DB");
    if (!daAmbiente.isEmpty())
        valori.passwordDB = QString::fromUtf8(daAmbiente);
    return valori;
}

QString Installazione::verificaRiservatezza(const QString& cartellaProgramma) {
    const QString percorso = QDir(cartellaProgramma).filePath(nomeFile());
    if (!QFile::exists(percorso))
        return {};
    // Any group or other bit counts: mode 640 is refused because of group read, while 600 passes.
    const QFile::Permissions altri = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (!(QFile::permissions(percorso) & altri))
        return {};
    return QStringLiteral("Il file \"%1\" è accessibile ad altri utenti e non viene usato: contiene "
                          "password. Renderlo leggibile solo dal proprietario con: chmod 600 \"%1\"")
        .arg(percorso);
}

// Mask 007 clears every bit for others and keeps owner and group, so a file requested as 666 is
// created 660; the mask holds for the whole process.
void Installazione::applicaMascheraProgramma() {
    ::umask(007);
}

// Compares against a freshly built default instance, so only these three fields are checked, and
// they are listed in this fixed order.
QStringList Installazione::chiaviPredefinite() const {
    const Installazione predefinita;
    QStringList chiavi;
    if (codiceServizio == predefinita.codiceServizio)
        chiavi << QStringLiteral("CodiceServizio");
    if (chiaveCodifica == predefinita.chiaveCodifica)
        chiavi << QStringLiteral("ChiaveCodifica");
    if (passwordFTP == predefinita.passwordFTP)
        chiavi << QStringLiteral("PasswordFTP");
    return chiavi;
}

// With two fields at their defaults the sentence names them as "CodiceServizio, ChiaveCodifica".
QString Installazione::avvisoPredefiniti() const {
    const QStringList chiavi = chiaviPredefinite();
    if (chiavi.isEmpty())
        return {};
    return QStringLiteral("Attenzione: %1 di questa installazione sono ancora i valori predefiniti, noti a "
                          "chiunque. Impostarli con \"luma config\" (codice-servizio, chiave-codifica, "
                          "password-ftp) in %2.")
        .arg(chiavi.join(QStringLiteral(", ")), nomeFile());
}

bool Installazione::salvaPasswordDB(const QString& cartellaProgramma, const QString& password,
                                    QString* errore) {
    return salva(cartellaProgramma, QStringLiteral("PasswordDB"), password, errore);
}

bool Installazione::salva(const QString& cartellaProgramma, const QString& chiave, const QString& valore,
                          QString* errore) {
    const QString percorso = QDir(cartellaProgramma).filePath(nomeFile());
    // Every file QSettings creates while saving (its temporary copy too) must
    // be private from the first byte, so narrow the mask around the write.
    const mode_t maschera = ::umask(077);
    // The braces end the QSettings object's life while the narrow mask still holds, so anything it
    // writes on destruction is also created owner-only.
    QSettings::Status stato;
    {
        QSettings ini(percorso, QSettings::IniFormat);
        ini.setValue(kSezione + chiave, valore);
        ini.sync();
        stato = ini.status();
    }
    ::umask(maschera);
    // The mask affects only new files, so this also narrows a file that already existed with wider
    // bits.
    if (stato == QSettings::NoError)
        QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner);
    // A NoError status with no file on disk is still reported as a failure.
    if (stato != QSettings::NoError || !QFile::exists(percorso)) {
        if (errore)
            *errore = QStringLiteral("Impossibile scrivere il file \"%1\".").arg(percorso);
        return false;
    }
    return true;
}

// Function-local static: built on the first call and shared by every caller of the process.
Installazione& installazione() {
    static Installazione valori;
    return valori;
}

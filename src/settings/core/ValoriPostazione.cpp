/*
 * Reads and writes the per-workstation options, which are split across three settings groups
 * opened through ImpostazioniPostazione::apri. The read helpers turn each stored value into a
 * bool, a number, a text or a printer choice. Each falls back to the struct's default when the
 * value is missing or not of the expected form. Writing goes group by group, syncing each store
 * and folding its status into one result.
 */
#include "ValoriPostazione.h"

#include "ImpostazioniPostazione.h"

#include <QVariant>

namespace {

using ImpostazioniPostazione::apri;

// A value of the wrong kind counts as missing.
bool flag(const QSettings& s, const QString& chiave, bool predefinito) {
    const QVariant v = s.value(chiave);
    if (!v.isValid())
        return predefinito;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Text is trimmed and lower-cased first: " TRUE " and "1" read as true and "0" as false, while
    // "yes" or "on" fall back to the default.
    const QString testo = v.toString().trimmed().toLower();
    if (testo == QLatin1String("true") || testo == QLatin1String("1"))
        return true;
    if (testo == QLatin1String("false") || testo == QLatin1String("0"))
        return false;
    return predefinito;
}

template <typename T> T numero(const QSettings& s, const QString& chiave, T predefinito) {
    bool ok = false;
    const QVariant v = s.value(chiave);
    // Every value goes through its text, so "12.5" read into an int margin becomes 12 by the cast,
    // while "" or "abc" keep the default.
    const double letto = v.toString().trimmed().toDouble(&ok);
    return v.isValid() && ok ? static_cast<T>(letto) : predefinito;
}

QString testo(const QSettings& s, const QString& chiave) {
    return s.value(chiave).toString();
}

// Older stores kept the printer's position in the system list: a bare number
// names no printer, so the default one is used.
StampanteScelta stampante(const QSettings& s, const QString& chiave, const QString& chiaveDefault) {
    StampanteScelta scelta;
    // With no stored default flag, the printer is the system default.
    scelta.predefinita = flag(s, chiaveDefault, true);
    const QString nome = testo(s, chiave).trimmed();
    bool numerico = false;
    nome.toInt(&numerico);
    // Example: DefStampDonaz is false but StampDonaz holds "2", an old list position; the choice
    // becomes the default printer with an empty name. A blank name gives the same result.
    if (!scelta.predefinita && (nome.isEmpty() || numerico))
        scelta.predefinita = true;
    if (!scelta.predefinita)
        scelta.nome = nome;
    return scelta;
}

void scriviStampante(QSettings& s, const QString& chiave, const QString& chiaveDefault,
                     const StampanteScelta& scelta) {
    s.setValue(chiaveDefault, scelta.predefinita);
    // The name is stored empty while the default printer is chosen, so reading back can never pick
    // up a stale name.
    s.setValue(chiave, scelta.predefinita ? QString() : scelta.nome);
}

} // namespace

ValoriPostazione ValoriPostazione::leggi() {
    ValoriPostazione v;
    {
        // Each group is opened in its own block, so its store object is released before the next
        // group is opened.
        const auto s = apri(ImpostazioniPostazione::kVisualizzaOpzioni);
        v.nonVisualizzareOpzioni = flag(*s, QStringLiteral("Auto"), v.nonVisualizzareOpzioni);
    }
    {
        const auto s = apri(ImpostazioniPostazione::kStampa);
        v.logo = testo(*s, QStringLiteral("Logo"));
        v.logoEt = testo(*s, QStringLiteral("LogoEt"));
        v.stampantePermesso = stampante(*s, QStringLiteral("StampPerm"), QStringLiteral("DefStampPerm"));
        v.margineSxPermesso = numero(*s, QStringLiteral("StampPermMSx"), v.margineSxPermesso);
        v.margineSupPermesso = numero(*s, QStringLiteral("StampPermMSup"), v.margineSupPermesso);
        v.stampanteIndirizzi = stampante(*s, QStringLiteral("StampGiorn"), QStringLiteral("DefStampGiorn"));
        v.margineSxGiornalini = numero(*s, QStringLiteral("StampGiornMSx"), v.margineSxGiornalini);
        v.margineSupGiornalini = numero(*s, QStringLiteral("StampGiornMSup"), v.margineSupGiornalini);
        const QString font = testo(*s, QStringLiteral("StampGiornFont")).trimmed();
        // A blank font name keeps "Arial".
        if (!font.isEmpty())
            v.fontGiornalini = font;
        v.fontGiornaliniGrassetto = flag(*s, QStringLiteral("StampGiornFontBold"), v.fontGiornaliniGrassetto);
        v.fontGiornaliniCorsivo = flag(*s, QStringLiteral("StampGiornFontItalic"), v.fontGiornaliniCorsivo);
        v.fontGiornaliniDimensione =
            numero(*s, QStringLiteral("StampGiornFontSize"), v.fontGiornaliniDimensione);
        v.stampanteDonazioni = stampante(*s, QStringLiteral("StampDonaz"), QStringLiteral("DefStampDonaz"));
        v.margineSxDonazioni = numero(*s, QStringLiteral("MrgSxDonaz"), v.margineSxDonazioni);
        v.margineTopDonazioni = numero(*s, QStringLiteral("MrgTopDonaz"), v.margineTopDonazioni);
        v.stampanteEsami = stampante(*s, QStringLiteral("StampEsami"), QStringLiteral("DefStampEsami"));
        v.margineSxEsami = numero(*s, QStringLiteral("MrgSxEsami"), v.margineSxEsami);
        v.margineTopEsami = numero(*s, QStringLiteral("MrgTopEsami"), v.margineTopEsami);
        v.stampanteEtichette = stampante(*s, QStringLiteral("StampEtic"), QStringLiteral("DefStampEtic"));
        v.stampantePerEtichette = flag(*s, QStringLiteral("StampPerEtic"), v.stampantePerEtichette);
    }
    {
        const auto s = apri(ImpostazioniPostazione::kVarie);
        v.recuperoTessere = flag(*s, QStringLiteral("RecupTessere"), v.recuperoTessere);
        v.messaggioInvio = flag(*s, QStringLiteral("MessaggioInvio"), v.messaggioInvio);
        v.invioSMS = flag(*s, QStringLiteral("InvioSMS"), v.invioSMS);
        v.giorniBackupAutomatico =
            qMax(1, numero(*s, QStringLiteral("GiorniBackupAutomatico"), v.giorniBackupAutomatico));
        v.utenteSMS = testo(*s, QStringLiteral("UserSMS"));
        v.mittenteSMS = testo(*s, QStringLiteral("MittenteSMS"));
    }
    return v;
}

bool ValoriPostazione::scriviGiornalini() const {
    const auto s = apri(ImpostazioniPostazione::kStampa);
    // Only the newsletter's six values are written here; every other printing value is left
    // untouched.
    s->setValue(QStringLiteral("StampGiornMSx"), margineSxGiornalini);
    s->setValue(QStringLiteral("StampGiornMSup"), margineSupGiornalini);
    s->setValue(QStringLiteral("StampGiornFont"), fontGiornalini);
    s->setValue(QStringLiteral("StampGiornFontBold"), fontGiornaliniGrassetto);
    s->setValue(QStringLiteral("StampGiornFontItalic"), fontGiornaliniCorsivo);
    s->setValue(QStringLiteral("StampGiornFontSize"), fontGiornaliniDimensione);
    // sync writes the store out, so that status then reports whether the write worked.
    s->sync();
    return s->status() == QSettings::NoError;
}

bool ValoriPostazione::scriviOpzioni() const {
    bool scritto = true;
    // Later groups are still written after an earlier one fails; the result is true only if all
    // three synced without error.
    const auto esito = [&scritto](QSettings& s) {
        s.sync();
        scritto = scritto && s.status() == QSettings::NoError;
    };
    {
        const auto s = apri(ImpostazioniPostazione::kVisualizzaOpzioni);
        s->setValue(QStringLiteral("Auto"), nonVisualizzareOpzioni);
        esito(*s);
    }
    {
        const auto s = apri(ImpostazioniPostazione::kStampa);
        s->setValue(QStringLiteral("Logo"), logo);
        s->setValue(QStringLiteral("LogoEt"), logoEt);
        scriviStampante(*s, QStringLiteral("StampPerm"), QStringLiteral("DefStampPerm"), stampantePermesso);
        scriviStampante(*s, QStringLiteral("StampGiorn"), QStringLiteral("DefStampGiorn"),
                        stampanteIndirizzi);
        scriviStampante(*s, QStringLiteral("StampDonaz"), QStringLiteral("DefStampDonaz"),
                        stampanteDonazioni);
        s->setValue(QStringLiteral("MrgSxDonaz"), margineSxDonazioni);
        s->setValue(QStringLiteral("MrgTopDonaz"), margineTopDonazioni);
        scriviStampante(*s, QStringLiteral("StampEsami"), QStringLiteral("DefStampEsami"), stampanteEsami);
        s->setValue(QStringLiteral("MrgSxEsami"), margineSxEsami);
        s->setValue(QStringLiteral("MrgTopEsami"), margineTopEsami);
        scriviStampante(*s, QStringLiteral("StampEtic"), QStringLiteral("DefStampEtic"), stampanteEtichette);
        s->setValue(QStringLiteral("StampPerEtic"), stampantePerEtichette);
        esito(*s);
    }
    {
        const auto s = apri(ImpostazioniPostazione::kVarie);
        s->setValue(QStringLiteral("RecupTessere"), recuperoTessere);
        s->setValue(QStringLiteral("MessaggioInvio"), messaggioInvio);
        s->setValue(QStringLiteral("InvioSMS"), invioSMS);
        s->setValue(QStringLiteral("GiorniBackupAutomatico"), giorniBackupAutomatico);
        // With SMS sending off, the stored account is left as it was, so turning sending back on
        // finds it again.
        if (invioSMS) {
            s->setValue(QStringLiteral("UserSMS"), utenteSMS);
            // Example: a sender of 13 characters is stored as its first 11.
            s->setValue(QStringLiteral("MittenteSMS"), mittenteSMS.left(kMaxMittenteSMS));
        }
        esito(*s);
    }
    return scritto;
}

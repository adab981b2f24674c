/*
 * Turns the TB_AZIENDA row into report heading lines, then loads them into the shared session
 * along with workstation settings. ComponiDatiSezione builds the name, the address and contact
 * lines, and the bank lines. CaricaImpostazioni pads the print paths and sets the logo path. It
 * then copies the heading and reads the Varie group's flags and SMS account names.
 */
#include "CaricaImpostazioni.h"

#include "ImpostazioniPostazione.h"
#include "Sessione.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

DatiStampaSezione ComponiDatiSezione(QSqlDatabase db) {
    DatiStampaSezione dati;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT SRAGSOCIALE, SINDIRIZZO, SCAP, SCITTA, SPROV, STELEFONO1, STELEFONO2, SFAX, "
            "SEMAIL, SBANCA, SABI, SCAB, SCC FROM TB_AZIENDA")) ||
        !q.next()) {
        // With no row, or a failing query, each list holds one empty line rather than none.
        dati.datiSezione << QString();
        dati.datiBanca << QString();
        return dati;
    }
    // Every check and line below uses trimmed values, so a column holding only blanks counts as
    // empty.
    const auto campo = [&q](const char* nome) { return q.value(QLatin1String(nome)).toString().trimmed(); };
    dati.nome = q.value(0).toString();
    // Without an address, the postcode, city and province line is left out too, even when those
    // columns are filled.
    if (!campo("SINDIRIZZO").isEmpty()) {
        dati.datiSezione << QLatin1Char(' ') + campo("SINDIRIZZO");
        // With SCAP "10100", SCITTA "Torino" and SPROV "TO", this gives " 10100 Torino (TO)".
        dati.datiSezione << QStringLiteral(" %1 %2 (%3)").arg(campo("SCAP"), campo("SCITTA"), campo("SPROV"));
    }
    QString telefoni;
    // With one phone only, the other slot stays blank: STELEFONO1 "0123" and no STELEFONO2 give
    // "Tel.: 0123 -  ". Fax is appended after it on the same line.
    if (!campo("STELEFONO1").isEmpty() || !campo("STELEFONO2").isEmpty())
        telefoni = QStringLiteral("Tel.: %1 - %2 ").arg(campo("STELEFONO1"), campo("STELEFONO2"));
    if (!campo("SFAX").isEmpty())
        telefoni += QStringLiteral("Fax: ") + campo("SFAX");
    // This line is added even when it is empty, that is, with no phone and no fax.
    dati.datiSezione << telefoni;
    if (!campo("SEMAIL").isEmpty())
        dati.datiSezione << QStringLiteral("E-Mail: ") + campo("SEMAIL");
    // Without a bank, datiBanca stays empty, unlike the no-row case, which has one empty line.
    if (!campo("SBANCA").isEmpty()) {
        dati.datiBanca << QStringLiteral(" Banca di Appoggio: ") + campo("SBANCA");
        dati.datiBanca << QStringLiteral("                                  ABI: %1 CAB: %2 C/C: %3")
                              .arg(campo("SABI"), campo("SCAB"), campo("SCC"));
    }
    return dati;
}

void CaricaImpostazioni(QSqlDatabase db) {
    Sessione& s = sessione();
    // PercorsiStampa is padded to at least four entries before one entry is assigned by index.
    while (s.PercorsiStampa.size() < 4)
        s.PercorsiStampa << QString();
    {
        const auto stampa = ImpostazioniPostazione::apri(ImpostazioniPostazione::kStampa);
        // A logo removed in the options, or whose file is gone, prints no logo.
        const QString logo = stampa->value(QStringLiteral("Logo")).toString();
        // An empty or missing logo path is stored as an empty string.
        s.PercorsiStampa[Sessione::kIndiceLogo] = !logo.isEmpty() && QFile::exists(logo) ? logo : QString();
    }
    const DatiStampaSezione dati = ComponiDatiSezione(db);
    s.NomeSezione = dati.nome;
    s.DatiSezione = dati.datiSezione;
    s.DatiBanca = dati.datiBanca;

    const auto varie = ImpostazioniPostazione::apri(ImpostazioniPostazione::kVarie);
    // The first load writes true into the settings file, so the key exists from then on.
    if (!varie->contains(QStringLiteral("RecupTessere")))
        varie->setValue(QStringLiteral("RecupTessere"), true);
    s.RecuperoTessere = varie->value(QStringLiteral("RecupTessere"), true).toBool();
    s.MessaggioInvioAttivo = varie->value(QStringLiteral("MessaggioInvio"), false).toBool();
    s.SMSAttivo = varie->value(QStringLiteral("InvioSMS"), false).toBool();
    // The SMS user and sender keep their current session values when the keys are absent.
    s.UtenteSMS = varie->value(QStringLiteral("UserSMS"), s.UtenteSMS).toString();
    s.MittenteSMS = varie->value(QStringLiteral("MittenteSMS"), s.MittenteSMS).toString();
}

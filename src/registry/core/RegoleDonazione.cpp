/*
 * Applies the donation rules that do not depend on the donation itself: whether a donor's
 * donations may be touched, which dates a donation can carry, and whether the donor's state may be
 * recomputed. Leggi fetches the fields those checks need from TB_DONATORI, and every refusal comes
 * back with the same "Donazioni" title.
 */
#include "RegoleDonazione.h"

#include "ErroreSql.h"
#include "StatoDonatore.h"

#include <QMap>
#include <QSqlQuery>

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");
const QString kTitolo = QStringLiteral("Donazioni");

// Every refusal built in this file shares kTitolo as its title.
RifiutoDonazione rifiuto(const QString& testo) {
    return {testo, kTitolo};
}

} // namespace

namespace RegoleDonazione {

std::optional<RifiutoDonazione> Consentita(const DonatoreDonazioni& donatore, AzioneDonazione azione,
                                           ProfiloDonazione profilo) {
    // The state is trimmed so a padded "P" still matches.
    const QString stato = donatore.stato.trimmed();
    // The pensioner check runs before the profile test, so it applies to batch entry as well.
    if (stato == QLatin1String("P"))
        return rifiuto(
            QStringLiteral("Il donatore n° Tessera %1 è nell'archivio PENSIONATI: le sue donazioni "
                           "non si registrano, non si cambiano e non si eliminano.")
                .arg(donatore.tessera));
    if (profilo == ProfiloDonazione::Lotto)
        return std::nullopt;
    // This and the next check run for every profile except Lotto.
    if (!StatoDonatore::Modificabile(donatore.verificato))
        return rifiuto(QStringLiteral("Il donatore n° Tessera %1 non è verificato: spuntare \"Verificato\" "
                                      "prima di registrare, cambiare o eliminare le sue donazioni.")
                           .arg(donatore.tessera));
    // Only adding looks at the state; changing or deleting a donation passes once the donor is
    // verified.
    if (azione == AzioneDonazione::Aggiungi && !StatoDonatore::NuovaDonazioneConsentita(stato))
        return rifiuto(
            QStringLiteral("Il donatore n° Tessera %1 è nello stato \"%2\": nessuna nuova donazione "
                           "può essere registrata.")
                .arg(donatore.tessera)
                .arg(StatoDonatore::Didascalia(stato)));
    return std::nullopt;
}

std::optional<RifiutoDonazione> DataAmmessa(const QDate& data, const QDate& nascita, const QDate& oggi) {
    // A donation dated today is accepted. One dated on the birth date itself is refused.
    if (data > oggi)
        return rifiuto(QStringLiteral("La data della donazione (%1) è successiva ad oggi (%2).")
                           .arg(data.toString(kFormato), oggi.toString(kFormato)));
    // When the birth date is unknown (invalid), only the upper bound is checked.
    if (nascita.isValid() && data <= nascita)
        return rifiuto(QStringLiteral("La data della donazione (%1) non è successiva alla data di nascita "
                                      "del donatore (%2).")
                           .arg(data.toString(kFormato), nascita.toString(kFormato)));
    return std::nullopt;
}

bool StatoRicalcolabile(const QString& stato) {
    // The explicit "P" test also excludes the pensioner archive whatever NuovaDonazioneConsentita
    // says about it.
    return StatoDonatore::NuovaDonazioneConsentita(stato) && stato.trimmed() != QLatin1String("P");
}

// esito must be non-null; it is written only when nullopt is returned.
std::optional<DonatoreDonazioni> Leggi(QSqlDatabase db, int tessera, RifiutoDonazione* esito) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT IDSTATO, BVERIFICATO, DNATO_IL FROM TB_DONATORI WHERE ITESSERA = ?"));
    q.addBindValue(tessera);
    if (!q.exec()) {
        *esito = rifiuto(QStringLiteral("Lettura del donatore non riuscita: nulla è stato scritto.\n") +
                         TestoErrore(q.lastError()));
        return std::nullopt;
    }
    if (!q.next()) {
        *esito = rifiuto(QStringLiteral("Nessun donatore ha la tessera %1.").arg(tessera));
        return std::nullopt;
    }
    // BVERIFICATO is kept raw so that StatoDonatore::Modificabile can interpret it. The state is
    // trimmed, and a NULL birth date becomes an invalid QDate.
    return DonatoreDonazioni{tessera, q.value(0).toString().trimmed(), q.value(1), q.value(2).toDate()};
}

} // namespace RegoleDonazione

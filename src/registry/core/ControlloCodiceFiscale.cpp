/*
 * Checks the tax code of a donor or supporter before a save, and checks every stored code at once.
 * Each check normalises the typed code with CodiceFiscale::Verifica and says nothing when the
 * field is empty or equals the stored original. It refuses an invalid code with Verifica's reason,
 * and otherwise gathers warnings from CodiceFiscale::Discordanze; for donors, Titolari adds one
 * warning for each other card holding the code. VerificaArchivio scans donors and then supporters,
 * reusing Simpatizzante for the supporters, and Domanda turns the warnings into the operator's
 * question.
 */
#include "ControlloCodiceFiscale.h"

#include "CodiceFiscale.h"
#include "ErroreSql.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

namespace ControlloCodiceFiscale {

namespace {

QString testo(const QVariantMap& valori, const char* colonna) {
    return valori.value(QLatin1String(colonna)).toString().trimmed();
}

// The original goes through the same Verifica, so a stored code that differs only in case or
// blanks counts as unchanged; a null original never matches, so a new record is always checked.
bool invariato(const QString& codice, const QVariant& originale) {
    return !originale.isNull() && CodiceFiscale::Verifica(originale.toString()).codice == codice;
}

} // namespace

QStringList Titolari(QSqlDatabase db, const QString& codice, int tesseraPropria) {
    QSqlQuery q(db);
    // Stored codes are stripped of blanks and upper-cased before the comparison, to match the
    // normalised codice; leaving out tesseraPropria keeps the donor being saved out of his own
    // list.
    q.prepare(
        QStringLiteral("SELECT ITESSERA, SCOGNOME, SNOME, IDSTATO FROM TB_DONATORI "
                       "WHERE UPPER(REPLACE(SCODFISC, ' ', '')) = ? AND ITESSERA <> ? ORDER BY ITESSERA"));
    q.addBindValue(codice);
    q.addBindValue(tesseraPropria);
    QStringList titolari;
    // A failed query gives an empty list, so the caller warns of no holders instead of seeing an
    // error.
    if (q.exec()) {
        while (q.next())
            titolari << QStringLiteral("%1 %2 %3 (%4)")
                            .arg(q.value(0).toInt())
                            .arg(q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                 q.value(3).toString().trimmed() == QLatin1String("P")
                                     ? QStringLiteral("pensionato")
                                     : QStringLiteral("donatore"));
    }
    return titolari;
}

EsitoControlloCf Donatore(QSqlDatabase db, const QVariantMap& valori, const QVariant& originale,
                          int tesseraPropria) {
    EsitoControlloCf esito;
    const CodiceFiscale::Esito cf = CodiceFiscale::Verifica(testo(valori, "SCODFISC"));
    // An empty or untouched code returns the default result: no refusal, no warnings and an empty
    // codice.
    if (cf.stato == CodiceFiscale::Stato::Vuoto || invariato(cf.codice, originale))
        return esito;
    if (cf.stato != CodiceFiscale::Stato::Valido) {
        esito.rifiuto = cf.motivo;
        return esito;
    }
    esito.codice = cf.codice;
    esito.avvisi = CodiceFiscale::Discordanze(cf, testo(valori, "SCOGNOME"), testo(valori, "SNOME"),
                                              testo(valori, "SSESSO"),
                                              valori.value(QStringLiteral("DNATO_IL")).toDate());
    for (const QString& titolare : Titolari(db, cf.codice, tesseraPropria))
        esito.avvisi << QStringLiteral("Il codice fiscale è già di %1.").arg(titolare);
    return esito;
}

EsitoControlloCf Simpatizzante(const QVariantMap& valori, const QVariant& originale) {
    EsitoControlloCf esito;
    const CodiceFiscale::Esito cf = CodiceFiscale::Verifica(testo(valori, "SCODFISC"));
    if (cf.stato == CodiceFiscale::Stato::Vuoto || invariato(cf.codice, originale))
        return esito;
    // A supporter may be a firm, whose code is its eleven-digit number.
    if (cf.codice.size() == 11 && cf.codice.toLongLong() > 0) {
        if (!CodiceFiscale::NumeroValido(cf.codice))
            esito.rifiuto = QStringLiteral("La cifra di controllo del codice fiscale numerico è errata.");
        return esito;
    }
    if (cf.stato != CodiceFiscale::Stato::Valido) {
        esito.rifiuto = cf.motivo;
        return esito;
    }
    // Sex and birth date are passed empty because the supporter register holds neither.
    esito.avvisi = CodiceFiscale::Discordanze(cf, testo(valori, "SCOGNOME"), testo(valori, "SNOME"), {}, {});
    return esito;
}

bool VerificaArchivio(QSqlDatabase db, QList<CodiceErrato>* errati, QString* errore) {
    QSqlQuery donatori(db);
    donatori.setForwardOnly(true);
    // The correlated subquery counts every donor with the same normalised code, this row included:
    // a code held by cards 12 and 40 gives both rows a count of 2, so each is listed with that
    // reason.
    if (!donatori.exec(
            QStringLiteral("SELECT ITESSERA, SCOGNOME, SNOME, SSESSO, DNATO_IL, SCODFISC, IDSTATO, "
                           "(SELECT COUNT(*) FROM TB_DONATORI A WHERE UPPER(REPLACE(A.SCODFISC, ' ', '')) "
                           "= UPPER(REPLACE(D.SCODFISC, ' ', ''))) FROM TB_DONATORI D "
                           "WHERE TRIM(COALESCE(SCODFISC, '')) <> '' ORDER BY ITESSERA"))) {
        *errore = TestoErrore(donatori.lastError());
        return false;
    }
    // No original is passed here, so every stored code is examined, and disagreements are gathered
    // even when the code itself is invalid.
    while (donatori.next()) {
        QVariantMap valori;
        valori.insert(QStringLiteral("SCOGNOME"), donatori.value(1));
        valori.insert(QStringLiteral("SNOME"), donatori.value(2));
        valori.insert(QStringLiteral("SSESSO"), donatori.value(3));
        valori.insert(QStringLiteral("DNATO_IL"), donatori.value(4));
        valori.insert(QStringLiteral("SCODFISC"), donatori.value(5));
        const CodiceFiscale::Esito cf = CodiceFiscale::Verifica(donatori.value(5).toString());
        QStringList motivi;
        if (cf.stato != CodiceFiscale::Stato::Valido)
            motivi << cf.motivo;
        motivi << CodiceFiscale::Discordanze(cf, testo(valori, "SCOGNOME"), testo(valori, "SNOME"),
                                             testo(valori, "SSESSO"), donatori.value(4).toDate());
        if (donatori.value(7).toInt() > 1)
            motivi << QStringLiteral("Lo stesso codice è di %1 donatori.").arg(donatori.value(7).toInt());
        // A row is listed only when it has at least one reason, and all its reasons are joined by
        // blanks into one motivo.
        if (!motivi.isEmpty())
            errati->append({donatori.value(6).toString().trimmed() == QLatin1String("P")
                                ? QStringLiteral("pensionato")
                                : QStringLiteral("donatore"),
                            donatori.value(0).toInt(),
                            (testo(valori, "SCOGNOME") + QLatin1Char(' ') + testo(valori, "SNOME")).trimmed(),
                            donatori.value(5).toString().trimmed(), motivi.join(QLatin1Char(' '))});
    }
    QSqlQuery simpatizzanti(db);
    simpatizzanti.setForwardOnly(true);
    if (!simpatizzanti.exec(QStringLiteral("SELECT ICODICE, SCOGNOME, SNOME, SCODFISC FROM TB_SIMPATIZZANTI "
                                           "WHERE TRIM(COALESCE(SCODFISC, '')) <> '' ORDER BY ICODICE"))) {
        *errore = TestoErrore(simpatizzanti.lastError());
        return false;
    }
    while (simpatizzanti.next()) {
        QVariantMap valori;
        valori.insert(QStringLiteral("SCOGNOME"), simpatizzanti.value(1));
        valori.insert(QStringLiteral("SNOME"), simpatizzanti.value(2));
        valori.insert(QStringLiteral("SCODFISC"), simpatizzanti.value(3));
        const EsitoControlloCf esito = Simpatizzante(valori, {});
        // A refusal replaces the warnings, so each supporter row shows either its one refusal or
        // its name disagreements.
        const QStringList motivi = esito.rifiuto.isEmpty() ? esito.avvisi : QStringList{esito.rifiuto};
        if (!motivi.isEmpty())
            errati->append({QStringLiteral("simpatizzante"), simpatizzanti.value(0).toInt(),
                            (testo(valori, "SCOGNOME") + QLatin1Char(' ') + testo(valori, "SNOME")).trimmed(),
                            simpatizzanti.value(3).toString().trimmed(), motivi.join(QLatin1Char(' '))});
    }
    return true;
}

QString Domanda(const QStringList& avvisi) {
    return avvisi.join(QLatin1Char('\n')) + QStringLiteral("\n\nSalvare comunque?");
}

} // namespace ControlloCodiceFiscale

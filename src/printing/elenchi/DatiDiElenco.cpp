/*
 * Builds the list anew on every read and hands the call to the SQL source of the named data set,
 * so each read uses the filters in force at that moment.
 */
#include "DatiDiElenco.h"

#include "ReportElenco.h"

std::shared_ptr<SorgenteDati> DatiDiElenco::sorgente(QString& errore) const {
    const StampaElenco elenco = m_componi();
    const StampaElenco::Dati* dati = elenco.trova(m_nome);
    if (!dati) {
        // Set when the composed list has no data set with this name.
        errore = QStringLiteral("Dati \"%1\" non disponibili").arg(m_nome);
        return nullptr;
    }
    return ReportElenco::Sorgente(*dati, m_db, m_limite);
}

bool DatiDiElenco::leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) {
    const auto dati = sorgente(errore);
    return dati && dati->leggi(parametri, righe, errore);
}

std::unique_ptr<CursoreDati> DatiDiElenco::apri(const QVariantMap& parametri, QString& errore) {
    const auto dati = sorgente(errore);
    return dati ? dati->apri(parametri, errore) : nullptr;
}

#include "DatiDiElenco.h"

#include "ReportElenco.h"

bool DatiDiElenco::leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) {
    const StampaElenco elenco = m_componi();
    const StampaElenco::Dati* dati = elenco.trova(m_nome);
    if (!dati) {
        errore = QStringLiteral("Dati \"%1\" non disponibili").arg(m_nome);
        return false;
    }
    return ReportElenco::Sorgente(*dati, m_db, m_limite)->leggi(parametri, righe, errore);
}

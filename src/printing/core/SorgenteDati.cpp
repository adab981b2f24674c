/*
 * Bridges the two ways of reading rows. apri wraps what leggi reads in a cursor kept in memory.
 * leggiTutto does the reverse for data sets that read through a cursor.
 */
#include "SorgenteDati.h"

namespace {

class CursoreInMemoria : public CursoreDati {
public:
    explicit CursoreInMemoria(RigheDati righe) : m_righe(std::move(righe)) {}
    const QStringList& campi() const override { return m_righe.campi; }
    bool prossima(QVariantList& riga, QString&) override {
        if (m_prossima >= m_righe.righe.size())
            return false;
        // Each row is moved out, so it can be handed over only once.
        riga = std::move(m_righe.righe[m_prossima++]);
        return true;
    }

private:
    RigheDati m_righe;
    qsizetype m_prossima = 0;
};

} // namespace

std::unique_ptr<CursoreDati> SorgenteDati::apri(const QVariantMap& parametri, QString& errore) {
    RigheDati righe;
    if (!leggi(parametri, righe, errore))
        return nullptr;
    return std::make_unique<CursoreInMemoria>(std::move(righe));
}

bool SorgenteDati::leggiTutto(std::unique_ptr<CursoreDati> cursore, RigheDati& righe, QString& errore) {
    if (!cursore)
        return false;
    // The end of the rows and a fault both stop the loop; only a non-empty errore tells them
    // apart, so errore must be empty on entry.
    righe = {};
    righe.campi = cursore->campi();
    QVariantList riga;
    while (cursore->prossima(riga, errore))
        righe.righe << std::move(riga);
    return errore.isEmpty();
}

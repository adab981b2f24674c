#pragma once

#include "SorgenteDati.h"

#include <QHash>
#include <QSqlDatabase>

#include <memory>

/// Adds to each row of a donor statement the blood group in words
/// (StaStGruppo1, StaGruppo) and, if asked, the state in words (StaStato).
/// The sub-group names are read once per reading, not once per row.
class ColonneGruppo : public SorgenteDati {
public:
    ColonneGruppo(QSqlDatabase db, std::shared_ptr<SorgenteDati> righe, bool conStato);
    [[nodiscard]] bool leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) override;
    std::unique_ptr<CursoreDati> apri(const QVariantMap& parametri, QString& errore) override;

    /// "(Attivo)", "(Esami)", … for a state letter; empty for any other.
    static QString StatoInParole(const QString& stato);

private:

    QSqlDatabase m_db;
    std::shared_ptr<SorgenteDati> m_righe;
    bool m_conStato;
};

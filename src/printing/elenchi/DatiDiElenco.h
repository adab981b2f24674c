#pragma once

#include "SorgenteDati.h"
#include "StampaElenco.h"

#include <QSqlDatabase>

#include <functional>

/// One data set of a list, composed anew each time it is read: a list
/// dialog offers its printout's data with the filters on screen at that
/// moment, and the designer's preview reads them.
class DatiDiElenco : public SorgenteDati {
public:
    DatiDiElenco(std::function<StampaElenco()> componi, QString nome, QSqlDatabase db, int limite = 0)
        : m_componi(std::move(componi)), m_nome(std::move(nome)), m_db(std::move(db)), m_limite(limite) {}

    [[nodiscard]] bool leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) override;
    std::unique_ptr<CursoreDati> apri(const QVariantMap& parametri, QString& errore) override;

private:
    std::shared_ptr<SorgenteDati> sorgente(QString& errore) const;

    std::function<StampaElenco()> m_componi;
    QString m_nome;
    QSqlDatabase m_db;
    int m_limite;
};

#pragma once

#include "SorgenteDati.h"

/// A data set kept in memory. As a detail data set it gives the rows whose
/// fields equal the parameters of the same name.
class DatiMemoria : public SorgenteDati {
public:
    explicit DatiMemoria(RigheDati righe) : m_righe(std::move(righe)) {}
    [[nodiscard]] bool leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) override;

private:
    RigheDati m_righe;
};

#pragma once

#include "SorgenteDati.h"

#include <QPointer>

class QAbstractItemModel;

/// A data set read from a screen's table or query model, rows as shown.
/// Field names come from the model's record, or its column headers.
class DatiModello : public SorgenteDati {
public:
    explicit DatiModello(QAbstractItemModel* modello) : m_modello(modello) {}
    [[nodiscard]] bool leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) override;

private:
    QPointer<QAbstractItemModel> m_modello;
};

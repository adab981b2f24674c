#pragma once

#include "RigheDati.h"

#include <QString>
#include <QVariantMap>

/// A named data set a template's data bands read.
class SorgenteDati {
public:
    virtual ~SorgenteDati() = default;
    /// Reads the rows. A detail data set receives the master row's values
    /// by parameter name. False, with the cause, when reading fails.
    virtual bool leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) = 0;
};

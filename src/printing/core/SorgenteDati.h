#pragma once

#include "RigheDati.h"

#include <QString>
#include <QVariantMap>

#include <memory>

/// The rows of a data set handed over one at a time, so a printout of any
/// length keeps only the row it is laying out.
class CursoreDati {
public:
    virtual ~CursoreDati() = default;
    virtual const QStringList& campi() const = 0;
    /// The next row into riga; false at the end, or on a fault with its cause in errore.
    virtual bool prossima(QVariantList& riga, QString& errore) = 0;
};

/// A named data set a template's data bands read.
class SorgenteDati {
public:
    virtual ~SorgenteDati() = default;
    /// Reads the rows. A detail data set receives the master row's values
    /// by parameter name. False, with the cause, when reading fails.
    virtual bool leggi(const QVariantMap& parametri, RigheDati& righe, QString& errore) = 0;
    /// The same rows through a cursor; null, with the cause, when reading
    /// fails. Data sets kept in memory hand over what leggi() reads; those
    /// that run a statement fetch each row when it is asked for.
    virtual std::unique_ptr<CursoreDati> apri(const QVariantMap& parametri, QString& errore);

protected:
    /// Every row of a cursor, for the data sets whose leggi() is their cursor read to the end.
    [[nodiscard]] static bool leggiTutto(std::unique_ptr<CursoreDati> cursore, RigheDati& righe, QString& errore);
};

#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

/// The rows of a data set as the layout reads them: field names and values.
struct RigheDati {
    QStringList campi;
    QList<QVariantList> righe;

    /// The column of a field, compared without regard to case; -1 if absent.
    int indice(const QString& campo) const;
};

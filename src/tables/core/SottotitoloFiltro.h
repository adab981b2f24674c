#pragma once

#include "CriterioFiltro.h"

#include <QList>
#include <QMap>
#include <QString>

/// Describes the criteria chosen in a print filter, for a list's subtitle:
/// one description per field joined by " - ", then " - Ordinati per " and
/// the order. etichette gives each field's label.
QString SottotitoloFiltro(const QList<CriterioFiltro>& criteri, const QMap<QString, QString>& etichette,
                          const QString& ordine);

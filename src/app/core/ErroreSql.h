#pragma once

#include <QSqlError>
#include <QString>

/// The engine's own message of a failed statement, without the driver's
/// generic prefix, for showing to the operator.
QString TestoErrore(const QSqlError& errore);

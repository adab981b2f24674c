#pragma once

#include <QSqlDatabase>

/// True when the database already holds what the step makes: its table,
/// column, generator, trigger, index, key or rows in the shape the step
/// leaves them. A step applied by an older run that died before marking it
/// is then marked done instead of failing for ever on its own CREATE or ALTER,
/// and the steps that drop or insert are not repeated over later steps' work.
///
/// Steps that only update rows, and may run again harmlessly, are never
/// recognised: they simply run.
bool PassoGiaApplicato(QSqlDatabase db, int numero);

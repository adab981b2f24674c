#pragma once

class Report;

/// The designer's preview on the real database: a data set that no open
/// screen offers is read, when it belongs to one of the list dialogs, with
/// that dialog's statement and starting filters, first 200 rows.
namespace DatiAnteprima {

constexpr int kRighe = 200;

void Completa(Report& report);

} // namespace DatiAnteprima

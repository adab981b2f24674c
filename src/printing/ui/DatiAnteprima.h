#pragma once

class Report;

#include <functional>

/// The designer's preview on the real database: a data set that no open
/// screen offers is read, when it belongs to one of the list dialogs, with
/// that dialog's statement and starting filters, first 200 rows; the donor
/// screen's sets (its forms and card) with the donor it shows, or the first
/// donor when it is not open.
namespace DatiAnteprima {

constexpr int kRighe = 200;

void Completa(Report& report);

/// How the preview learns the card the donor screen shows (0: none open);
/// the program sets it where it knows its screens.
void ImpostaDonatoreMostrato(std::function<int()> donatore);

} // namespace DatiAnteprima

#pragma once

#include <QSqlDatabase>
#include <QString>

/// The minimum intervals between donations. General rows (card 0) hold for
/// every donor; a donor with personalised intervals has a full copy of them
/// under his card, which these rules keep in step with the general rows.
/// Each change to the copies is one unit of work: all donors or none.
namespace Intervalli {

/// A general row: earlier type, new type, days, extra days for women.
struct Coppia {
    QString precedente;
    QString successiva;
    int giorni = 0;
    int diffDonne = 0;
};

/// Empty extra days become 0.
[[nodiscard]] bool AzzeraDiffDonneMancanti(QSqlDatabase db, QString* errore);

/// A new general pair reaches every donor with personalised intervals (a
/// donor who already has his own row for the pair keeps it).
[[nodiscard]] bool PropagaInserimento(QSqlDatabase db, const Coppia& coppia, QString* errore);

/// An edited general pair replaces that pair for every donor who still has
/// personalised intervals.
[[nodiscard]] bool PropagaModifica(QSqlDatabase db, const Coppia& coppia, QString* errore);

/// Removes the pair, the general row and every donor's, for good.
[[nodiscard]] bool EliminaCoppia(QSqlDatabase db, const QString& precedente, const QString& successiva, QString* errore);

} // namespace Intervalli

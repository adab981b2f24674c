#pragma once

#include <QSqlDatabase>
#include <QString>

/// The minimum operator level of each screen, kept in TB_FORMS. Level 0 is
/// the highest right; a limit L lets operators of level 0 to L edit, 10 (or
/// no row) lets everybody edit, a negative limit nobody.
class LivelliMaschere {
public:
    static constexpr int kSenzaLimite = 10;

    /// ILIVELLOMIN of the screen's row, or kSenzaLimite when it has none.
    static int livelloMinimo(QSqlDatabase db, const QString& nomeMaschera);

    /// Empty when an operator of that level may edit a screen with that
    /// limit; otherwise the text that tells him he may only consult it.
    static QString messaggioSolaConsultazione(int livelloMinimo, int livelloOperatore);

    /// Replaces the screen's row with the new limit, all or nothing. On
    /// failure returns false with the engine's text in errore.
    [[nodiscard]] static bool imposta(QSqlDatabase db, const QString& nomeMaschera, int livello, QString* errore);
};

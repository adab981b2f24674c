#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

/// One row of TB_IMPOSTAETICHETTE: the geometry of a kind of label sheet
/// ("PROVETTA", "INDIRIZZI"), lengths in millimetres, and for the tube
/// labels where the last print stopped on the sheet.
struct ImpostazioniEtichette {
    static inline const QString kProvetta = QStringLiteral("PROVETTA");
    static inline const QString kIndirizzi = QStringLiteral("INDIRIZZI");

    QString tipo;
    double larghezzaPagina = 210;
    double altezzaPagina = 297;
    double margineSx = 10;
    double margineDx = 10;
    double margineSup = 10;
    double margineInf = 10;
    int colonne = 2;
    double spazioColonne = 1;
    int righe = 15;
    int colonneVuote = 0; ///< columns of the current sheet already used
    int righeVuote = 0;   ///< labels already used in the first free column
    int etichette = 3;    ///< tube labels printed each time
    double dimensioneFont = 8;
    QString font = QStringLiteral("Arial");
    bool grassetto = true;

    /// The values of a new row of that kind.
    static ImpostazioniEtichette nuove(const QString& tipo);

    /// The stored row of the kind as it stands, or nullopt when there is
    /// none (or on a database error, then in *errore).
    static std::optional<ImpostazioniEtichette> leggi(QSqlDatabase db, const QString& tipo, QString* errore);

    /// The stored row with every value that is not greater than 0 replaced
    /// by its fall-back, as the sheet is laid out with; a row with no rows or
    /// no columns can never be printed on, so those fall back too. The
    /// position is brought onto the sheet.
    ImpostazioniEtichette effettive() const;

    /// Writes the row, creating it when the kind has none.
    [[nodiscard]] bool salva(QSqlDatabase db, QString* errore) const;

    /// Why the sheet's values cannot be stored, or empty when they can.
    QString controlla() const;
};
